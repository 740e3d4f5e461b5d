// Corvella: one configured web page in a window of its own. The program proper, which the
// executable (Start.cpp) loads and runs once it knows this start is the one that runs.

#include "platform/browser/Browser.h"
#include "platform/browser/engine/EngineArguments.h"
#include "platform/browser/engine/EngineEnvironment.h"
#include "platform/forms/Application.h"
#include "platform/forms/ErrorBox.h"
#include "platform/forms/FirstShowHold.h"
#include "platform/forms/SandboxCheck.h"
#include "platform/network/OutsideAddress.h"
#include "platform/start/DeploymentFolder.h"
#include "platform/start/DeploymentName.h"
#include "platform/start/HandOver.h"
#include "platform/start/LaterStarts.h"
#include "platform/start/ProcessEnvironment.h"
#include "platform/start/ProgramFile.h"
#include "platform/start/ProgramPart.h"
#include "platform/start/StartLog.h"
#include "settings/DeploymentStorage.h"
#include "settings/OrganisationPolicy.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsFile.h"
#include "ui/Unit3.h"

#include <QFile>
#include <QPointer>
#include <QUrl>
#include <memory>

namespace {
// Long enough for a first request on a busy machine. A first address that sends no request
// releases the window as its load ends; the limit counts only when neither comes.
constexpr int FirstShowHoldMs = 300;
} // namespace

extern "C" Q_DECL_EXPORT int
corvella_program_main(int argc, char** argv, const char* laterStartsSocket, const char* address) {
    static_assert(std::is_same_v<decltype(corvella_program_main), ProgramPart::Entry>);
    // Before the first thread (EngineEnvironment says why).
    ProcessEnvironment::KeepOwnConverters(ProgramFile::Folder());
    EngineEnvironment::Prepare(ProgramFile::Folder());
    // The program's own keys of the deployment's dat.ini, read once.
    const ProgramSettings settings =
        ProgramSettings::Read(SettingsFilePath(), OrganisationPolicy::Root());
    // An address from outside (--open) is shown only when it is of the deployment's own sites,
    // a link only when its site handles the link's scheme (its page for it is shown); any
    // other ends this start before anything is shown. What the site handles is read at each
    // request: the user may have let it handle another scheme since.
    const QString appName =
        Deployment::AppName(Deployment::Id(DeploymentFolder::OfThisStart().folder));
    const auto resolve = [&settings, appName](const QUrl& outside) {
        return OutsideAddress::Resolve(outside, QUrl(settings.firstAddress), settings.sites,
                                       Deployment::HandledLinks(appName, Deployment::DataHome()));
    };
    QUrl open = QUrl::fromEncoded(QByteArray(address), QUrl::StrictMode);
    if (!open.isEmpty()) {
        const OutsideAddress::Opened opened = resolve(open);
        if (!opened.refusal.isEmpty()) {
            qCWarning(lcStart).noquote() << opened.refusal;
            return HandOver::RefusedCode;
        }
        open = opened.address;
    }
    // The engine's switches the deployment asks for (its proxy, the domain sign-in), after the
    // user's.
    EngineArguments arguments(argc, argv, settings);
    TApplication application(arguments.Count(), arguments.Values());
    Application->Initialize();
    // Later starts of this deployment bring the window back, and show the address they were
    // given in it (one that comes before the browser is shown once it is there).
    QPointer<Browser> shown;
    LaterStarts laterStarts(QFile::decodeName(laterStartsSocket));
    laterStarts.SetAddressCheck(
        [&resolve](const QUrl& outside) { return resolve(outside).refusal; });
    QObject::connect(&laterStarts, &LaterStarts::Activated, &application,
                     [&](const QByteArray& startupId, const QUrl& outside) {
                         application.BringBack(startupId);
                         if (outside.isEmpty())
                             return;
                         const QUrl page = resolve(outside).address;
                         if (page.isEmpty())
                             return;
                         if (shown)
                             shown->Open(page);
                         else
                             open = page;
                     });
    laterStarts.Listen();
    Application->MainFormOnTaskBar = true;
    Application->Title = QStringLiteral("Corvella");
    // Where the kernel refuses the engine's sandbox the page would stay blank: the box says
    // why, before any window.
    if (!SandboxCheck::EngineSandboxStarts(arguments.Count(), arguments.Values(),
                                           Application->Title))
        return 1;
    try {
        // The browser every page of the run shares. It goes after the window and every page,
        // before the application object.
        auto browser = std::make_unique<Browser>(arguments.Proxy(), settings);
        // The window waits for the page's first request to leave (at most FirstShowHoldMs).
        FirstShowHold::Set(FirstShowHoldMs);
        QObject::connect(browser.get(), &Browser::MainPageRequested, &application,
                         &FirstShowHold::Release);
        Application->CreateForm(&Form3, *browser);
        // Started at an address from outside: the window shows it in place of its own.
        shown = browser.get();
        if (!open.isEmpty())
            browser->Open(open);
        Application->KeepUntilEnd(std::move(browser));
    } catch (const std::exception& e) {
        ShowLastResortError(e);
        return 1;
    }
    return Application->Run();
}
