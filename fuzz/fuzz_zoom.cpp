// The file of the zoom each host's pages were last shown at (zoom.ini in the browser storage,
// which anything on the machine may have written): whatever it holds, reading it takes little
// memory, a zoom read from it is one the program offers, and a zoom the user then chooses is
// kept without changing any other host's.
#include "platform/browser/logic/ZoomMemory.h"
#include "platform/literals/StringLiterals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdlib>

namespace {

QUrl HostPage(const QString& host) {
    return QUrl(u"http://"_s + host + u"/"_s);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    static int round = 0;
    // A new name each round: the settings class keeps files it has read.
    const QString file = folder.filePath(u"zoom-%1.ini"_s.arg(++round));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly))
            abort();
        out.write(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    }
    // Every name before an "=", whatever the reader makes of it.
    QStringList hosts;
    for (const QByteArray& line :
         QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split('\n'))
        if (const qsizetype equals = line.indexOf('='); equals > 0)
            hosts << QString::fromLatin1(line.first(equals).trimmed()).toLower();
    QList<double> before;
    {
        const ZoomMemory memory(file, 1.0);
        for (const QString& host : hosts) {
            const double factor = memory.For(HostPage(host));
            if (factor < 0.25 || factor > 5.0)
                abort();
            before << factor;
        }
        ZoomMemory chosen(file, 1.0);
        chosen.Remember(HostPage(u"chosen.example"_s), 1.25);
    }
    const ZoomMemory again(file, 1.0);
    if (again.For(HostPage(u"chosen.example"_s)) != 1.25)
        abort();
    for (qsizetype i = 0; i < hosts.size(); ++i)
        if (ZoomMemory::HostOf(HostPage(hosts[i])) != u"chosen.example" &&
            again.For(HostPage(hosts[i])) != before[i])
            abort();
    QFile::remove(file);
    return 0;
}
