#include "platform/literals/StringLiterals.h"
#include "platform/start/DeploymentFolder.h"

#include "platform/literals/StringLiterals.h"
#include "platform/start/ProgramFile.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QFile>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DeploymentFolder {

namespace {

// What the dynamic loader was asked to run when the system started it rather than the
// program: its command line as the system got it (/proc/self/cmdline, what execve was given,
// as AT_EXECFN is), "LOADER [OPTION...] PROGRAM ...". The launcher of a folder that carries its
// own libraries names the path it was started by with --argv0; without that, the program's
// path as the loader was given it.
QString PathGivenToLoader() {
    QFile file(QStringLiteral("/proc/self/cmdline"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArrayList words = file.readAll().split('\0');
    // The loader's options that take a value (glibc's ld.so).
    static const QByteArrayList withValue = {
        "--library-path",         "--preload",          "--audit", "--inhibit-rpath", "--argv0",
        "--glibc-hwcaps-prepend", "--glibc-hwcaps-mask"};
    QByteArray argv0;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QByteArray& word = words[i];
        if (!word.startsWith("--"))
            return QFile::decodeName(argv0.isEmpty() ? word : argv0);
        if (!withValue.contains(word))
            continue;
        if (++i >= words.size())
            break;
        if (word == "--argv0")
            argv0 = words[i];
    }
    return QString();
}

} // namespace

QString StartedPath() {
    if (ProgramFile::ThroughLoader())
        return PathGivenToLoader();
    // The file name the kernel was asked to run (execve's first argument), not argv[0],
    // which whoever starts the program may set to anything.
    const auto* path = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    return path ? QFile::decodeName(path) : QString();
}

bool LeadsToThisProgram(const QString& path) {
    // Started through a loader, the file a start runs is the launcher (ProgramFile::Starter).
    const QByteArray starter = ProgramFile::ThroughLoader()
                                   ? QFile::encodeName(ProgramFile::Starter())
                                   : QByteArray("/proc/self/exe");
    struct stat started {};
    struct stat running {};
    return !starter.isEmpty() && stat(QFile::encodeName(path).constData(), &started) == 0 &&
           stat(starter.constData(), &running) == 0 && started.st_dev == running.st_dev &&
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
