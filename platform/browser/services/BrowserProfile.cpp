#include "platform/browser/services/BrowserProfile.h"

#include "platform/browser/logic/AcceptLanguage.h"
#include "platform/browser/logic/BrowserLog.h"
#include "platform/browser/page/PageScripts.h"
#include "platform/network/UserAgent.h"
#include "settings/DeploymentStorage.h"
#include "settings/ProgramSettings.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QNetworkCookie>
#include <QObject>
#include <QSaveFile>
#include <QSet>
#include <QThread>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QtGlobal>

namespace {

// The storage of this deployment, adopting the one an earlier version shared, and the record of
// which folder it is of, for the user's list of deployments.
Deployment::Storage OwnStorage(const QString& folder) {
    const QString app = QCoreApplication::applicationName();
    const QString dataHome = Deployment::DataHome();
    const QString cacheHome = Deployment::CacheHome();
    const Deployment::Storage own = Deployment::StorageOf(app, dataHome, cacheHome);
    const Deployment::Storage shared = Deployment::SharedStorage(dataHome, cacheHome);
    QString error;
    switch (Deployment::AdoptSharedStorage(shared, own, &error)) {
    case Deployment::Adoption::Adopted:
        qCInfo(lcBrowser).noquote()
            << QStringLiteral("moved the browser storage of an earlier version from %1 to %2")
                   .arg(shared.data, own.data);
        break;
    case Deployment::Adoption::Failed:
        qCWarning(lcBrowser).noquote()
            << QStringLiteral("the browser storage of an earlier version stays where it is "
                              "(%1); this deployment starts with its own")
                   .arg(error);
        break;
    case Deployment::Adoption::NotNeeded:
        break;
    }
    if (!Deployment::RecordFolder(app, dataHome, folder))
        qCWarning(lcBrowser).noquote()
            << QStringLiteral("cannot record this deployment's folder beside its storage");
    return own;
}

// The record, in the profile's storage, of whether the session cookies its cookie file holds
// are a run's that kept them ("keep"); written before the engine opens the file.
const QString SessionRecord = QStringLiteral("/session-cookies");

bool LastRunKept(const QString& storage) {
    QFile record(storage + SessionRecord);
    return record.open(QIODevice::ReadOnly) && record.read(16).trimmed() == "keep";
}

bool RecordRun(const QString& storage, bool keeps) {
    QSaveFile record(storage + SessionRecord);
    const QByteArray content = keeps ? "keep\n" : "end\n";
    if (QDir().mkpath(storage) && record.open(QIODevice::WriteOnly) &&
        record.write(content) == content.size() && record.commit())
        return true;
    // A record that cannot say "end" must not go on saying "keep".
    return !keeps &&
           (QFile::remove(storage + SessionRecord) || !QFile::exists(storage + SessionRecord));
}

// The session cookies of a run that lets them end, as the engine reports them set and gone:
// what the run's end waits for the engine to delete.
class SessionCookies : public QObject {
  public:
    explicit SessionCookies(QWebEngineProfile* profile) : QObject(profile) {
        setObjectName(Name());
        QWebEngineCookieStore* store = profile->cookieStore();
        connect(store, &QWebEngineCookieStore::cookieAdded, this,
                [this](const QNetworkCookie& cookie) {
                    if (cookie.isSessionCookie())
                        live_.insert(Key(cookie));
                });
        connect(store, &QWebEngineCookieStore::cookieRemoved, this,
                [this](const QNetworkCookie& cookie) { live_.remove(Key(cookie)); });
    }
    static QString Name() { return QStringLiteral("session cookies of the run"); }
    bool Any() const { return !live_.isEmpty(); }

  private:
    static QByteArray Key(const QNetworkCookie& cookie) {
        return cookie.name() + '\n' + cookie.domain().toUtf8() + '\n' + cookie.path().toUtf8();
    }
    QSet<QByteArray> live_;
};

constexpr int SessionCookiesEndMs = 3000;

} // namespace

