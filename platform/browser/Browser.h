// The browser of this run, made once by the program's entry and handed to the component that
// shows the configured page. It only assembles the parts every page of the program shares
// (services/): the deployment's profile, the windows pages open, downloads, notifications, the
// permission answers of this run, the network's return, the deployment's trusted and client
// certificates, kept passwords, each host's zoom, the addresses of other schemes, the main
// page's sleep while hidden in the tray (PageSleep); and it gives each page it makes (the main
// view's and those of the windows pages open) its share of them. Its parts are members,
// destroyed in the reverse order of their declaration: every page and download before the
// profile, the profile before the engine's last steps on it (ProfileTeardown).
#pragma once

#include "platform/browser/services/MainView.h"
#include "platform/browser/services/ProfileTeardown.h"
#include "platform/network/ProxySetting.h"
#include "settings/ProgramSettings.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <memory>

class BrowserPage;
class ClientCertificates;
class DesktopNotifications;
class Downloads;
class OtherSchemes;
class QWebEngineProfile;
class QWebEngineView;
class SavedPasswords;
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

    // Declared first, destroyed last: after the profile.
    ProfileTeardown teardown_;
    // The deployment's own proxy ("proxy"), which failure pages name.
    const ProxySetting proxy_;
    // The program's own keys of dat.ini.
    const ProgramSettings settings_;
    // The hosts the deployment names as its own ("sites").
    const QStringList ownHosts_;
    std::unique_ptr<QWebEngineProfile> profile_;
    std::unique_ptr<ZoomMemory> zoom_;
    MainView main_;
    std::unique_ptr<SitePermissions> permissions_;
    std::unique_ptr<ClientCertificates> clientCertificates_;
    std::unique_ptr<SavedPasswords> passwords_; // none when the deployment keeps no passwords
    std::unique_ptr<DesktopNotifications> notifications_;
    std::unique_ptr<Downloads> downloads_;
    std::unique_ptr<WindowRequests> windows_;
    std::unique_ptr<OtherSchemes> otherSchemes_;
    bool watchingNetwork_ = false;
};
