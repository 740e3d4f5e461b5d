// The component classes of this library, for window descriptions to name.
#pragma once

class Browser;
class ComponentFactories;

// Adds TStatusBar, TProgressBar, TTrayIcon, TPopupMenu and TApplicationEvents to `classes`,
// and with a `browser`, TWebBrowser, whose page is the main page of `browser` (so one a
// run). The tray icon shows the unread count of that page when there is one.
void AddComponentClasses(ComponentFactories& classes, Browser* browser);
