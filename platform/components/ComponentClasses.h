// The component classes of this library, for window descriptions to name.
#pragma once

// Registers TWebBrowser, TStatusBar, TProgressBar, TTrayIcon, TPopupMenu and
// TApplicationEvents. Registering again changes nothing.
void RegisterComponentClasses();
