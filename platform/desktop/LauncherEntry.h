// The count a task bar or dock shows over the application's launcher: the
// com.canonical.Unity.LauncherEntry signal on the session bus, which Plasma's task manager
// and the docks of GNOME and others read, for the application's desktop entry. Without a
// session bus nothing is sent.
#pragma once

#include <QString>

namespace LauncherEntry {

// Shows `count` over the launcher of `desktopEntry` ("corvella-site-1a2b3c4d", without
// ".desktop"); 0 hides it, -1 (something new, no number) asks for attention instead.
void SetCount(const QString& desktopEntry, int count);

} // namespace LauncherEntry
