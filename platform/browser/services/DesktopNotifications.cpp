/*
 * Passes events both ways between page notifications and the desktop's service, joined by
 * `shown_`, which maps the service's id to the page's object. Present hands a notification over,
 * and only the service's reply with an id puts it into the map. From then on a click, a closing on
 * either side or a replacement finds it by that id, and whatever takes an entry out also has the
 * object deleted.
 */
#include "platform/browser/services/DesktopNotifications.h"

#include "platform/desktop/NotificationService.h"

#include <QPointer>
#include <QWebEngineNotification>

DesktopNotifications::DesktopNotifications(QObject* parent)
    : QObject(parent), service_(new NotificationService(this)) {
    connect(service_, &NotificationService::ActionInvoked, this,
            &DesktopNotifications::ActionChosen);
    connect(service_, &NotificationService::Closed, this,
            &DesktopNotifications::NotificationClosed);
}

DesktopNotifications::~DesktopNotifications() {
    for (QWebEngineNotification* notification : std::as_const(shown_))
        delete notification;
}

void DesktopNotifications::Present(std::unique_ptr<QWebEngineNotification> notification) {
    NotificationService::Notification shown;
    shown.application = QStringLiteral("Corvella");
    shown.title = notification->title();
    shown.body = notification->message();
    // A key and its label, as desktop notifications pair them; ActionChosen looks for this same
    // key.
    shown.actions = QStringList{QStringLiteral("default"), tr("Open")};
    if (!icon_.isNull())
        shown.image = icon_.pixmap(64, 64).toImage();
    // A notification with the tag of one that is shown replaces it.
    if (!notification->tag().isEmpty()) {
        // The origin must match too: two sites may both use the tag "mail", and neither may
        // replace the other's.
        for (auto it = shown_.cbegin(); it != shown_.cend(); ++it)
            if (it.value()->tag() == notification->tag() &&
                it.value()->origin() == notification->origin())
                shown.replaces = it.key();
    }
    const uint replaces = shown.replaces;
    // Until the reply comes no map entry holds the object; the guarded pointer turns null if it is
    // deleted in the meantime.
    QPointer<QWebEngineNotification> page(notification.release());
    service_->Show(shown, [this, page, replaces](uint id) {
        if (!page)
            return;
        if (id == 0) {
            // Not shown (no session bus, no service, or it refused): closed, as the page
            // sees it.
            page->close();
            page->deleteLater();
            return;
        }
        // Before Shown, as the service may reuse the id: if 7 replaces 7, forgetting afterwards
        // would drop the new entry.
        Forget(replaces);
        Shown(page, id);
    });
}

void DesktopNotifications::Shown(QWebEngineNotification* notification, uint id) {
    shown_.insert(id, notification);
    notification->show();
    // The page closed it.
    connect(notification, &QWebEngineNotification::closed, this, [this, id] {
        if (!shown_.contains(id))
            return;
        service_->Close(id);
        Forget(id);
    });
}

void DesktopNotifications::Forget(uint id) {
    // An unknown id yields null and does nothing. Deletion is deferred because this can run inside
    // the notification's own closed signal.
    if (QWebEngineNotification* notification = shown_.take(id))
        notification->deleteLater();
}

void DesktopNotifications::ActionChosen(uint id, const QString& action) {
    QWebEngineNotification* notification = shown_.value(id);
    if (!notification || action != u"default")
        return;
    notification->click();
    emit Activated();
}

void DesktopNotifications::NotificationClosed(uint id) {
    QWebEngineNotification* notification = shown_.value(id);
    if (!notification)
        return;
    // Taken out before the page is told, so that a closed signal arising from close() finds no
    // entry and sends no second Close to the service.
    shown_.remove(id);
    notification->close();
    notification->deleteLater();
}
