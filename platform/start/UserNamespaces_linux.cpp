#include "platform/start/UserNamespaces.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/syscall.h>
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

// In the child: writes `text` to `path`; the errno when refused, else 0. Only system calls
// here: the child is a copy of a process that may have threads.
int WriteAll(const char* path, const char* text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const auto length = static_cast<ssize_t>(std::strlen(text));
    const int error = ::write(fd, text, static_cast<size_t>(length)) == length ? 0 : errno;
    ::close(fd);
    return error;
}

} // namespace

namespace UserNamespaces {

std::optional<int> Refusal() {
    // The child's maps, written before it is made: it only makes system calls.
    char uidMap[32];
    char gidMap[32];
    std::snprintf(uidMap, sizeof uidMap, "0 %u 1\n", static_cast<unsigned>(::geteuid()));
    std::snprintf(gidMap, sizeof gidMap, "0 %u 1\n", static_cast<unsigned>(::getegid()));
    // As the engine makes its sandbox: clone, not unshare, so that a refusal is the parent's
    // own answer; no handlers of fork run for a child that only sets its maps and ends.
    const long pid = ::syscall(SYS_clone, CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNET | SIGCHLD,
                               nullptr, nullptr, nullptr, nullptr);
    if (pid < 0)
        return errno;
    if (pid == 0) {
        // Where AppArmor restricts user namespaces without refusing them, the namespace comes
        // without capabilities, and setting its maps is what is refused.
        int error = WriteAll("/proc/self/setgroups", "deny");
        if (error == 0 || error == ENOENT)
            error = WriteAll("/proc/self/uid_map", uidMap);
        if (error == 0)
            error = WriteAll("/proc/self/gid_map", gidMap);
        ::_exit(error & 0xff);
    }
    int status = 0;
    while (::waitpid(static_cast<pid_t>(pid), &status, 0) < 0)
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

QString ProcessExecutable() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

} // namespace UserNamespaces
