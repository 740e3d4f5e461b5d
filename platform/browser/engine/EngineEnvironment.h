// The process environment the engine reads, set before the program starts its first thread.
// The environment is one table for the whole process: adding a variable to it can move the
// table while another thread reads it (glibc's getenv takes no lock), and the program crashed
// so at start, in its D-Bus thread, when the engine added "force_s3tc_enable" as it started.
// So every variable the program or the engine adds gets its place before the application
// object; setting one that is there already only replaces its value. Every write goes through
// ProcessEnvironment (platform/start/), which refuses one after the application object is
// made. The engine's are chosen here; the window system's (QT_QPA_PLATFORM,
// QT_XCB_GL_INTEGRATION) where they are chosen, as the application object is made.
#pragma once

#include <QString>

namespace EngineEnvironment {

// Sets, where the user has not: the engine's switch to show pages to a screen reader
// (QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY, which it leaves off on Linux unless told; it then
// shows them when the desktop says one runs, and to nobody else), the variable the engine
// sets as it starts ("force_s3tc_enable", with the engine's value), and where the spelling
// dictionaries are when only the installed program's folder has them. `programFolder` is the
// executable's.
void Prepare(const QString& programFolder);

} // namespace EngineEnvironment
