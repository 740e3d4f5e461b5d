// The program's command line with the engine's switches the deployment's settings ask for
// (its own proxy, "proxy", or the desktop's SOCKS proxy, which the engine would not read as
// one; the hosts of the domain sign-in, "negotiate") added after the user's, for the application
// object: the engine reads its switches from there when it starts, and nothing the program starts
// inherits them. Where the user set the engine's variable of switches (QTWEBENGINE_CHROMIUM_FLAGS),
// the engine reads that alone, so they are added there (an existing variable, so the value is
// replaced in place; see EngineEnvironment).
// While the organisation manages any key, the engine's switches are the user's that
// UserSwitches keeps and the program's own, all on the command line: the engine's variable of
// switches, its variable of remote debugging and (but for root) its variable that turns the
// sandbox off are taken out of the environment, and each switch left out is logged.
#pragma once

#include "platform/network/ProxySetting.h"
#include "settings/ProgramSettings.h"

#include <QByteArray>
#include <QStringList>
#include <algorithm>
#include <vector>

class EngineArguments {
  public:
    EngineArguments(int argc, char** argv, const ProgramSettings& settings);

    // For the application object; they stay valid as long as this object.
    int& Count() { return count_; }
    char** Values() { return values_.data(); }
    // The deployment's own proxy as read (the desktop's when it sets none or a wrong one).
    const ProxySetting& Proxy() const { return proxy_; }
    // Whether the pages follow the desktop's colour preference ("colors" absent or desktop).
    static bool DesktopColors(const ProgramSettings& settings);

  private:
    // The user's switches as the organisation's policy (managing `managed`) keeps them, then
    // `own`; for a start as `root` or not.
    void KeepToThePolicy(const QStringList& managed, const QStringList& own, bool root);

    std::vector<QByteArray> arguments_;
    std::vector<char*> values_;
    int count_ = 0;
    ProxySetting proxy_;
};
