/*
 * Works out from two kernel texts whether memory is short. Read fetches a text, Field finds one
 * number in it, StalledShare and AvailableFraction check its range, and Short joins the two
 * results. The parsing takes bytes, not paths, so it does not depend on where they came from. A
 * number that is missing, malformed or out of range becomes nullopt, which Short takes as no sign
 * of shortage.
 */
#include "platform/browser/logic/MemoryPressure.h"

#include "platform/browser/logic/BrowserLog.h"

#include <QFile>
#include <QList>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace MemoryPressure {

namespace {

std::optional<double> Number(const QByteArray& word) {
    bool ok = false;
    const double value = word.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

// The number of the line that starts with `line` ("some", "MemTotal:"): the word after `key`
// ("avg10="), or with no key the first word after the line's name.
std::optional<double> Field(const QByteArray& text, QByteArrayView line, QByteArrayView key) {
    for (const QByteArray& row : text.split('\n')) {
        const QList<QByteArray> words = row.simplified().split(' ');
        // The first word must match whole, so "some" does not pick up the "full" line. In "some
        // avg10=12.50 avg60=3.00" the key "avg10=" gives 12.5.
        if (words.size() < 2 || words.first() != line)
            continue;
        if (key.isEmpty())
            return Number(words[1]);
        for (const QByteArray& word : words)
            if (word.startsWith(key))
                return Number(word.mid(key.size()));
        // The first line of that name decides; later ones are not searched.
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<double> StalledShare(const QByteArray& pressure) {
    const auto share = Field(pressure, "some", "avg10=");
    return share && *share >= 0 && *share <= 100 ? share : std::nullopt;
}

std::optional<double> AvailableFraction(const QByteArray& meminfo) {
    const auto total = Field(meminfo, "MemTotal:", {});
    const auto available = Field(meminfo, "MemAvailable:", {});
    if (!total || !available || *total <= 0 || *available < 0)
        return std::nullopt;
    // Both numbers carry the same unit, which cancels out; the cap keeps the result a fraction if
    // more is reported available than there is.
    return std::min(1.0, *available / *total);
}

bool Short(const QByteArray& pressure, const QByteArray& meminfo) {
    const auto stalled = StalledShare(pressure);
    const auto available = AvailableFraction(meminfo);
    // A share of exactly 10 counts as short, a fraction of exactly 0.05 does not. With 400000 of
    // 16000000 kB available the fraction is 0.025: short, even if no task stalled. With neither
    // value the answer is false.
    return (stalled && *stalled >= StallShare) || (available && *available < AvailableShare);
}

QByteArray Read(const QString& path, qint64 limit) {
    // Without blocking: opening a FIFO for reading otherwise waits for a writer, and reading
    // it for the writer's next bytes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray text;
    struct stat info {};
    // Asks about the opened descriptor, not the path, so the answer holds for the very file that
    // is read.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        // Sized by the limit and not by st_size, which is 0 for files under /proc.
        text.resize(limit);
        qint64 got = 0;
        while (got < limit) {
            const ssize_t n = ::read(fd, text.data() + got, static_cast<size_t>(limit - got));
            if (n < 0 && errno == EINTR)
                continue;
            // Ends at the end of the file or at an error; what was read before an error is still
            // returned.
            if (n <= 0)
                break;
            got += n;
        }
        text.truncate(got);
    } else {
        static std::atomic<bool> said{false};
        // The flag is shared by all calls and threads, so a second path of this kind is not
        // logged. A failed fstat ends up here too.
        if (!said.exchange(true))
            qCWarning(lcBrowser).noquote()
                << QStringLiteral(
                       "%1 is not a regular file: the memory pressure is not read from it")
                       .arg(path);
    }
    ::close(fd);
    return text;
}

} // namespace MemoryPressure
