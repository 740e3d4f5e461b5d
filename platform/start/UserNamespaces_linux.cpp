#include "platform/start/UserNamespaces.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::optional<long> ReadNumber(const char* path) {
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    const long value = file.readAll().trimmed().toLong(&ok);
    return ok ? std::optional<long>(value) : std::nullopt;
}

// In the child: writes `text` to `path`; the errno when refused, else 0.
int WriteAll(const char* path, const char* text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const auto length = static_cast<ssize_t>(std::strlen(text));
    const int error = ::write(fd, text, static_cast<size_t>(length)) == length ? 0 : errno;
    ::close(fd);
    return error;
}

struct Maps {
    char uid[32];
    char gid[32];
};

// The child, in its new namespaces: sets its maps as the engine's sandbox does. Where AppArmor
// restricts user namespaces without refusing them, the namespace comes without capabilities,
// and setting its maps is what is refused. It ends with the errno of the refused step.
int Child(void* argument) {
    const auto* maps = static_cast<const Maps*>(argument);
    int error = WriteAll("/proc/self/setgroups", "deny");
    if (error == 0 || error == ENOENT)
        error = WriteAll("/proc/self/uid_map", maps->uid);
    if (error == 0)
        error = WriteAll("/proc/self/gid_map", maps->gid);
    ::_exit(error & 0xff);
}

} // namespace

namespace UserNamespaces {

std::optional<int> Refusal() {
    Maps maps{};
    std::snprintf(maps.uid, sizeof maps.uid, "0 %u 1\n", static_cast<unsigned>(::geteuid()));
    std::snprintf(maps.gid, sizeof maps.gid, "0 %u 1\n", static_cast<unsigned>(::getegid()));
    // The namespaces the engine's sandbox makes. The child shares this process's memory and
    // this one waits until it ends (as posix_spawn does): a copy of the program's memory would
    // cost milliseconds, the namespaces about half of one. It makes system calls only, and
    // sends no signal as it ends (none of the program's handlers hears of it).
    constexpr std::size_t StackSize = 64 * 1024;
    const auto stack = std::make_unique<char[]>(StackSize);
    const int pid =
        ::clone(Child, stack.get() + StackSize,
                CLONE_VM | CLONE_VFORK | CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNET, &maps);
    if (pid < 0)
        return errno;
    int status = 0;
    while (::waitpid(pid, &status, __WALL) < 0)
        if (errno != EINTR)
            return std::nullopt; // the child is not ours to wait for: nothing known
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return std::nullopt;
    return WIFEXITED(status) ? WEXITSTATUS(status) : EPERM;
}

KernelSettings ReadKernelSettings() {
    return {ReadNumber("/proc/sys/kernel/unprivileged_userns_clone"),
            ReadNumber("/proc/sys/user/max_user_namespaces"),
            ReadNumber("/proc/sys/kernel/apparmor_restrict_unprivileged_userns")};
}

} // namespace UserNamespaces
