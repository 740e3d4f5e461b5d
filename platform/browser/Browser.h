// The browser of this run, made once by the program's entry and handed to the component that
// shows the configured page. It only makes things and hands them over: the parts every page of
// the program shares (services/: the deployment's profile, the windows pages open, downloads,
// notifications, the permission answers of this run, the network's return, the deployment's
// client certificates, kept passwords, the addresses of other schemes, the links a site asks to
// handle), and every page view
// (page/PageView: the main view's and those of the windows pages open), each made in one place
// with what every page needs and given its share of what pages share; the main page gets its
// own parts besides (its first request, its unread count, its sleep while hidden in the tray).
// Its parts are members, destroyed in the reverse order of their declaration: every page and
// download before the profile, the profile before the engine's last steps on it
// (ProfileTeardown).
#pragma once

#include "platform/browser/page/PageView.h"
#include "platform/browser/services/MainView.h"
#include "platform/browser/services/ProfileTeardown.h"
#include "platform/network/ProxySetting.h"
#include "settings/ProgramSettings.h"

#include <QObject>
#include <QStringList>
#include <QUrl>
#include <memory>

class ClientCertificates;
class DesktopNotifications;
class Downloads;
class LinkHandlers;
class NetworkReturn;
class OtherSchemes;
class QWebEngineProfile;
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

    // The view of the program's main page, in `parent`: new windows and boxes go near its
    // window, which also lends them its icon.
    PageView* MainPageView(QWidget* parent);
    // Shows `address` in the main page: an address from outside that OutsideAddress let
    // through (a launcher's action, a later start's). Nothing before there is a main page.
    void Open(const QUrl& address);

  signals:
    // The user clicked one of the program's notifications on the desktop.
    void NotificationClicked();
    // The main page's unread count, at each change of its title or badge (a deployment with
    // "counter" only); 0 for none, -1 for something new without a number. It may repeat.
    void UnreadCountChanged(int count);
    // The main page's first request has left for the network, or its first load ended
    // without one, or its first address is not one of the network (emitted as the page is
    // made). Once.
    void MainPageRequested();

  private:
    // The one place a page view is made, for the main window and every window a page opens:
    // with what every page needs, and given what pages share (permission answers, client
    // certificates, the network's return, the windows it opens, other schemes, sign-ins).
    // `first`: the address it loads first, whose host's zoom it starts at.
    PageView* View(QWidget* parent, const QUrl& first = QUrl());

    // Declared first, destroyed last: after the profile.
    ProfileTeardown teardown_;
    // The program's own keys of dat.ini.
    const ProgramSettings settings_;
    // The deployment's address ("u").
    const QUrl address_;
    std::unique_ptr<QWebEngineProfile> profile_;
    std::unique_ptr<ZoomMemory> zoom_;
    // What every page is handed as it is made (the deployment's proxy, which failure pages
    // name, among it).
    PageView::Needs needs_;
    MainView main_;
    std::unique_ptr<SitePermissions> permissions_;
    std::unique_ptr<ClientCertificates> clientCertificates_;
    std::unique_ptr<SavedPasswords> passwords_; // none when the deployment keeps no passwords
    std::unique_ptr<DesktopNotifications> notifications_;
    std::unique_ptr<NetworkReturn> network_;
    std::unique_ptr<Downloads> downloads_;
    std::unique_ptr<WindowRequests> windows_;
    std::unique_ptr<OtherSchemes> otherSchemes_;
    std::unique_ptr<LinkHandlers> links_;
};
