/*
 * Sends one asynchronous read to the settings portal and turns the reply into a preference. The
 * watcher is a child of the caller's context and holds the callback until the reply comes, so if
 * the context goes first, the callback never runs.
 */
#include "platform/desktop/ColorScheme.h"
#include "platform/literals/StringLiterals.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace ColorScheme {

void Ask(QObject* context, std::function<void(Preference)> answered) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        u"org.freedesktop.portal.Desktop"_s, u"/org/freedesktop/portal/desktop"_s,
        u"org.freedesktop.portal.Settings"_s, u"Read"_s);
    call << u"org.freedesktop.appearance"_s << u"color-scheme"_s;
    // After 2000 ms without a reply the call finishes as an error, and the callback is then not
    // run.
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 2000), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, answered = std::move(answered)] {
                         watcher->deleteLater();
                         const QDBusPendingReply<QDBusVariant> reply = *watcher;
                         if (reply.isError())
                             return;
                         // The portal's value is a variant within the variant.
                         QVariant value = reply.value().variant();
                         // Unwraps the second layer only if there is one, so a singly wrapped
                         // value works too.
                         if (value.canConvert<QDBusVariant>())
                             value = value.value<QDBusVariant>().variant();
                         bool ok = false;
                         // A value that is no number ends here without a callback; 0 or 3 gives
                         // None.
                         const uint scheme = value.toUInt(&ok);
                         if (ok)
                             answered(scheme == 1   ? Preference::Dark
                                      : scheme == 2 ? Preference::Light
                                                    : Preference::None);
                     });
}

} // namespace ColorScheme
