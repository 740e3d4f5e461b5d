#include "platform/desktop/SystemMemory.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The whole of a file the kernel makes as it is read (its size says 0), read to its end.
QByteArray ReadAll(const QByteArray& path) {
    const int fd = open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    QByteArray text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0)
            text.append(buffer, got);
        else if (got == 0 || errno != EINTR)
            break;
    }
    close(fd);
    return text;
}

} // namespace

namespace SystemMemory {

QByteArray Pressure() {
    const QString file = qEnvironmentVariable("CORVELLA_MEMORY_PRESSURE");
    return ReadAll(file.isEmpty() ? QByteArrayLiteral("/proc/pressure/memory")
                                  : QFile::encodeName(file));
}

QByteArray Counts() {
    return ReadAll(QByteArrayLiteral("/proc/meminfo"));
}

} // namespace SystemMemory
