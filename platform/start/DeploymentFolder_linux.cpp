#include "platform/start/DeploymentFolder.h"
#include "platform/start/StringLiterals.h"

#include <QFile>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DeploymentFolder {

QString StartedPath() {
    // The file name the kernel was asked to run (execve's first argument), not argv[0],
    // which whoever starts the program may set to anything.
    const auto* path = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    return path ? QFile::decodeName(path) : QString();
}

bool LeadsToThisProgram(const QString& path) {
    struct stat started {};
    struct stat running {};
    return stat(QFile::encodeName(path).constData(), &started) == 0 &&
           stat("/proc/self/exe", &running) == 0 && started.st_dev == running.st_dev &&
           started.st_ino == running.st_ino;
}

QString OthersCanChange(const QString& folder) {
    struct stat info {};
    if (stat(QFile::encodeName(folder).constData(), &info) != 0)
        return u"it cannot be read"_s;
    if (info.st_uid != geteuid() && info.st_uid != 0)
        return u"it belongs to another user"_s;
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return u"others may write to it (chmod go-w)"_s;
    return QString();
}

Changeable ChangeableAbove(const QString& folder, bool stickyKeeps) {
    QString path = folder;
    while (path != u"/") {
        const qsizetype slash = path.lastIndexOf(u'/');
        if (slash < 0)
            return {path, u"it is not an absolute path"_s};
        path = slash == 0 ? u"/"_s : path.left(slash);
        struct stat info {};
        if (stat(QFile::encodeName(path).constData(), &info) != 0)
            return {path, u"it cannot be read"_s};
        if (info.st_uid != geteuid() && info.st_uid != 0)
            return {path, u"it belongs to another user"_s};
        if (!(info.st_mode & (S_IWGRP | S_IWOTH)) || (stickyKeeps && (info.st_mode & S_ISVTX)))
            continue;
        return {path, info.st_mode & S_IWOTH ? u"every user may write to it"_s
                                             : u"its group may write to it"_s};
    }
    return {};
}

} // namespace DeploymentFolder
