#include "platform/browser/services/BrowserProfile.h"

#include "platform/browser/logic/AcceptLanguage.h"
#include "platform/browser/logic/BrowserLog.h"
#include "platform/browser/page/PageScripts.h"
#include "platform/network/UserAgent.h"
#include "settings/DeploymentStorage.h"
#include "settings/ProgramSettings.h"

#include <QCoreApplication>
#include <QLocale>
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
    profile->setPersistentCookiesPolicy(settings.keepSessions
                                            ? QWebEngineProfile::ForcePersistentCookies
                                            : QWebEngineProfile::AllowPersistentCookies);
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
