/*
 * Builds one engine profile with the parts its pages share, and joins every page view to them. The
 * constructor makes the profile first, then what is built on it or handed a pointer to it.
 * MainPageView makes the main view through View, records it in main_ and adds the parts only the
 * main page has. The shared parts that need the program's window were handed main_ before it held
 * a view, so MainPageView has to run before they can find one. View is also the function
 * WindowRequests calls back for another view, so both kinds of page get the same connections.
 */
#include "platform/browser/Browser.h"

#include "platform/browser/engine/EngineArguments.h"
#include "platform/browser/engine/Spelling.h"
#include "platform/browser/logic/ZoomMemory.h"
#include "platform/browser/page/BrowserPage.h"
#include "platform/browser/page/CertificateCheck.h"
#include "platform/browser/page/FirstRequest.h"
#include "platform/browser/page/Injections.h"
#include "platform/browser/page/PagePrinter.h"
#include "platform/browser/page/PageSleep.h"
#include "platform/browser/page/UnreadWatch.h"
#include "platform/browser/services/BrowserProfile.h"
#include "platform/browser/services/ClientCertificates.h"
#include "platform/browser/services/ColorPreference.h"
#include "platform/browser/services/DesktopNotifications.h"
#include "platform/browser/services/Downloads.h"
#include "platform/browser/services/LinkHandlers.h"
#include "platform/browser/services/NetworkReturn.h"
#include "platform/browser/services/OtherSchemes.h"
#include "platform/browser/services/SavedPasswords.h"
#include "platform/browser/services/SitePermissions.h"
#include "platform/browser/services/WindowRequests.h"
#include "platform/network/AddressAllowList.h"
#include "platform/network/SiteRule.h"

#include <QCoreApplication>
#include <QWebEngineClientCertificateSelection>
#include <QWebEngineNotification>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QtGlobal>
#include <functional>

namespace {

// Each host's zoom, kept in the profile's storage; the deployment's starting zoom ("zoom").
std::unique_ptr<ZoomMemory> MakeZoomMemory(const QWebEngineProfile& profile, double start) {
    // The file lies in the profile's own storage folder, so the profile must exist before this is
    // called.
    return std::make_unique<ZoomMemory>(
        profile.persistentStoragePath() + QStringLiteral("/zoom.ini"), start);
}

// The organisation's list of addresses ("addresses"): any other goes to the desktop's
// browser. None: every address.
std::function<bool(const QUrl&)> AddressRule(const QStringList& hosts) {
    // An empty std::function tests as false and throws when called, so whoever holds the rule must
    // test it before use.
    if (hosts.isEmpty())
        return {};
    // The list is captured by copy, so the rule does not depend on the settings object it was made
    // from.
    return [hosts](const QUrl& url) { return AddressAllowList::Allows(hosts, url); };
}

} // namespace

// Members are initialised in the order the header declares them, whatever the order written here:
// zoom_ reads *profile_, and needs_ takes pointers to both, so moving a declaration can hand out
// something not yet made. The function given to windows_ must not be called before construction
// ends, because View uses otherSchemes_ and links_, which are made after it.
Browser::Browser(const ProxySetting& proxy, const ProgramSettings& settings, QObject* parent)
    : QObject(parent), settings_(settings), address_(settings.firstAddress),
      profile_(BrowserProfile::Make(settings)), zoom_(MakeZoomMemory(*profile_, settings.zoom)),
      needs_{profile_.get(), proxy.Server(), zoom_.get(),
             CertificateCheck::For(settings.folder, settings.authorities, address_, settings.sites,
                                   settings.trustEverywhere),
             AddressRule(settings.addresses)},
      permissions_(std::make_unique<SitePermissions>(address_, settings.sites,
                                                     PermissionPolicy::Of(settings), nullptr)),
      clientCertificates_(std::make_unique<ClientCertificates>(profile_.get(), settings.folder,
                                                               address_, settings.sites,
                                                               settings.certificateRules, nullptr)),
      passwords_(settings.passwords
                     ? std::make_unique<SavedPasswords>(QCoreApplication::applicationName(),
                                                        address_, settings.sites, nullptr)
                     : nullptr),
      notifications_(std::make_unique<DesktopNotifications>(nullptr)),
      network_(std::make_unique<NetworkReturn>(nullptr)),
      downloads_(std::make_unique<Downloads>(profile_.get(), main_, nullptr)),
      windows_(std::make_unique<WindowRequests>(
          main_, settings.sites, [this](QWidget* parent) { return View(parent); }, nullptr)),
      otherSchemes_(
          std::make_unique<OtherSchemes>(address_, settings.sites, settings.schemes, nullptr)),
      links_(std::make_unique<LinkHandlers>(address_, settings.sites,
                                            QCoreApplication::applicationName(), main_, nullptr)) {
    // The icon is asked for at each notification rather than once here, since main_ has no view
    // until MainPageView sets it. The notification's ownership passes on to notifications_.
    profile_->setNotificationPresenter([this](std::unique_ptr<QWebEngineNotification> n) {
        notifications_->SetIcon(main_.Icon());
        notifications_->Present(std::move(n));
    });
    connect(notifications_.get(), &DesktopNotifications::Activated, this,
            &Browser::NotificationClicked);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // What the engine keeps as granted yields to the organisation's managed "block".
    permissions_->HoldOver(*profile_);
#endif
    // The deployment's own styles and scripts, for its site and its other hosts.
    QStringList hosts = settings.sites;
    // When SiteOf gives an empty string nothing is prepended, and the list stays that of the
    // configured sites.
    if (const QString site = SiteRule::SiteOf(address_.host()); !site.isEmpty())
        hosts.prepend(site);
    Injections::Add(profile_.get(), settings.folder, hosts);
    // The desktop's colour preference, for the next start.
    if (EngineArguments::DesktopColors(settings))
        ColorPreference::Remember(this);
    downloads_->SetAllowed(settings.downloads);
    // A static call: the setting holds for the whole program, not for this object's pages alone.
    PagePrinter::SetAllowed(settings.printing);
}

