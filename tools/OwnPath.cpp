/*
 * Asks about the path itself first and about the folders above it only when the path passes, so a
 * reason of the path's own is the one given.
 */
#include "tools/OwnPath.h"

#include "platform/start/DeploymentFolder.h"

namespace OwnPath {

QString OthersCanChange(const QString& canonical) {
    if (const QString why = DeploymentFolder::OthersCanChange(canonical); !why.isEmpty())
        return why;
    const DeploymentFolder::Changeable above = DeploymentFolder::ChangeableAbove(canonical, false);
    if (above.folder.isEmpty())
        return QString();
    return QStringLiteral("another user could replace it, as %1 is above it and %2")
        .arg(above.folder, above.why);
}

} // namespace OwnPath
