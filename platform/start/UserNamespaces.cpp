#include "platform/start/UserNamespaces.h"

#include <cerrno>

namespace UserNamespaces {

bool SandboxOff(const QByteArrayList& arguments, bool disableVariableSet,
                const std::optional<QByteArray>& flagsVariable) {
    if (disableVariableSet)
        return true;
    // The engine reads its variable of switches instead of the command line where it is set.
    const QByteArrayList switches =
        flagsVariable ? flagsVariable->split(' ') : arguments.mid(arguments.isEmpty() ? 0 : 1);
    return switches.contains(QByteArrayLiteral("--no-sandbox"));
}

Cause CauseOf(int error, const KernelSettings& settings) {
    if (settings.unprivilegedClone == 0)
        return Cause::DebianSwitch;
    if (settings.maxUserNamespaces == 0)
        return Cause::NoneAllowed;
    // The kernel's answer when the count of user namespaces is at the limit.
    if (error == ENOSPC)
        return Cause::LimitReached;
    if (settings.apparmorRestricted.value_or(0) != 0)
        return Cause::AppArmor;
    return Cause::System;
}

} // namespace UserNamespaces
