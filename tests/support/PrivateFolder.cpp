#include "support/PrivateFolder.h"

#include "platform/literals/StringLiterals.h"
#include "platform/start/DeploymentFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace PrivateFolder {

QString Path() {
    // The build folder where nobody else may write above it (a checkout under /tmp is not),
    // else the user's own cache folder.
    const QString build = QCoreApplication::applicationDirPath();
    const QString path = !DeploymentFolder::ChangeableAbove(build, false).folder.isEmpty()
                             ? QDir::homePath() + u"/.cache/corvella-tests-private"_s
                             : build + u"/private-tmp"_s;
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
