// The desktop's notification service: org.freedesktop.Notifications on the session bus. A
// notification is shown with a title, a body, actions and an image; the service answers with
// its id, and later reports an action the user chose on it and its closing. Without a session
// bus or a service, or when the service refuses, the answer is "not shown". Title and body are
// plain text (a page's, say): a service that reads the body as markup ("body-markup" among its
// capabilities) gets it escaped, so that it shows what was written and follows no link.
#pragma once

#include <QImage>
#include <QObject>
#include <QStringList>
#include <functional>

class NotificationService : public QObject {
    Q_OBJECT
  public:
    explicit NotificationService(QObject* parent);

    struct Notification {
        QString application; // the name the desktop shows it under
        QString title;
        QString body;
        QStringList actions; // pairs: key, label ("default" is a click on the notification)
        QImage image;        // may be null
        uint replaces = 0;   // the id of a shown notification this one takes the place of
    };
    // Shows it; `shown` gets its id, or 0 when it was not shown. `shown` runs later, from
    // the event loop, and never after this object is gone.
    void Show(const Notification& notification, std::function<void(uint id)> shown);
    void Close(uint id);

  signals:
    void ActionInvoked(uint id, const QString& action);
    void Closed(uint id);

  private slots:
    void OnActionInvoked(uint id, const QString& action);
    void OnClosed(uint id, uint reason);

  private:
    bool Listen();
    // Sends it, the body escaped where the service reads markup.
    void Send(const Notification& notification, bool markup, std::function<void(uint id)> shown);

    bool listening_ = false;
};
