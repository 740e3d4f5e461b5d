// Before the window: whether the engine's sandbox can start for this user. Where the kernel
// refuses the user namespaces it needs, the page would stay blank; instead one error box names
// the cause and what an administrator can do (the box is on standard error too), and the
// program ends with exit code 1.
#pragma once

#include "platform/start/UserNamespaces.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <optional>

namespace SandboxCheck {

// Whether the engine's sandbox is off for this run anyway (here, not with the namespaces'
// probe in platform/start/, so that the executable holds no word of switching it off):
// QTWEBENGINE_DISABLE_SANDBOX set, or
// "--no-sandbox" among the engine's switches (the program's arguments, or the engine's
// variable of switches where it is set, which the engine then reads instead).
bool SandboxOff(const QByteArrayList& arguments, bool disableVariableSet,
                const std::optional<QByteArray>& flagsVariable);

// The box's text for a refusal: the cause and the administrator's remedy, in the user's
// language. `program` is the path an AppArmor profile must name: the file a start runs, which
// the kernel attaches a profile by (where a launcher starts a folder's own dynamic loader, the
// launcher: the loader and what it runs keep the profile the launcher was given); `profile`
// whether the package's AppArmor profile is installed.
QString Message(UserNamespaces::Cause cause, const UserNamespaces::KernelSettings& settings,
                int error, const QString& program, bool profile);

// True when the engine's sandbox can start or is off for this run (`argc`/`argv` are the
// engine's arguments); otherwise shows the box under `caption` and returns false.
bool EngineSandboxStarts(int argc, char** argv, const QString& caption);

} // namespace SandboxCheck
