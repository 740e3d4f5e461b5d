// The notification-area icon. Its pop-up menu is another component of the window, named in
// its "PopupMenu" property. The unread count of the browser's main page (a deployment's
// "counter") is drawn over its image and sent as the desktop launcher's count. The tooltip is
// the program's title; while a site's question waits for its window (the browser's
// PermissionsWaiting), each such question follows it on a line of its own.
#pragma once

#include "platform/components/PopupMenu.h"
#include "platform/forms/Component.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QStringList>

class Browser;
class QSystemTrayIcon;
class TrayIconClicks;

class TTrayIcon : public QObject, public TComponent {
    Q_OBJECT
  public:
    // `browser`: the browser whose main page's unread count the icon shows; without one
    // (nullptr), the icon shows no count.
    TTrayIcon(QObject* owner, Browser* browser);
    ~TTrayIcon() override;

    // The application title as it is when the icon is created, at most 127 characters: the
    // tooltip, which never changes afterwards but for the questions that wait.
    QString Hint() const { return hint_; }
    // Stored from the window description and never shown: the program asks for no balloon.
    QString BalloonTitle;
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    bool Visible() const;
    // Being destroyed: the exit handler sets it, as the design has it; nothing reads it and it
    // changes nothing visible (the icon stays until the program ends).
    bool Destroying() const { return destroying_; }
    void BeginDestroy() { destroying_ = true; }

    void SetProperty(const QString& property, const QJsonValue& value) override;
    void SetEvent(const QString& event, const TEventHandler& handler) override;
    void Loaded() override;

    // What the desktop reports for the icon: clicks and the menu request.
    void Click();
    void MenuRequest(const QPoint& at);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void SetVisible(bool visible);
    void ShowCount(int count);
    void ShowWaiting(const QStringList& questions);
    QString ToolTip() const;
    // Makes the desktop's icon. Qt asks the session bus for a StatusNotifierItem host when
    // the icon is made, so that waits until the page has been asked for.
    void Realize();
    void Apply();

    QObject* owner_;
    QSystemTrayIcon* icon_ = nullptr;
    QIcon image_;
    int count_ = 0;
    bool visible_ = false;
    TrayIconClicks* clicks_;
    QString hint_;
    QStringList waiting_; // the questions that wait
    QString popupMenuName_;
    QPointer<TPopupMenu> popupMenu_;
    bool destroying_ = false;
    TNotifyEvent onClick_;
};
