// Where the running program's executable is, known before the application object exists (Qt
// tells it only after): a later start names its deployment, and asks the running one, before
// it loads or connects to anything else.
#pragma once

#include <QString>

namespace ProgramFile {
// The folder of the running executable, symlinks resolved; empty when it cannot be told.
QString Folder();
} // namespace ProgramFile
