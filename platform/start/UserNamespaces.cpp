#include "platform/start/UserNamespaces.h"

#include <cerrno>

namespace UserNamespaces {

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
