// Where the running program's executable is. Known before the application object exists (Qt
// tells it only after), so that a later start can name its deployment and ask the running
// one before it connects to anything; the application is named from the same folder.
//
// A folder that carries its own libraries (the C library and its dynamic loader among them)
// cannot have the system start its program directly: the program's file names the system's
// loader. There a small launcher, FOLDER/corvella, starts FOLDER/lib's loader, which runs
// FOLDER/lib/corvella; the process's executable is then the loader, and the program is the
// file the loader mapped as the main program, which the kernel names in /proc/self/maps.
#pragma once

#include <QString>

namespace ProgramFile {
// The folder of the running executable, symlinks resolved; empty when it cannot be told.
// Where the platform cannot tell it, Qt's answer once the application object exists.
QString Folder();

// Each platform's file: the executable's path as the system reports it (canonical; the
// program's own file even when a dynamic loader was started to run it); empty where it
// reports none.
QString Executable();

// Each platform's file: whether the system started a dynamic loader that runs the program,
// rather than the program itself.
bool ThroughLoader();

// The file a start runs to start this program, canonical: the executable, or when a loader
// runs it, the launcher of the same name in the folder above the executable's (a regular
// file, never a link), where there is one. Its folder is the program's own deployment.
QString Starter();
// The folder of Starter(); empty when it cannot be told.
QString StarterFolder();
} // namespace ProgramFile
