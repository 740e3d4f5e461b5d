#include "platform/browser/Browser.h"

#include "platform/browser/BrowserLog.h"
#include "platform/browser/BrowserPage.h"
#include "platform/browser/ClientCertificates.h"
#include "platform/browser/DesktopNotifications.h"
#include "platform/browser/Downloads.h"
#include "platform/browser/EngineArguments.h"
#include "platform/browser/FirstRequest.h"
#include "platform/browser/Injections.h"
#include "platform/browser/LoginDialog.h"
#include "platform/browser/PageBridge.h"
#include "platform/browser/SavedPasswords.h"
#include "platform/browser/SitePermissions.h"
#include "platform/browser/Spelling.h"
#include "platform/browser/UnreadCount.h"
#include "platform/browser/WindowRequests.h"
#include "platform/browser/ZoomMemory.h"
#include "platform/desktop/ColorScheme.h"
#include "platform/network/SiteRule.h"
#include "platform/network/UserAgent.h"
#include "settings/Deployment.h"
#include "settings/ZoomSetting.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocale>
#include <QNetworkInformation>
#include <QThread>
#include <QTimer>
#include <QWebEngineClientCertificateSelection>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNotification>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// How long the engine is given to take the profile apart at the end of a run: at least this,
// until its work has stopped for the second, and never more than the third.
constexpr int ProfileTeardownMs = 300;
constexpr int TeardownQuietMs = 100;
constexpr int TeardownMostMs = 3000;

QWebEngineProfile* MakeProfile(QObject* parent, const ProgramSettings& settings) {
    const QString dataHome = Deployment::DataHome();
    const QString cacheHome = Deployment::CacheHome();
    const Deployment::Storage own =
        Deployment::StorageOf(QCoreApplication::applicationName(), dataHome, cacheHome);
    const Deployment::Storage shared = Deployment::SharedStorage(dataHome, cacheHome);
    QString error;
    switch (Deployment::AdoptSharedStorage(shared, own, &error)) {
    case Deployment::Adoption::Adopted:
        qCInfo(lcBrowser).noquote()
            << u"moved the browser storage of an earlier version from %1 to %2"_qs.arg(shared.data,
                                                                                       own.data);
        break;
    case Deployment::Adoption::Failed:
        qCWarning(lcBrowser).noquote()
            << u"the browser storage of an earlier version stays where it is (%1); this "
               "deployment starts with its own"_qs.arg(error);
        break;
    case Deployment::Adoption::NotNeeded:
        break;
    }
    // Which folder this storage is of, for the user's list of deployments.
    if (!Deployment::RecordFolder(QCoreApplication::applicationName(), dataHome, settings.folder))
        qCWarning(lcBrowser).noquote()
            << u"cannot record this deployment's folder beside its storage"_qs;
    // A named profile keeps its storage; the engine's default profile keeps nothing. Its
    // folders are the engine's own choice for this application (named after the deployment),
    // set again so that they are exactly where the storage was adopted to.
    auto* profile = new QWebEngineProfile(Deployment::ProfileName(), parent);
    profile->setPersistentStoragePath(own.data);
    profile->setCachePath(own.cache);
    // Session cookies end with the run as in a browser, unless the deployment keeps sign-ins.
    profile->setPersistentCookiesPolicy(settings.keepSessions
                                            ? QWebEngineProfile::ForcePersistentCookies
                                            : QWebEngineProfile::AllowPersistentCookies);
    // In every request and in navigator.userAgent.
    QString agentError;
    profile->setHttpUserAgent(
        UserAgent::For(profile->httpUserAgent(), settings.agent, &agentError));
    if (!agentError.isEmpty())
        qCWarning(lcBrowser).noquote()
            << u"the setting agent: %1; the engine's agent it is"_qs.arg(agentError);
    // Sites see the user's languages, so that one with a version in them shows it.
    if (const QString languages = Browser::AcceptLanguage(QLocale::system().uiLanguages());
        !languages.isEmpty())
        profile->setHttpAcceptLanguage(languages);
    // Pages may ask for full screen (a video's button); BrowserPage grants it.
    profile->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    // A video call may share the screen: the page's request comes to SitePermissions as the
    // desktop capture feature, and asks in the "Permission" box.
    profile->settings()->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, true);
    // A file or link dropped where the page takes no drops leaves the page: in a browser it
    // would open in the site's place, and the app would lose its site. The page's own drop
    // zones still receive what is dropped on them.
    profile->settings()->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    // Which windows the pages' scripts open with an opener (WindowRequests); Ctrl and the
    // wheel as the zoom's steps; the Badging API, for a deployment that shows the count.
    PageBridge::AddScripts(profile, settings.counter, settings.passwords);
    return profile;
}

