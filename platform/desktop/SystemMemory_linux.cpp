#include "platform/desktop/SystemMemory.h"

#include "platform/desktop/DesktopLog.h"

#include <QFile>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The kernel's files are small; a file named for a test is read this far at most.
constexpr qint64 ReadLimit = 64 * 1024;

// At most ReadLimit bytes of the regular file at `path` (a file the kernel makes as it is read
// says its size is 0, so it is read to its end), without waiting: a path that names something
// else (a FIFO, a device) is opened without blocking and left unread, said once in the log.
QByteArray ReadRegular(const QByteArray& path) {
    // Without O_NONBLOCK, opening a FIFO for reading waits for a writer, and reading it waits
    // for the writer's next bytes: on the window's thread.
    const int fd = open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QByteArray();
    QByteArray text;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        text.resize(ReadLimit);
        qint64 got = 0;
        while (got < ReadLimit) {
            const ssize_t n = read(fd, text.data() + got, static_cast<size_t>(ReadLimit - got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += n;
        }
        text.truncate(got);
    } else {
        static std::atomic<bool> said{false};
        if (!said.exchange(true))
            qCWarning(lcDesktop).noquote()
                << QStringLiteral(
                       "%1 is not a regular file: the memory pressure is not read from it")
                       .arg(QFile::decodeName(path));
    }
    close(fd);
    return text;
}

} // namespace

namespace SystemMemory {

QByteArray Pressure() {
    const QString file = qEnvironmentVariable("CORVELLA_MEMORY_PRESSURE");
    return ReadRegular(file.isEmpty() ? QByteArrayLiteral("/proc/pressure/memory")
                                      : QFile::encodeName(file));
}

QByteArray Counts() {
    return ReadRegular(QByteArrayLiteral("/proc/meminfo"));
}

} // namespace SystemMemory
