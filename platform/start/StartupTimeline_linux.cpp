#include "platform/start/StartupTimeline.h"

#include "platform/start/StartLog.h"

#include <QByteArray>
#include <QFile>
#include <ctime>
#include <unistd.h>

namespace {

// Milliseconds since boot when this process started, from /proc (clock ticks, 10 ms apart
// on most systems); -1 when it cannot be read.
double ProcessStartMs() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // The command name, field 2, is in parentheses and may hold spaces: count after it.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // Field 22, start time; fields[0] is field 3.
    if (fields.size() < 20)
        return -1;
    return fields[19].toDouble() * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double BootClockMs() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

} // namespace

namespace StartupTimeline {

void Mark(const char* step) {
    static const bool on = qEnvironmentVariableIsSet("CORVELLA_TIMELINE");
    if (!on)
        return;
    static const double start = ProcessStartMs();
    qCInfo(lcStart, "timeline %.0f %s", start < 0 ? 0.0 : BootClockMs() - start, step);
}

} // namespace StartupTimeline
