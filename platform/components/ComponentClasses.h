// The component classes of this library, for window descriptions to name.
#pragma once

class Browser;

// Registers TStatusBar, TProgressBar, TTrayIcon, TPopupMenu and TApplicationEvents.
// Registering again changes nothing.
void RegisterComponentClasses();
// Registers TWebBrowser, whose page is the main page of `browser` (so one a run), and
// TTrayIcon again, to show the unread count of that page.
void RegisterWebBrowserClass(Browser& browser);
