// The browser of this run, one per program (made when the first browser view asks for it).
// It makes the deployment's profile once: its storage folders of its own (adopting the one
// storage an earlier version shared, the first time), persistent cookies, full screen allowed,
// site notifications shown on the desktop. It holds what every page of the program shares: the
// windows pages open, downloads, notifications and the permission answers of this run. The
// main browser component and every program window use it.
#pragma once

#include <QObject>
#include <QPointer>

class BrowserWindows;
class DesktopNotifications;
class Downloads;
class QWebEngineProfile;
class QWidget;
class SitePermissions;

class Browser : public QObject {
    Q_OBJECT
  public:
    static Browser& Instance();

    QWebEngineProfile* Profile() const { return profile_; }
    BrowserWindows& Windows() const { return *windows_; }
    SitePermissions& Permissions() const { return *permissions_; }

    // The program's main browser view: new windows and boxes go near its window, which also
    // lends them its icon.
    void SetMainView(QWidget* view);
    QWidget* MainWindow() const;

    // The Accept-Language header for a user's languages, most wanted first ("zh-CN" gives
    // "zh-CN,zh;q=0.9"); empty when they name none (the C locale).
    static QString AcceptLanguage(const QStringList& uiLanguages);

    // From the first failed load on: listens to the desktop's word that the network is back
    // (where Qt has a backend for it, such as NetworkManager's), emitting NetworkBack.
    void WatchNetwork();

  signals:
    // The user clicked one of the program's notifications on the desktop.
    void NotificationClicked();
    // The desktop reports the network reachable again.
    void NetworkBack();

  private:
    Browser();
    ~Browser() override;

    QWebEngineProfile* profile_;
    QPointer<QWidget> mainView_;
    BrowserWindows* windows_;
    Downloads* downloads_;
    DesktopNotifications* notifications_;
    SitePermissions* permissions_;
    bool watchingNetwork_ = false;
};
