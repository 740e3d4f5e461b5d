#include "platform/browser/Browser.h"

#include "platform/browser/engine/EngineArguments.h"
#include "platform/browser/engine/Spelling.h"
#include "platform/browser/logic/ZoomMemory.h"
#include "platform/browser/page/BrowserPage.h"
#include "platform/browser/page/Injections.h"
#include "platform/browser/page/PagePrinter.h"
#include "platform/browser/services/BrowserProfile.h"
#include "platform/browser/services/CertificateCheck.h"
#include "platform/browser/services/ClientCertificates.h"
#include "platform/browser/services/ColorPreference.h"
#include "platform/browser/services/DesktopNotifications.h"
#include "platform/browser/services/Downloads.h"
#include "platform/browser/services/FirstRequest.h"
#include "platform/browser/services/OtherSchemes.h"
#include "platform/browser/services/PageSleep.h"
#include "platform/browser/services/SavedPasswords.h"
#include "platform/browser/services/SitePermissions.h"
#include "platform/browser/services/UnreadWatch.h"
#include "platform/browser/services/WindowRequests.h"
#include "platform/browser/windows/LoginDialog.h"
#include "platform/network/AddressAllowList.h"
#include "platform/network/SchemeList.h"
#include "platform/network/SiteRule.h"

#include <QApplication>
#include <QAuthenticator>
#include <QCoreApplication>
#include <QNetworkInformation>
#include <QWebEngineClientCertificateSelection>
#include <QWebEngineNotification>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

// Each host's zoom, kept in the profile's storage; the deployment's starting zoom ("zoom").
std::unique_ptr<ZoomMemory> MakeZoomMemory(const QWebEngineProfile& profile, double start) {
    return std::make_unique<ZoomMemory>(
        profile.persistentStoragePath() + QStringLiteral("/zoom.ini"), start);
}

} // namespace

Browser::Browser(const ProxySetting& proxy, const ProgramSettings& settings, QObject* parent)
    : QObject(parent), proxy_(proxy), settings_(settings), ownHosts_(settings.sites),
      profile_(BrowserProfile::Make(settings)), zoom_(MakeZoomMemory(*profile_, settings.zoom)),
      permissions_(std::make_unique<SitePermissions>(nullptr)),
      clientCertificates_(std::make_unique<ClientCertificates>(
          profile_.get(), settings.folder, QUrl(settings.firstAddress), ownHosts_, nullptr)),
      passwords_(settings.passwords ? std::make_unique<SavedPasswords>(
                                          QCoreApplication::applicationName(),
                                          QUrl(settings.firstAddress), ownHosts_, nullptr)
                                    : nullptr),
      notifications_(std::make_unique<DesktopNotifications>(nullptr)),
      downloads_(std::make_unique<Downloads>(profile_.get(), main_, nullptr)),
      windows_(std::make_unique<WindowRequests>(main_, ownHosts_, nullptr)),
      otherSchemes_(std::make_unique<OtherSchemes>(QUrl(settings.firstAddress), ownHosts_,
                                                   settings.schemes, nullptr)) {
    profile_->setNotificationPresenter([this](std::unique_ptr<QWebEngineNotification> n) {
        notifications_->SetIcon(main_.Icon());
        notifications_->Present(std::move(n));
    });
    connect(notifications_.get(), &DesktopNotifications::Activated, this,
            &Browser::NotificationClicked);
    // The deployment's own styles and scripts, for its site and its other hosts.
    QStringList hosts = ownHosts_;
    if (const QString site = SiteRule::SiteOf(QUrl(settings.firstAddress).host()); !site.isEmpty())
        hosts.prepend(site);
    Injections::Add(profile_.get(), settings.folder, hosts);
    // The desktop's colour preference, for the next start.
    if (EngineArguments::DesktopColors(settings))
        ColorPreference::Remember(this);
    downloads_->SetAllowed(settings.downloads);
    PagePrinter::SetAllowed(settings.printing);
    connect(windows_.get(), &WindowRequests::PageOpened, this,
            [this](BrowserPage* page) { Attach(page); });
}

Browser::~Browser() {
    // Every page is gone; the profile goes next.
    BrowserProfile::End(*profile_);
}

BrowserPage* Browser::MainPage(QWebEngineView* view) {
    main_.Set(view);
    // Before the first load: a site that asks for one finds them there.
    clientCertificates_->Load();
    auto* page = new BrowserPage(profile_.get(), view);
    // Only an address of the network makes a request for the window to wait for.
    if (const QString scheme = QUrl(settings_.firstAddress).scheme();
        scheme == u"http" || scheme == u"https")
        connect(new FirstRequest(page), &FirstRequest::Left, this, &Browser::MainPageRequested);
    else
        emit MainPageRequested();
    // At the zoom of the host the window shows first ("u"), before the page is in its view.
    Attach(page, QUrl(settings_.firstAddress));
    // After the first load, which does not wait for the dictionaries.
    connect(
        page, &QWebEnginePage::loadFinished, this, [this] { Spelling::Enable(profile_.get()); },
        Qt::SingleShotConnection);
    if (settings_.counter)
        connect(new UnreadWatch(page), &UnreadWatch::Changed, this, &Browser::UnreadCountChanged);
    // Asleep while hidden in the tray; awake for a moment now and then while it must count or
    // may notify.
    new PageSleep(
        page, SleepRules::For(settings_.sleepMinutes),
        [this, page] {
            return settings_.counter ||
                   permissions_->Allowed(page->url(), SitePermissions::Feature::Notifications);
        },
        [this] { return downloads_->Running() || QApplication::activeModalWidget(); });
    return page;
}

void Browser::Attach(BrowserPage* page, const QUrl& first) {
    permissions_->Watch(page);
    page->Retries().SetProxy(proxy_.Server());
    page->Zoom().SetMemory(zoom_.get(), first);
    page->Certificates().SetCheck(CertificateCheck::For(settings_.folder, settings_.authorities,
                                                        QUrl(settings_.firstAddress), ownHosts_,
                                                        settings_.trustEverywhere));
    // The organisation's list of addresses: any other goes to the desktop's browser.
    if (!settings_.addresses.isEmpty())
        page->SetAddressRule([hosts = settings_.addresses](const QUrl& url) {
            return AddressAllowList::Allows(hosts, url);
        });
    connect(page, &QWebEnginePage::selectClientCertificate, this,
            [this, page](QWebEngineClientCertificateSelection selection) {
                const QWebEngineView* view = QWebEngineView::forPage(page);
                clientCertificates_->Choose(selection, view ? view->window() : nullptr);
            });
    connect(&page->Retries(), &PageRetries::TryingAgain, this, &Browser::WatchNetwork);
    connect(this, &Browser::NetworkBack, &page->Retries(), &PageRetries::TryNow);
    windows_->Watch(page);
    otherSchemes_->Watch(page);
    // A site's sign-in box: filled with what the user kept, and offering to keep it.
    if (passwords_)
        passwords_->Watch(page);
    else
        connect(page, &QWebEnginePage::authenticationRequired, this,
                [page](const QUrl& url, QAuthenticator* authenticator) {
                    LoginDialog::Ask(authenticator, url.host(), false, page->Owner());
                });
}

void Browser::WatchNetwork() {
    if (watchingNetwork_)
        return;
    watchingNetwork_ = true;
    // Loaded only now: nothing of it at start-up, which most runs never need.
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return; // no backend: the tries' own schedule alone
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                if (reachability == QNetworkInformation::Reachability::Online)
                    emit NetworkBack();
            });
}
