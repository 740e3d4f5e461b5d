#include "support/PrivateFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace PrivateFolder {

QString Path() {
    const QString path = QCoreApplication::applicationDirPath() + u"/private-tmp"_qs;
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path))
        return QString();
    if (!QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return QString();
    return path;
}

void UseForTemporaryFiles() {
    const QString path = Path();
    if (!path.isEmpty())
        qputenv("TMPDIR", QFile::encodeName(path));
}

} // namespace PrivateFolder