// The hosts the deployment names as its own ("sites"); a malformed entry is said and left out.
QStringList OwnHosts(const QString& setting) {
    QStringList rejected;
    const QStringList hosts = SiteRule::ParseHosts(setting, &rejected);
    for (const QString& entry : rejected)
        qCWarning(lcBrowser).noquote()
            << u"\"%1\" in the setting sites is not a host name; left out"_qs.arg(entry);
    return hosts;
}

// Each host's zoom, kept in the profile's storage; the deployment's starting zoom ("zoom").
ZoomMemory* MakeZoomMemory(const QWebEngineProfile* profile, const QString& setting) {
    QString error;
    const auto start = ZoomSetting::Parse(setting, &error);
    if (!error.isEmpty())
        qCWarning(lcBrowser).noquote() << u"the setting zoom: %1; 100% it is"_qs.arg(error);
    return new ZoomMemory(profile->persistentStoragePath() + u"/zoom.ini"_qs, start.value_or(1.0));
}

} // namespace

Browser::Browser(const ProxySetting& proxy, const ProgramSettings& settings, QObject* parent)
    : QObject(parent), proxy_(proxy), settings_(settings), profile_(MakeProfile(this, settings)),
      windows_(new WindowRequests(main_, OwnHosts(settings.sites), this)),
      downloads_(new Downloads(profile_, main_, this)),
      notifications_(new DesktopNotifications(this)), permissions_(new SitePermissions(this)),
      clientCertificates_(new ClientCertificates(profile_, settings.folder, this)),
      passwords_(settings.passwords ? new SavedPasswords(QCoreApplication::applicationName(), this)
                                    : nullptr),
      zoom_(MakeZoomMemory(profile_, settings.zoom)) {
    profile_->setNotificationPresenter([this](std::unique_ptr<QWebEngineNotification> n) {
        notifications_->SetIcon(main_.Icon());
        notifications_->Present(std::move(n));
    });
    connect(notifications_, &DesktopNotifications::Activated, this, &Browser::NotificationClicked);
    // The deployment's own styles and scripts, for its site and its other hosts.
    QStringList hosts = OwnHosts(settings.sites);
    if (const QString site = SiteRule::SiteOf(QUrl(settings.firstAddress).host()); !site.isEmpty())
        hosts.prepend(site);
    Injections::Add(profile_, settings.folder, hosts);
    // The desktop's colour preference, for the next start: the engine took this run's as it
    // started.
    if (EngineArguments::DesktopColors(settings))
        ColorScheme::Ask(this, [](ColorScheme::Preference preference) {
            const QString colors = preference == ColorScheme::Preference::Dark    ? u"dark"_qs
                                   : preference == ColorScheme::Preference::Light ? u"light"_qs
                                                                                  : QString();
            const QString app = QCoreApplication::applicationName();
            if (Deployment::RememberedColors(app, Deployment::DataHome()) == colors)
                return;
            if (Deployment::RememberColors(app, Deployment::DataHome(), colors))
                qCInfo(lcBrowser).noquote()
                    << u"the desktop prefers %1 colours; the pages follow from the next start"_qs
                           .arg(colors.isEmpty() ? u"no"_qs : colors);
        });
    connect(windows_, &WindowRequests::PageOpened, this,
            [this](BrowserPage* page) { Attach(page); });
}

