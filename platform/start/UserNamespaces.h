// Whether the engine's sandbox can start for this user. The engine puts its renderers in a
// namespace sandbox (a new user namespace with new PID and network namespaces), and has no
// setuid sandbox to fall back on: where the kernel refuses a user namespace to this process the
// renderers cannot start and the page stays blank. The check asks the kernel itself (a child
// made in new namespaces, which sets its user and group maps as the engine's does, and ends at
// once), and only when it is refused reads the kernel's settings to name the cause.
#pragma once

#include <QByteArrayList>
#include <QString>
#include <optional>

namespace UserNamespaces {

// Why the kernel refuses.
enum class Cause {
    // Debian's own switch, kernel.unprivileged_userns_clone, is 0.
    DebianSwitch,
    // user.max_user_namespaces is 0.
    NoneAllowed,
    // user.max_user_namespaces is reached (the kernel said so).
    LimitReached,
    // kernel.apparmor_restrict_unprivileged_userns is 1 and no AppArmor profile allows this
    // program user namespaces.
    AppArmor,
    // Nothing of the above: a container's or the system's own rule.
    System,
};

// The kernel's settings, as read from /proc/sys; nothing where the file is not there.
struct KernelSettings {
    std::optional<long> unprivilegedClone;  // kernel.unprivileged_userns_clone
    std::optional<long> maxUserNamespaces;  // user.max_user_namespaces
    std::optional<long> apparmorRestricted; // kernel.apparmor_restrict_unprivileged_userns
};

// The cause of a refusal: `error` is the errno the kernel answered with.
Cause CauseOf(int error, const KernelSettings& settings);

// Each platform's file: asks the kernel. Nothing when a user namespace can be made (and its
// maps set), else the errno of the step that was refused.
std::optional<int> Refusal();
// Each platform's file: the kernel's settings.
KernelSettings ReadKernelSettings();

} // namespace UserNamespaces
