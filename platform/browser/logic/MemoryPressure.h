// Whether the machine is short of memory, as the kernel says it: the pressure stall
// information (/proc/pressure/memory, "some avg10=…": the share of the last ten seconds in
// which some task waited for memory) and the memory available (/proc/meminfo, MemAvailable
// against MemTotal). Short when tasks waited for memory 10 % of the time or more, or when less
// than 5 % of the memory is available. Either text may be missing (a kernel without pressure
// information, a file that could not be read): the other decides alone.
#pragma once

#include <QByteArray>
#include <optional>

namespace MemoryPressure {

inline constexpr double StallShare = 10.0; // percent of the last ten seconds
inline constexpr double AvailableShare = 0.05;

// "some avg10" of a pressure file, in percent; nothing when the text has none.
std::optional<double> StalledShare(const QByteArray& pressure);
// MemAvailable / MemTotal of a meminfo text; nothing when the text lacks either.
std::optional<double> AvailableFraction(const QByteArray& meminfo);
bool Short(const QByteArray& pressure, const QByteArray& meminfo);

} // namespace MemoryPressure