Browser::~Browser() {
    // Every page and download before the profile they belong to.
    delete windows_;
    delete downloads_;
    delete notifications_;
    delete permissions_;
    delete clientCertificates_;
    delete profile_;
    delete zoom_;
    // The engine writes the profile's cookies out as it takes the profile apart, in steps of
    // which some run on this thread's event loop (here for about 200 ms after the profile is
    // deleted). The program's loop has ended by now, so it runs here until those steps are
    // done: at least ProfileTeardownMs, then until nothing has come for TeardownQuietMs, at
    // most TeardownMostMs. A fixed 300 ms left those steps no room on a busy machine: under
    // the whole test suite a cookie set 200 ms before a session's end was lost once.
    QElapsedTimer elapsed, quiet;
    elapsed.start();
    quiet.start();
    while (elapsed.elapsed() < TeardownMostMs) {
        if (QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents))
            quiet.restart();
        else if (elapsed.elapsed() >= ProfileTeardownMs && quiet.elapsed() >= TeardownQuietMs)
            break;
        else
            QThread::msleep(2);
    }
}

BrowserPage* Browser::MainPage(QWebEngineView* view) {
    main_.Set(view);
    // Before the first load: a site that asks for one finds them there.
    clientCertificates_->Load();
    auto* page = new BrowserPage(profile_, view);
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
        page, &QWebEnginePage::loadFinished, this, [this] { Spelling::Enable(profile_); },
        Qt::SingleShotConnection);
    if (settings_.counter)
        WatchUnread(page);
    return page;
}

void Browser::WatchUnread(BrowserPage* page) {
    // Only when the title or the badge changes: nothing is looked at in between.
    auto update = [this, page] {
        emit UnreadCountChanged(badge_ != 0 ? badge_ : UnreadCount::FromTitle(page->title()));
    };
    connect(page, &QWebEnginePage::titleChanged, this, update);
    connect(page, &BrowserPage::BadgeSet, this, [this, update](int count) {
        badge_ = count;
        update();
    });
    // A badge is its document's: the next document of the main page starts without one.
    connect(page, &QWebEnginePage::loadingChanged, this,
            [this, update](const QWebEngineLoadingInfo& info) {
                if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus || badge_ == 0)
                    return;
                badge_ = 0;
                update();
            });
}

void Browser::Attach(BrowserPage* page, const QUrl& first) {
    connect(page, &QWebEnginePage::featurePermissionRequested, permissions_,
            [this, page](const QUrl& origin, QWebEnginePage::Feature feature) {
                permissions_->Request(page, origin, feature);
            });
    page->Retries().SetProxy(proxy_.Server());
    page->Zoom().SetMemory(zoom_, first);
    // Read at each refusal, so that a certificate an administrator trusts in the meantime
    // counts at the next try.
    page->Certificates().SetCheck(
        [folder = settings_.folder](const QList<QSslCertificate>& chain, const QString& host) {
            QStringList problems;
            const auto trusted =
                TrustedCertificates::Load(TrustedCertificates::FolderIn(folder), &problems);
            for (const QString& file : problems)
                qCWarning(lcBrowser).noquote()
                    << u"%1 holds no certificate in PEM form; left out"_qs.arg(file);
            return trusted.Check(chain, host);
        });
    connect(page, &QWebEnginePage::selectClientCertificate, this,
            [page](QWebEngineClientCertificateSelection selection) {
                const QWebEngineView* view = QWebEngineView::forPage(page);
                ClientCertificates::Choose(selection, view ? view->window() : nullptr);
            });
    connect(&page->Retries(), &PageRetries::TryingAgain, this, &Browser::WatchNetwork);
    connect(this, &Browser::NetworkBack, &page->Retries(), &PageRetries::TryNow);
    windows_->Watch(page);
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

QString Browser::AcceptLanguage(const QStringList& uiLanguages) {
    QStringList tags;
    for (const QString& language : uiLanguages) {
        if (language == u"C" || language.isEmpty())
            continue;
        // "zh-Hans-CN" and the like: the tags sites know are language and region.
        const QStringList parts = language.split(u'-');
        const QString tag = parts.size() > 2 ? parts.first() + u'-' + parts.last() : language;
        for (const QString& candidate : {tag, parts.first()})
            if (!tags.contains(candidate))
                tags << candidate;
    }
    QStringList header;
    for (qsizetype i = 0; i < tags.size(); ++i) {
        const int q = std::max(1, 10 - static_cast<int>(i));
        header << (i == 0 ? tags[i] : QStringLiteral("%1;q=0.%2").arg(tags[i]).arg(q));
    }
    return header.join(u',');
}
