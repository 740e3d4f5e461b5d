// Before the window: whether the engine's sandbox can start for this user. Where the kernel
// refuses the user namespaces it needs, the page would stay blank; instead one error box names
// the cause and what an administrator can do (the box is on standard error too), and the
// program ends with exit code 1.
#pragma once

#include "platform/start/UserNamespaces.h"

#include <QString>

namespace SandboxCheck {

// The box's text for a refusal: the cause and the administrator's remedy, in the user's
// language. `program` is the executable's path (an AppArmor profile names it); `profile`
// whether the package's AppArmor profile is installed.
QString Message(UserNamespaces::Cause cause, const UserNamespaces::KernelSettings& settings,
                int error, const QString& program, bool profile);

// True when the engine's sandbox can start or is off for this run (`argc`/`argv` are the
// engine's arguments); otherwise shows the box under `caption` and returns false.
bool EngineSandboxStarts(int argc, char** argv, const QString& caption);

} // namespace SandboxCheck
