/*
 * Shows a notification through two chained asynchronous calls: Show asks the service for its
 * capabilities, and that reply lets Send choose the form of the body and issue Notify, whose reply
 * brings the id to the callback. Both reply watchers are children of the object, so destroying it
 * midway ends the chain without a callback. The service's signals are subscribed to at the first
 * Show that finds a bus, and are passed on without filtering by id.
 */
#include "platform/desktop/NotificationService.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");

// The "image-data" hint: raw RGBA rows.
struct NotificationImage {
    QImage image;
};

// The fields must keep this order: width, height, bytes per row, alpha flag, bits per sample,
// channels, pixels. Converting to RGBA8888 first makes the fixed 8 and 4 true for any source
// image; one 48 pixels wide has rows of 192 bytes.
QDBusArgument& operator<<(QDBusArgument& argument, const NotificationImage& value) {
    const QImage image = value.image.convertToFormat(QImage::Format_RGBA8888);
    argument.beginStructure();
    argument << image.width() << image.height() << int(image.bytesPerLine()) << true << 8 << 4
             << QByteArray(reinterpret_cast<const char*>(image.constBits()),
                           static_cast<int>(image.sizeInBytes()));
    argument.endStructure();
    return argument;
}

// Has to exist because qDBusRegisterMetaType needs operators for both directions.
const QDBusArgument& operator>>(const QDBusArgument& argument, NotificationImage&) {
    return argument; // only ever sent
}

} // namespace

Q_DECLARE_METATYPE(NotificationImage)

NotificationService::NotificationService(QObject* parent) : QObject(parent) {
    // Must come before the first Send with an image: QtDBus cannot marshal an unregistered type
    // inside the hints.
    qDBusRegisterMetaType<NotificationImage>();
}

bool NotificationService::Listen() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // Subscribes once per object, however many notifications are shown.
    if (!listening_) {
        listening_ = true;
        bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                    SLOT(OnActionInvoked(uint, QString)));
        bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                    SLOT(OnClosed(uint, uint)));
    }
    return true;
}

void NotificationService::Show(const Notification& notification,
                               std::function<void(uint id)> shown) {
    if (!Listen()) {
        // Queued, so that the callback runs after Show has returned, as it does when there is a
        // bus.
        QMetaObject::invokeMethod(
            this, [shown] { shown(0); }, Qt::QueuedConnection);
        return;
    }
    auto* asked = new QDBusPendingCallWatcher(
        QDBusConnection::sessionBus().asyncCall(QDBusMessage::createMethodCall(
            Service, Path, Interface, QStringLiteral("GetCapabilities"))),
        this);
    connect(asked, &QDBusPendingCallWatcher::finished, this, [this, asked, notification, shown] {
        asked->deleteLater();
        const QDBusPendingReply<QStringList> reply = *asked;
        // A failed capabilities query counts as no markup, and the notification is still sent, its
        // body unescaped.
        Send(notification,
             !reply.isError() && reply.value().contains(QStringLiteral("body-markup")), shown);
    });
}

void NotificationService::Send(const Notification& notification, bool markup,
                               std::function<void(uint id)> shown) {
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName());
    if (!notification.image.isNull())
        hints.insert(QStringLiteral("image-data"),
                     QVariant::fromValue(NotificationImage{notification.image}));
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    // The order is fixed by Notify; the closing -1 leaves the display time to the service.
    call << notification.application << notification.replaces << QString() << notification.title
         << (markup ? notification.body.toHtmlEscaped() : notification.body) << notification.actions
         << hints << -1;
    auto* watcher =
        new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, shown] {
        watcher->deleteLater();
        QDBusPendingReply<uint> reply = *watcher;
        // 0 can stand for failure because the service never gives it out as an id.
        shown(reply.isError() ? 0 : reply.value());
    });
}

// The reply is not watched; a closing is reported through the NotificationClosed signal.
void NotificationService::Close(uint id) {
    QDBusConnection::sessionBus().asyncCall(
        QDBusMessage::createMethodCall(Service, Path, Interface,
                                       QStringLiteral("CloseNotification"))
        << id);
}

void NotificationService::OnActionInvoked(uint id, const QString& action) {
    emit ActionInvoked(id, action);
}

void NotificationService::OnClosed(uint id, uint) {
    emit Closed(id);
}
