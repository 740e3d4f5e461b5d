#include "platform/browser/ZoomMemory.h"

#include "platform/browser/BrowserLog.h"

#include <QSettings>
#include <QUrl>
#include <array>

namespace {
// The zoom levels of a desktop browser.
constexpr std::array<double, 17> Levels = {0.25, 1.0 / 3, 0.5,  2.0 / 3, 0.75, 0.8, 0.9, 1.0, 1.1,
                                           1.25, 1.5,     1.75, 2.0,     2.5,  3.0, 4.0, 5.0};
// Factors outside them are not taken from the file.
constexpr double Lowest = Levels.front();
constexpr double Highest = Levels.back();
} // namespace

double ZoomMemory::Step(double factor, bool in) {
    if (in) {
        for (double level : Levels)
            if (level > factor + 0.001)
                return level;
        return Levels.back();
    }
    for (auto it = Levels.rbegin(); it != Levels.rend(); ++it)
        if (*it < factor - 0.001)
            return *it;
    return Levels.front();
}

ZoomMemory::ZoomMemory(const QString& file, double start) : file_(file), start_(start) {
    if (file_.isEmpty())
        return;
    const QSettings stored(file_, QSettings::IniFormat);
    for (const QString& host : stored.childKeys()) {
        bool ok = false;
        const double factor = stored.value(host).toDouble(&ok);
        if (ok && factor >= Lowest && factor <= Highest)
            levels_.insert(host, factor);
    }
}

QString ZoomMemory::HostOf(const QUrl& url) {
    if (url.scheme() != u"http" && url.scheme() != u"https")
        return {};
    QString host = url.host(QUrl::FullyEncoded).toLower();
    while (host.endsWith(u'.'))
        host.chop(1);
    return host;
}

double ZoomMemory::For(const QUrl& url) const {
    return levels_.value(HostOf(url), start_);
}

void ZoomMemory::Remember(const QUrl& url, double factor) {
    const QString host = HostOf(url);
    if (host.isEmpty() || levels_.value(host, -1) == factor)
        return;
    levels_.insert(host, factor);
    Save();
}

void ZoomMemory::Forget(const QUrl& url) {
    if (levels_.remove(HostOf(url)))
        Save();
}

void ZoomMemory::Save() const {
    if (file_.isEmpty())
        return;
    QSettings stored(file_, QSettings::IniFormat);
    stored.clear();
    for (auto it = levels_.cbegin(); it != levels_.cend(); ++it)
        stored.setValue(it.key(), it.value());
    stored.sync();
    if (stored.status() != QSettings::NoError)
        qCWarning(lcBrowser).noquote()
            << u"the page zoom could not be kept in %1; it holds for this run"_qs.arg(file_);
}
