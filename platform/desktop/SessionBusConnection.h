// The session bus, connected ahead of its first use. Qt's tray icon asks the bus whether a
// StatusNotifierItem host runs as soon as the icon is made; connecting (or, without a bus,
// finding there is none) takes tens of milliseconds. Started on another thread as soon as
// the application object exists, it is done, or under way, by the time the window's icon is
// made, which then takes the connection as it is.
#pragma once

namespace SessionBusConnection {
void StartInBackground();
} // namespace SessionBusConnection
