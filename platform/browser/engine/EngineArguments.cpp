#include "platform/browser/engine/EngineArguments.h"

#include "platform/browser/engine/UserSwitches.h"
#include "platform/browser/logic/BrowserLog.h"
#include "platform/literals/StringLiterals.h"
#include "platform/network/NegotiateHosts.h"
#include "platform/network/ProxySetting.h"
#include "platform/start/DeploymentFolder.h"
#include "platform/start/ProcessEnvironment.h"
#include "settings/DeploymentStorage.h"

#include <algorithm>
#include <unistd.h>
#include <vector>

namespace {
constexpr const char* FlagsVariable = "QTWEBENGINE_CHROMIUM_FLAGS";
constexpr const char* EngineArgs = "--webEngineArgs";

// Where the engine's switches start on the command line: the engine takes the first
// --webEngineArgs in any case of its letters.
std::vector<QByteArray>::iterator EngineArgsIn(std::vector<QByteArray>& arguments) {
    return std::find_if(arguments.begin(), arguments.end(), [](const QByteArray& argument) {
        return argument.compare(EngineArgs, Qt::CaseInsensitive) == 0;
    });
}
} // namespace

void EngineArguments::KeepToThePolicy(const QStringList& managed, const QStringList& own,
                                      bool root) {
    const QString keys = managed.join(u", "_s);
    const auto leftOut = [&keys](const QString& what, const QString& why) {
        qCWarning(lcBrowser).noquote()
            << u"the organisation manages %1: %2 is left out (%3)"_s.arg(keys, what, why);
    };
    const auto switchOf = [](const QString& engineSwitch, const QString& from) {
        return u"the engine switch %1 of %2"_s.arg(engineSwitch, from);
    };
    // The user's switches: after --webEngineArgs on the command line, and the engine's
    // variable (which the engine reads alone where it is set).
    QStringList given;
    const auto engineArgs = EngineArgsIn(arguments_);
    if (engineArgs != arguments_.end()) {
        for (auto it = engineArgs + 1; it != arguments_.end(); ++it) {
            const QString engineSwitch = QString::fromLocal8Bit(*it);
            if (UserSwitches::KeptUnderPolicy(engineSwitch, root))
                given << engineSwitch;
            else
                leftOut(switchOf(engineSwitch, u"the command line"_s),
                        UserSwitches::WhyLeftOut(engineSwitch));
        }
        arguments_.erase(engineArgs, arguments_.end());
    }
    if (qEnvironmentVariableIsSet(FlagsVariable)) {
        for (const QString& engineSwitch : UserSwitches::Split(qgetenv(FlagsVariable))) {
            if (UserSwitches::KeptUnderPolicy(engineSwitch, root))
                given << engineSwitch;
            else
                leftOut(switchOf(engineSwitch, QString::fromLatin1(FlagsVariable)),
                        UserSwitches::WhyLeftOut(engineSwitch));
        }
        ProcessEnvironment::Unset(FlagsVariable);
    }
    for (const auto& [variable, touches] : UserSwitches::VariablesLeftOut(root)) {
        if (!qEnvironmentVariableIsSet(variable))
            continue;
        leftOut(u"the variable "_s + QString::fromLatin1(variable), u"it touches "_s + touches);
        ProcessEnvironment::Unset(variable);
    }
    // The user's that are kept, then the program's own, which win over them.
    arguments_.emplace_back(EngineArgs);
    for (const QString& engineSwitch : given + own)
        arguments_.push_back(engineSwitch.toUtf8());
}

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
    if (!settings.managed.isEmpty()) {
        KeepToThePolicy(settings.managed, switches, geteuid() == 0);
    } else if (!switches.isEmpty() && qEnvironmentVariableIsSet(FlagsVariable)) {
        // With the engine's variable set, the engine reads its switches there only.
        ProcessEnvironment::Set(FlagsVariable,
                                qgetenv(FlagsVariable) + ' ' + switches.join(u' ').toUtf8());
    } else if (!switches.isEmpty()) {
        // The engine takes the switches that follow this one.
        if (EngineArgsIn(arguments_) == arguments_.end())
            arguments_.emplace_back(EngineArgs);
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