// The body runs before any member is destroyed, so the profile is still whole when End gets it.
Browser::~Browser() {
    // Every page is gone; the profile goes next.
    BrowserProfile::End(*profile_);
}

// Connect to MainPageRequested before calling this: when FirstRequest::For gives no request to
// wait for, the signal is emitted before the view is returned, and a later connection would miss
// it.
PageView* Browser::MainPageView(QWidget* parent) {
    // Before the first load: a site that asks for one finds them there.
    clientCertificates_->Load();
    // At the zoom of the host the window shows first ("u").
    PageView* view = View(parent, address_);
    // From here on Open has a page to load into, and the parts that were handed main_ have a view
    // to refer to.
    main_.Set(view);
    BrowserPage* page = view->Page();
    if (auto* request = FirstRequest::For(page, address_))
        connect(request, &FirstRequest::Left, this, &Browser::MainPageRequested);
    else
        emit MainPageRequested();
    // After the first load, which does not wait for the dictionaries.
    connect(
        page, &QWebEnginePage::loadFinished, this, [this] { Spelling::Enable(profile_.get()); },
        Qt::SingleShotConnection);
    // Without the counter no watch is made, and nothing here leads to UnreadCountChanged.
    if (settings_.counter)
        connect(new UnreadWatch(page), &UnreadWatch::Changed, this, &Browser::UnreadCountChanged);
    // Asleep while hidden in the tray.
    new PageSleep(
        page, SleepRules::For(settings_.sleepMinutes, settings_.releaseMinutes), settings_.counter,
        [this](const QUrl& url) {
            // Both conditions are passed as functions, not as values, because permission answers
            // and running downloads change while the page lives.
            return permissions_->Allowed(url, SitePermissions::Feature::Notifications);
        },
        [this] { return downloads_->Running(); });
    return view;
}

void Browser::Open(const QUrl& address) {
    // An address that comes before the main view exists is dropped, not kept for later.
    if (QWebEnginePage* page = main_.Page())
        page->load(address);
}

// Each part's Watch is called once for each new page. A part added here reaches the main page and
// the opened windows alike; one added in MainPageView reaches the main page only. Windows pages
// open come without `first`, so it is then an empty address.
PageView* Browser::View(QWidget* parent, const QUrl& first) {
    auto* view = new PageView(needs_, first, parent);
    BrowserPage* page = view->Page();
    permissions_->Watch(page);
    connect(page, &QWebEnginePage::selectClientCertificate, this,
            [this, page](QWebEngineClientCertificateSelection selection) {
                // The view is looked up when the site asks, not when the page is made, as the
                // window around it may have changed by then; a page no view shows gives no window.
                const QWebEngineView* shown = QWebEngineView::forPage(page);
                clientCertificates_->Choose(selection, shown ? shown->window() : nullptr);
            });
    // One NetworkReturn serves all pages: any page about to try again starts its watch, and Back
    // then reaches the Retries of every page made here, not just of the one that asked.
    connect(&page->Retries(), &PageRetries::TryingAgain, network_.get(), &NetworkReturn::Watch);
    connect(network_.get(), &NetworkReturn::Back, &page->Retries(), &PageRetries::TryNow);
    // Views made for this page's requests come through View too, so the windows they open are
    // watched in turn.
    windows_->Watch(page);
    otherSchemes_->Watch(page);
    links_->Watch(page);
    // A site's sign-in box filled with what the user kept, and offering to keep it.
    if (passwords_)
        passwords_->Watch(page);
    return view;
}
