// How a window is shown: normal, minimised or maximised.
#pragma once

enum TWindowState { wsNormal, wsMinimized, wsMaximized };
