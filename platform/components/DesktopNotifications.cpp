/*
 * Passes web page notifications to the desktop's notification service over the session bus and
 * carries clicks and closings back to the page. Present sends the request without waiting; the id
 * in the reply becomes the key in shown_, which owns the notification from then on. Signals from
 * the service are matched by that id, and ids not in shown_ are ignored. Closing can start on
 * either side, so whether an id is still in shown_ decides if the service has to be told.
 */
#include "platform/components/DesktopNotifications.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QWebEngineNotification>

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");

// The "image-data" hint: raw RGBA rows.
struct NotificationImage {
    QImage image;
};

// The order and types of these fields are the hint's wire format: width, height, bytes per row,
// alpha, bits per sample, channels, data. Converting to RGBA8888 first is what makes the fixed
// true, 8 and 4 hold; a 64 by 64 image then has 256 bytes a row and 16384 in all.
QDBusArgument& operator<<(QDBusArgument& argument, const NotificationImage& value) {
    const QImage image = value.image.convertToFormat(QImage::Format_RGBA8888);
    argument.beginStructure();
    argument << image.width() << image.height() << int(image.bytesPerLine()) << true << 8 << 4
             << QByteArray(reinterpret_cast<const char*>(image.constBits()),
                           static_cast<int>(image.sizeInBytes()));
    argument.endStructure();
    return argument;
}

// Registering the type with QtDBus needs a reading operator as well as a writing one.
const QDBusArgument& operator>>(const QDBusArgument& argument, NotificationImage&) {
    return argument; // only ever sent
}

} // namespace

Q_DECLARE_METATYPE(NotificationImage)

DesktopNotifications::DesktopNotifications(QObject* parent) : QObject(parent) {
    // Without this, QtDBus could not marshal the image that Present wraps in a QVariant.
    qDBusRegisterMetaType<NotificationImage>();
}

DesktopNotifications::~DesktopNotifications() {
    for (QWebEngineNotification* notification : std::as_const(shown_))
        delete notification;
}

void DesktopNotifications::Present(std::unique_ptr<QWebEngineNotification> notification) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        notification->close(); // the page learns it is not shown
        return;
    }
    // Subscribed before the first Notify goes out, so that no signal about its notification is
    // missed.
    if (!connected_) {
        connected_ = true;
        bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                    SLOT(ActionInvoked(uint, QString)));
        bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                    SLOT(NotificationClosed(uint, uint)));
    }
    // A notification with the tag of one that is shown replaces it.
    uint replaces = 0;
    // Tags are compared within one origin, so two sites can use the same tag. If id 7 is shown
    // with this tag and origin, replaces becomes 7; 0 asks for a new notification.
    if (!notification->tag().isEmpty()) {
        for (auto it = shown_.cbegin(); it != shown_.cend(); ++it)
            if (it.value()->tag() == notification->tag() &&
                it.value()->origin() == notification->origin())
                replaces = it.key();
    }
    QVariantMap hints;
    hints.insert(QStringLiteral("desktop-entry"), QGuiApplication::desktopFileName());
    if (!icon_.isNull())
        hints.insert(QStringLiteral("image-data"),
                     QVariant::fromValue(NotificationImage{icon_.pixmap(64, 64).toImage()}));
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    // The action key "default" is the one ActionInvoked looks for; the final -1 leaves the display
    // time to the service.
    call << QStringLiteral("Corvella") << replaces << QString() << notification->title()
         << notification->message() << QStringList{QStringLiteral("default"), tr("Open")} << hints
         << -1;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    // Until the reply comes the notification is in no list; the QPointer turns null if it is
    // deleted meanwhile.
    QPointer<QWebEngineNotification> page(notification.release());
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, page, watcher, replaces] {
        watcher->deleteLater();
        QDBusPendingReply<uint> reply = *watcher;
        if (!page)
            return;
        if (reply.isError()) {
            // Not shown (no service, or it refused): closed, as the page sees it.
            page->close();
            page->deleteLater();
            return;
        }
        // Must come before Shown: a service that replaces 7 answers with 7 again, and forgetting
        // afterwards would delete the new notification. For 0 nothing is found and nothing
        // happens.
        Forget(replaces);
        Shown(page, reply.value());
    });
}

void DesktopNotifications::Shown(QWebEngineNotification* notification, uint id) {
    shown_.insert(id, notification);
    notification->show();
    // The page closed it.
    connect(notification, &QWebEngineNotification::closed, this, [this, id] {
        if (!shown_.contains(id))
            return;
        QDBusConnection::sessionBus().asyncCall(
            QDBusMessage::createMethodCall(Service, Path, Interface,
                                           QStringLiteral("CloseNotification"))
            << id);
        Forget(id);
    });
}

// An unknown id does nothing. Deletion is deferred because the call may come from the
// notification's own closed signal.
void DesktopNotifications::Forget(uint id) {
    if (QWebEngineNotification* notification = shown_.take(id))
        notification->deleteLater();
}

// The entry stays in shown_ after a click; it goes when a closing is reported.
void DesktopNotifications::ActionInvoked(uint id, const QString& action) {
    QWebEngineNotification* notification = shown_.value(id);
    if (!notification || action != u"default")
        return;
    notification->click();
    emit Activated();
}

void DesktopNotifications::NotificationClosed(uint id, uint) {
    QWebEngineNotification* notification = shown_.value(id);
    if (!notification)
        return;
    // Removed before close(), whose closed signal would otherwise find the id and ask the service
    // to close what is already gone.
    shown_.remove(id);
    notification->close();
    notification->deleteLater();
}
