// The browser of this run, made once by the program's entry and handed to the component that
// shows the configured page. It makes the deployment's profile: its storage folders of its
// own (adopting the one storage an earlier version shared, the first time), persistent
// cookies, full screen allowed, site notifications shown on the desktop. It holds what every
// page of the program shares: the windows pages open, downloads, notifications, the
// permission answers of this run, the network's return, the deployment's trusted and client
// certificates, each host's zoom, and gives each page it makes (the main view's and those of the
// windows pages open) its part of them.
#pragma once

#include "platform/browser/MainView.h"
#include "platform/network/ProxySetting.h"
#include "settings/ProgramSettings.h"

#include <QObject>
#include <QUrl>

class BrowserPage;
class SavedPasswords;
class ClientCertificates;
class DesktopNotifications;
class Downloads;
class QWebEngineProfile;
class QWebEngineView;
class SitePermissions;
class WindowRequests;
class ZoomMemory;

class Browser : public QObject {
    Q_OBJECT
  public:
    // Must go after every window and page and before the application object (the engine
    // writes the site's cookies and storage out as its profile goes). `proxy`: the
    // deployment's own, as given to the engine (EngineArguments), which failure pages name.
    // `settings`: the program's own keys of the deployment's dat.ini, read once at start.
    Browser(const ProxySetting& proxy, const ProgramSettings& settings, QObject* parent = nullptr);
    ~Browser() override;

    // The page of the program's main browser view: new windows and boxes go near its window,
    // which also lends them its icon.
    BrowserPage* MainPage(QWebEngineView* view);

    // The Accept-Language header for a user's languages, most wanted first ("zh-CN" gives
    // "zh-CN,zh;q=0.9"); empty when they name none (the C locale).
    static QString AcceptLanguage(const QStringList& uiLanguages);

  signals:
    // The user clicked one of the program's notifications on the desktop.
    void NotificationClicked();
    // The desktop reports the network reachable again.
    void NetworkBack();
    // The main page's unread count, at each change of its title or badge (a deployment with
    // "counter" only); 0 for none, -1 for something new without a number. It may repeat.
    void UnreadCountChanged(int count);
    // The main page's first request has left for the network, or its first load ended
    // without one, or its first address is not one of the network (emitted as the page is
    // made). Once.
    void MainPageRequested();

  private:
    // Gives a page what pages share: permission answers, the windows it opens, the network's
    // return, each host's zoom (from the start at `first`'s, the address it loads first).
    void Attach(BrowserPage* page, const QUrl& first = QUrl());
    // From the first failed load on: listens to the desktop's word that the network is back
    // (where Qt has a backend for it, such as NetworkManager's), emitting NetworkBack.
    void WatchNetwork();
    // Follows the main page's title and badge for its unread count.
    void WatchUnread(BrowserPage* page);

    // The deployment's own proxy ("proxy"), which failure pages name.
    const ProxySetting proxy_;
    // The program's own keys of dat.ini.
    const ProgramSettings settings_;
    QWebEngineProfile* profile_;
    MainView main_;
    WindowRequests* windows_;
    Downloads* downloads_;
    DesktopNotifications* notifications_;
    SitePermissions* permissions_;
    ClientCertificates* clientCertificates_;
    SavedPasswords* passwords_; // none when the deployment keeps no passwords
    ZoomMemory* zoom_;
    bool watchingNetwork_ = false;
    int badge_ = 0;
};
