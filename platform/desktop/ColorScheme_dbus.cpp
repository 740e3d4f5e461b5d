/*
 * Sends one Read call to the portal and unpacks the reply when it comes. The watcher belongs to
 * `context`, so when `context` goes first the answer is dropped with it.
 */
#include "platform/desktop/ColorScheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace ColorScheme {

void Ask(QObject* context, std::function<void(Preference)> answered) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        u"org.freedesktop.portal.Desktop"_qs, u"/org/freedesktop/portal/desktop"_qs,
        u"org.freedesktop.portal.Settings"_qs, u"Read"_qs);
    call << u"org.freedesktop.appearance"_qs << u"color-scheme"_qs;
    // No reply within 2000 ms ends the call as an error.
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 2000), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, answered = std::move(answered)] {
                         // Deleted later because the watcher is still emitting its signal, and
                         // before the checks so that an early return frees it too.
                         watcher->deleteLater();
                         const QDBusPendingReply<QDBusVariant> reply = *watcher;
                         if (reply.isError())
                             return;
                         // The portal's value is a variant within the variant.
                         QVariant value = reply.value().variant();
                         // Unwrapped only when the second layer is there, so a plain number is
                         // read as well.
                         if (value.canConvert<QDBusVariant>())
                             value = value.value<QDBusVariant>().variant();
                         bool ok = false;
                         const uint scheme = value.toUInt(&ok);
                         // A number other than 1 or 2 gives None; a value that is no number gives
                         // no call.
                         if (ok)
                             answered(scheme == 1   ? Preference::Dark
                                      : scheme == 2 ? Preference::Light
                                                    : Preference::None);
                     });
}

} // namespace ColorScheme
