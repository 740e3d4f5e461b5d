// The one owner of the process environment the program changes. The environment is one table
// for the whole process: adding a variable to it can move the table while another thread reads
// it (glibc's getenv takes no lock), and the program crashed so at start, in its D-Bus thread.
// So every variable the program sets (the window system's, the compositing's, the engine's) is
// set through here, and only before the application object makes the first thread: once
// Close() is called, a later Set is a fault of the program's and changes nothing.
#pragma once

#include <QByteArray>

namespace ProcessEnvironment {

// Sets `name` to `value`; false, and said, once the environment is closed.
bool Set(const char* name, const QByteArray& value);
// Sets it only where the user has not.
bool SetUnlessSet(const char* name, const QByteArray& value);
// Removes `name`; false, and said, once the environment is closed.
bool Unset(const char* name);
// No more changes: the application object is about to make the first thread.
void Close();

} // namespace ProcessEnvironment
