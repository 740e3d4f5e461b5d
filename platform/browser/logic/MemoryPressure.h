// Whether the machine is short of memory, as the kernel says it: the pressure stall
// information (/proc/pressure/memory, "some avg10=…": the share of the last ten seconds in
// which some task waited for memory) and the memory available (/proc/meminfo, MemAvailable
// against MemTotal). Short when tasks waited for memory 10 % of the time or more, or when less
// than 5 % of the memory is available. Either text may be missing (a kernel without pressure
// information, a file that could not be read): the other decides alone.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace MemoryPressure {

inline constexpr double StallShare = 10.0; // percent of the last ten seconds
inline constexpr double AvailableShare = 0.05;

// "some avg10" of a pressure file, in percent; nothing when the text has none.
std::optional<double> StalledShare(const QByteArray& pressure);
// MemAvailable / MemTotal of a meminfo text; nothing when the text lacks either.
std::optional<double> AvailableFraction(const QByteArray& meminfo);
bool Short(const QByteArray& pressure, const QByteArray& meminfo);

// At most the first `limit` bytes of the regular file at `path` (the kernel's files are
// regular), read without waiting: a path that names something else (a FIFO, a device) is
// opened without blocking and left unread, said once in the log. Empty when it cannot be read.
inline constexpr qint64 ReadLimit = 64 * 1024;
QByteArray Read(const QString& path, qint64 limit = ReadLimit);

} // namespace MemoryPressure
