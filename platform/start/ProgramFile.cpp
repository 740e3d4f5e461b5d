/*
 * Finds the program's folder from the system's report, or else from Qt.
 */
#include "platform/start/ProgramFile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace ProgramFile {

QString Folder() {
    if (const QString executable = Executable(); !executable.isEmpty())
        return QFileInfo(executable).canonicalPath();
    if (!QCoreApplication::instance())
        return QString();
    const QString folder = QCoreApplication::applicationDirPath();
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist; the unresolved folder then
    // serves.
    return canonical.isEmpty() ? folder : canonical;
}

} // namespace ProgramFile
