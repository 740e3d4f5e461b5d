// The notification-area icon, its pop-up menu and the menu's items.
#pragma once

#include "platform/Component.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>

class QSystemTrayIcon;
class TForm;

class TMenuItem : public QAction, public TComponent {
    Q_OBJECT
  public:
    explicit TMenuItem(QObject* parent);
    void SetProperty(const QString& property, const QJsonValue& value) override;
    void SetEvent(const QString& event, const TEventHandler& handler) override;

  private:
    TNotifyEvent onClick_;
};

class TPopupMenu : public QMenu, public TComponent {
    Q_OBJECT
  public:
    explicit TPopupMenu(TForm* owner);
    void SetProperty(const QString& property, const QJsonValue& value) override;
    // Opens the menu at a screen position.
    void Popup(const QPoint& at);

  private:
    TForm* owner_;
};

class TTrayIcon : public QObject, public TComponent {
    Q_OBJECT
  public:
    explicit TTrayIcon(TForm* owner);
    ~TTrayIcon() override;

    // The tooltip is the application title as it is when the icon is created, at most 127
    // characters. It never changes afterwards.
    QString Hint() const { return hint_; }
    QString BalloonTitle;
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    bool Visible() const;
    // Being destroyed: set on the way out; changes nothing visible.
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
    void WatchIconWindow();

    TForm* owner_;
    QSystemTrayIcon* icon_;
    QString hint_;
    QString popupMenuName_;
    QPointer<TPopupMenu> popupMenu_;
    bool destroying_ = false;
    bool leftDown_ = false;
    QList<QPointer<QObject>> watched_;
    TNotifyEvent onClick_;
};
