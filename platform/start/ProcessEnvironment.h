// The one owner of the process environment the program changes. The environment is one table
// for the whole process: adding a variable to it can move the table while another thread reads
// it (glibc's getenv takes no lock), and the program crashed so at start, in its D-Bus thread.
// So every variable the program sets (the window system's, the compositing's, the engine's) is
// set through here, and only before the application object makes the first thread: once
// Close() is called, a later Set is a fault of the program's and changes nothing.
#pragma once

#include <QByteArray>
#include <QString>

namespace ProcessEnvironment {

// Sets `name` to `value`; false, and said, once the environment is closed.
bool Set(const char* name, const QByteArray& value);
// Sets it only where the user has not.
bool SetUnlessSet(const char* name, const QByteArray& value);
// Removes `name`; false, and said, once the environment is closed.
bool Unset(const char* name);
// Where the launcher of a folder that carries its own C library set GCONV_PATH to that
// folder's converters (`programFolder`/gconv): the C library reads the variable once, at the
// first conversion, which is made here; the variable then goes, so this process keeps the
// folder's converters and the programs it starts (the desktop's browser, xdg-open) get their
// system's. Any other GCONV_PATH stays. True when it went.
bool KeepOwnConverters(const QString& programFolder);
// No more changes: the application object is about to make the first thread.
void Close();

} // namespace ProcessEnvironment
