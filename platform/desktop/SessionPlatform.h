// Which of Qt's window-system plugins the program runs on. In a Wayland session with
// XWayland (DISPLAY set) the program runs on X11 through XWayland: there the window manager
// takes minimise requests, reports frame sizes and embeds tray icons, which minimise-to-tray
// and the window's configured outer size rest on; a native Wayland program is never told that
// its window was minimised and cannot place its window. Should XWayland refuse the connection,
// native Wayland is next. Without XWayland Qt chooses. A QT_QPA_PLATFORM the user set always wins.
#pragma once

#include <QString>

namespace SessionPlatform {
// The plugin to ask for, or empty to leave the choice to Qt, from the environment's values.
QString For(const QString& qpaPlatform, const QString& waylandDisplay, const QString& sessionType,
            const QString& display);
// Applies the choice to this process's environment, before the application object exists.
void Choose();
} // namespace SessionPlatform