std::unique_ptr<QWebEngineProfile> BrowserProfile::Make(const ProgramSettings& settings) {
    const Deployment::Storage own = OwnStorage(settings.folder);
    // A named profile keeps its storage; the engine's default profile keeps nothing. Its
    // folders are the engine's own choice for this application (named after the deployment),
    // set again so that they are exactly where the storage was adopted to.
    auto profile = std::make_unique<QWebEngineProfile>(Deployment::ProfileName());
    profile->setPersistentStoragePath(own.data);
    profile->setCachePath(own.cache);
    // Session cookies end with the run as in a browser, unless the deployment keeps sign-ins.
    // The engine writes them to the cookie file either way (for recovery after a crash), and only
    // the forcing policy reads them back at the next start: that start forces only when the run
    // before it kept them too (the record), so that the session cookies of a run that let them
    // end are never sent again; without forcing, the engine deletes those it finds in the file
    // as it opens it, before any request. A run that lets them end also deletes its own as it
    // ends (End).
    const bool lastKept = LastRunKept(own.data);
    if (!RecordRun(own.data, settings.keepSessions))
        qCWarning(lcBrowser).noquote()
            << QStringLiteral("cannot record in %1 whether this run keeps its session cookies")
                   .arg(own.data);
    const bool force = settings.keepSessions && lastKept;
    profile->setPersistentCookiesPolicy(force ? QWebEngineProfile::ForcePersistentCookies
                                              : QWebEngineProfile::AllowPersistentCookies);
    if (settings.keepSessions && !lastKept)
        qCInfo(lcBrowser).noquote()
            << QStringLiteral("session cookies are kept from this run on; any the profile holds "
                              "are of a run that let them end, and the engine deletes them");
    if (!settings.keepSessions)
        new SessionCookies(profile.get());
    // In every request and in navigator.userAgent.
    QString agentError;
    profile->setHttpUserAgent(
        UserAgent::For(profile->httpUserAgent(), settings.agent, &agentError));
    if (!agentError.isEmpty())
        qCWarning(lcBrowser).noquote()
            << QStringLiteral("the setting agent: %1; the engine's agent it is").arg(agentError);
    // Sites see the user's languages, so that one with a version in them shows it.
    if (const QString languages = AcceptLanguage::For(QLocale::system().uiLanguages());
        !languages.isEmpty())
        profile->setHttpAcceptLanguage(languages);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // What the user allowed a site holds for this run only (SitePermissions): the engine keeps
    // its answers in memory, never in the storage (its own choice for a named profile).
    profile->setPersistentPermissionsPolicy(
        QWebEngineProfile::PersistentPermissionsPolicy::StoreInMemory);
#endif
    // Pages may ask for full screen (a video's button); BrowserPage grants it.
    profile->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    // A video call may share the screen: the page's request comes to SitePermissions as the
    // desktop capture feature, and asks in the "Permission" box.
    profile->settings()->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, true);
    // A file or link dropped where the page takes no drops leaves the page: in a browser it
    // would open in the site's place, and the app would lose its site. The page's own drop
    // zones still receive what is dropped on them.
    profile->settings()->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    // An address of a scheme the engine does not show is handed over only after the user's own
    // click or key, and then to the page, which never lets the engine open it (OtherSchemes
    // does, when it holds).
    profile->settings()->setUnknownUrlSchemePolicy(
        QWebEngineSettings::AllowUnknownUrlSchemesFromUserInteraction);
    // Which windows the pages' scripts open with an opener (WindowRequests); Ctrl and the
    // wheel as the zoom's steps; the Badging API, for a deployment that shows the count.
    PageScripts::Add(profile.get(), settings.counter, settings.passwords);
    return profile;
}

void BrowserProfile::End(QWebEngineProfile& profile) {
    auto* session = profile.findChild<QObject*>(SessionCookies::Name(), Qt::FindDirectChildrenOnly);
    if (!session || !static_cast<SessionCookies*>(session)->Any())
        return;
    const auto* cookies = static_cast<SessionCookies*>(session);
    profile.cookieStore()->deleteSessionCookies();
    // The engine says each one gone on this thread's loop, which has ended by now.
    QAbstractEventDispatcher* dispatcher = QCoreApplication::eventDispatcher();
    QDeadlineTimer deadline(SessionCookiesEndMs);
    while (dispatcher && cookies->Any() && !deadline.hasExpired())
        if (!dispatcher->processEvents(QEventLoop::AllEvents))
            QThread::msleep(2);
    if (cookies->Any())
        qCWarning(lcBrowser).noquote()
            << QStringLiteral("the engine did not delete this run's session cookies in %1 s; "
                              "the next start does")
                   .arg(SessionCookiesEndMs / 1000);
}
