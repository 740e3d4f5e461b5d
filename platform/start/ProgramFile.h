// Where the running program's executable is. Known before the application object exists (Qt
// tells it only after), so that a later start can name its deployment and ask the running
// one before it connects to anything; the application is named from the same folder.
#pragma once

#include <QString>

namespace ProgramFile {
// The folder of the running executable, symlinks resolved; empty when it cannot be told.
// Where the platform cannot tell it, Qt's answer once the application object exists.
QString Folder();

// Each platform's file: the executable's path as the system reports it; empty where it
// reports none.
QString Executable();
} // namespace ProgramFile
