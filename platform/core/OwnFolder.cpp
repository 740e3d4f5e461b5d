/*
 * Creates a folder path from the outermost missing level down, since mkdir makes one level and
 * needs its parent.
 */
#include "platform/core/OwnFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace OwnFolder {

bool Make(const QString& path) {
    QStringList missing;
    for (QString folder = QFileInfo(path).absoluteFilePath(); !QFileInfo(folder).exists();
         folder = QFileInfo(folder).absolutePath())
        missing.prepend(folder);
    // With only /a present, /a/b/c gives /a/b, then /a/b/c.
    for (const QString& folder : std::as_const(missing))
        if (!QDir().mkdir(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
    return QFileInfo(path).isDir();
}

} // namespace OwnFolder
