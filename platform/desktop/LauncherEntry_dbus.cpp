#include "platform/desktop/LauncherEntry.h"
#include "platform/literals/StringLiterals.h"

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

void LauncherEntry::SetCount(const QString& desktopEntry, int count) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    const QString uri = u"application://%1.desktop"_s.arg(desktopEntry);
    // The path is the sender's choice; readers go by the entry named in the signal.
    const QString path =
        u"/com/canonical/unity/launcherentry/"_s +
        QString::fromLatin1(
            QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex());
    QDBusMessage update =
        QDBusMessage::createSignal(path, u"com.canonical.Unity.LauncherEntry"_s, u"Update"_s);
    // Something new without a number: the launcher asks for attention instead.
    update << uri
           << QVariantMap{{u"count"_s, qint64(std::max(count, 0))},
                          {u"count-visible"_s, count > 0},
                          {u"urgent"_s, count < 0}};
    bus.send(update);
}
