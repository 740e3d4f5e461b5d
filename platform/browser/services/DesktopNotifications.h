// Site notifications as desktop notifications: each notification a page shows goes to the
// desktop's notification service (NotificationService) with its
// title, its body and the program icon. A click on it (its default action) tells the page and
// emits Activated; its closing tells the page; a page that closes its notification closes it
// on the desktop too. Without a session bus or a service (or when the service refuses it) the
// notification is reported closed to the page, which goes on.
#pragma once

#include <QHash>
#include <QIcon>
#include <QObject>
#include <memory>

class NotificationService;
class QWebEngineNotification;

class DesktopNotifications : public QObject {
    Q_OBJECT
  public:
    explicit DesktopNotifications(QObject* parent);
    ~DesktopNotifications() override;

    void SetIcon(const QIcon& icon) { icon_ = icon; }
    void Present(std::unique_ptr<QWebEngineNotification> notification);

  signals:
    // The user clicked a notification.
    void Activated();

  private:
    void ActionChosen(uint id, const QString& action);
    void NotificationClosed(uint id);
    void Shown(QWebEngineNotification* notification, uint id);
    void Forget(uint id);

    QIcon icon_;
    NotificationService* service_;
    QHash<uint, QWebEngineNotification*> shown_;
};
