#include "platform/browser/logic/ZoomMemory.h"

#include "platform/browser/logic/BrowserLog.h"
#include "platform/core/IniScanner.h"
#include "platform/literals/StringLiterals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>
#include <array>

namespace {
// The zoom levels of a desktop browser.
constexpr std::array<double, 17> Levels = {0.25, 1.0 / 3, 0.5,  2.0 / 3, 0.75, 0.8, 0.9, 1.0, 1.1,
                                           1.25, 1.5,     1.75, 2.0,     2.5,  3.0, 4.0, 5.0};
// Factors outside them are not taken from the file.
constexpr double Lowest = Levels.front();
constexpr double Highest = Levels.back();

// The file is an INI file as Qt's settings class writes it: the hosts as keys of [General],
// each byte but letters, digits, "_", "-" and "." as %XX (a host is ASCII here), the zoom as a
// number. It is read here line by line and only numbers are taken: the settings class would
// also decode values written as serialised data ("@Variant(...)"), where a few bytes can ask
// for gigabytes.
QByteArray EscapedKey(const QString& host) {
    return QUrl::toPercentEncoding(host, {}, "~");
}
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
    QFile stored(file_);
    if (!stored.open(QIODevice::ReadOnly))
        return;
    const QByteArray content = stored.readAll();
    IniScanner<QByteArrayView> scanner(content);
    IniScanner<QByteArrayView>::Line line;
    bool general = true; // keys before any section are the settings class's [General] too
    while (scanner.Next(line)) {
        if (line.kind == IniScanner<QByteArrayView>::Line::Section)
            general = line.name == "General";
        if (line.kind != IniScanner<QByteArrayView>::Line::Key || !general)
            continue;
        const QString host = QString::fromLatin1(
            QByteArray::fromPercentEncoding(QByteArray(line.name.data(), line.name.size())));
        bool ok = false;
        const double factor = QByteArray(line.value.data(), line.value.size()).toDouble(&ok);
        if (!host.isEmpty() && ok && factor >= Lowest && factor <= Highest)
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
    QStringList hosts = levels_.keys();
    hosts.sort();
    QByteArray content = "[General]\n";
    for (const QString& host : hosts)
        content += EscapedKey(host) + '=' +
                   QByteArray::number(levels_.value(host), 'g', QLocale::FloatingPointShortest) +
                   '\n';
    QDir().mkpath(QFileInfo(file_).path());
    QSaveFile stored(file_);
    if (!stored.open(QIODevice::WriteOnly) || stored.write(content) != content.size() ||
        !stored.commit())
        qCWarning(lcBrowser).noquote()
            << u"the page zoom could not be kept in %1; it holds for this run"_s.arg(file_);
}
