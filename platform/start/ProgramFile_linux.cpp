#include "platform/start/ProgramFile.h"

#include <QByteArray>
#include <QFile>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <link.h>
#include <unistd.h>

namespace ProgramFile {

namespace {

// The kernel's link to the executable the system started, as Qt reads it for
// applicationFilePath().
QString StartedExecutable() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof path)
        return QString();
    return QString::fromLocal8Bit(path, length);
}

// The file the kernel mapped at `address`, as /proc/self/maps names it; empty for an
// anonymous mapping or a file since deleted.
QString FileMappedAt(std::uintptr_t address) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return QString();
    // Read whole: the file is made as it is read, and lines come one page at a time.
    const QByteArray text = maps.readAll();
    for (const QByteArray& line : text.split('\n')) {
        unsigned long start = 0;
        unsigned long end = 0;
        int pathAt = 0;
        if (std::sscanf(line.constData(), "%lx-%lx %*s %*s %*s %*s %n", &start, &end, &pathAt) <
                2 ||
            pathAt <= 0 || address < start || address >= end)
            continue;
        const QByteArray path = line.mid(pathAt);
        if (!path.startsWith('/') || path.endsWith(" (deleted)"))
            return QString();
        return QFile::decodeName(path);
    }
    return QString();
}

// The main program's headers: the first object the dynamic loader lists is the program.
int FirstObject(dl_phdr_info* info, size_t, void* headers) {
    *static_cast<std::uintptr_t*>(headers) = reinterpret_cast<std::uintptr_t>(info->dlpi_phdr);
    return 1;
}

} // namespace

QString Executable() {
    // The file that holds the main program's code, named by the kernel. When the system
    // started the program itself, that is /proc/self/exe; when it started a loader that runs
    // it, the program's file, not the loader's. What the loader was given on its command line
    // is not asked: the kernel's name is the file actually mapped.
    static const QString executable = [] {
        std::uintptr_t headers = 0;
        dl_iterate_phdr(FirstObject, &headers);
        const QString mapped = headers ? FileMappedAt(headers) : QString();
        return mapped.isEmpty() ? StartedExecutable() : mapped;
    }();
    return executable;
}

bool ThroughLoader() {
    // Told once, as Executable() is: a file replaced while the program runs (an upgrade) must
    // not make it look like a loader later.
    static const bool through = [] {
        const QString started = StartedExecutable();
        return !started.isEmpty() && started != Executable();
    }();
    return through;
}

} // namespace ProgramFile
