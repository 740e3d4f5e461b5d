/*
 * Works out from the executable's path which file starts the program and in which folder it lies.
 * Starter builds on Executable and ThroughLoader, and both folder functions fall back on Qt's
 * answer when there is no path.
 */
#include "platform/start/ProgramFile.h"

#include "platform/literals/StringLiterals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ProgramFile {

QString Folder() {
    if (const QString executable = Executable(); !executable.isEmpty())
        return QFileInfo(executable).canonicalPath();
    if (!QCoreApplication::instance())
        return QString();
    const QString folder = QCoreApplication::applicationDirPath();
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? folder : canonical;
}

QString Starter() {
    const QString executable = Executable();
    if (executable.isEmpty() || !ThroughLoader())
        return executable;
    const QFileInfo program(executable);
    // For /opt/app/lib/corvella this gives /opt/app/corvella.
    const QFileInfo launcher(
        QDir::cleanPath(program.canonicalPath() + u"/../"_s + program.fileName()));
    // isFile() follows links, so a link has to be ruled out separately.
    if (launcher.isSymLink() || !launcher.isFile() || !launcher.isExecutable())
        return executable;
    return launcher.canonicalFilePath();
}

QString StarterFolder() {
    const QString starter = Starter();
    return starter.isEmpty() ? Folder() : QFileInfo(starter).canonicalPath();
}

} // namespace ProgramFile
