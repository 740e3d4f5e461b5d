/*
 * Derives a deployment's names from its folder alone, a readable part followed by a hash.
 */
#include "platform/start/DeploymentName.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {

const int MaxNameLength = 24;

} // namespace

QString Deployment::Id(const QString& canonicalFolder) {
    QString name;
    for (const QChar c : QFileInfo(canonicalFolder).fileName().toLower()) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
        if (plain)
            name += c;
        else if (!name.isEmpty() && !name.endsWith(u'-'))
            name += u'-';
    }
    name.truncate(MaxNameLength);
    // Cutting to length can leave a dash at the end too.
    while (name.endsWith(u'-'))
        name.chop(1);
    if (name.isEmpty())
        name = QStringLiteral("site");
    // The whole path is hashed, so /a/shop and /b/shop share the readable part but not the suffix.
    const QByteArray hash =
        QCryptographicHash::hash(QFile::encodeName(canonicalFolder), QCryptographicHash::Sha256);
    return name + u'-' + QString::fromLatin1(hash.toHex().left(8));
}

QString Deployment::AppName(const QString& id) {
    return QStringLiteral("corvella-") + id;
}
