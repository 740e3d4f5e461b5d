#include "platform/browser/engine/EngineArguments.h"

#include "platform/browser/logic/BrowserLog.h"
#include "platform/literals/StringLiterals.h"
#include "platform/network/NegotiateHosts.h"
#include "platform/network/ProxySetting.h"
#include "platform/start/DeploymentFolder.h"
#include "platform/start/ProcessEnvironment.h"
#include "settings/Deployment.h"

namespace {
constexpr const char* FlagsVariable = "QTWEBENGINE_CHROMIUM_FLAGS";
} // namespace

bool EngineArguments::DesktopColors(const ProgramSettings& settings) {
    return settings.colors == ProgramSettings::Colors::Desktop;
}

EngineArguments::EngineArguments(int argc, char** argv, const ProgramSettings& settings) {
    for (int i = 0; i < argc; ++i)
        arguments_.emplace_back(argv[i]);
    proxy_ = settings.proxy;
    const ProxySetting& proxy = proxy_;
    QStringList switches =
        proxy.How() == ProxySetting::Kind::Desktop
            ? ProxySetting::DesktopSwitches(QProcessEnvironment::systemEnvironment())
            : proxy.EngineSwitches();
    // The engine starts a second zygote for children it runs without a sandbox; this engine
    // runs those (GPU, network) inside the program, so that zygote only took memory (about
    // 8 MB written for each deployment). The renderers' zygote and sandbox stay as they are.
    switches << u"--no-unsandboxed-zygote"_s;
    if (!settings.negotiate.isEmpty())
        switches << NegotiateHosts::EngineSwitch(settings.negotiate);
    // The pages' prefers-color-scheme: the engine takes it from this switch, at its start only;
    // the desktop's preference as the last run heard it (Browser asks the desktop each run).
    if (settings.colors == ProgramSettings::Colors::Dark ||
        (DesktopColors(settings) &&
         Deployment::RememberedColors(
             Deployment::AppName(Deployment::Id(DeploymentFolder::OfThisStart().folder)),
             Deployment::DataHome()) == u"dark"))
        switches << u"--force-dark-mode"_s;
    if (!switches.isEmpty() && qEnvironmentVariableIsSet(FlagsVariable)) {
        // With the engine's variable set, the engine reads its switches there only.
        ProcessEnvironment::Set(FlagsVariable,
                                qgetenv(FlagsVariable) + ' ' + switches.join(u' ').toUtf8());
    } else if (!switches.isEmpty()) {
        // The engine takes the switches that follow this one.
        if (std::find(arguments_.begin(), arguments_.end(), QByteArray("--webEngineArgs")) ==
            arguments_.end())
            arguments_.emplace_back("--webEngineArgs");
        for (const QString& engineSwitch : switches)
            arguments_.push_back(engineSwitch.toUtf8());
    }
    if (proxy.How() == ProxySetting::Kind::Server)
        qCInfo(lcBrowser).noquote() << u"pages go through the proxy %1"_s.arg(proxy.Server());
    for (QByteArray& argument : arguments_)
        values_.push_back(argument.data());
    count_ = static_cast<int>(values_.size());
    values_.push_back(nullptr);
}
