// What the system says of its memory, in the kernel's own words, for the browser's rule on a
// machine short of memory (MemoryPressure): the pressure stall information and the memory
// counts. Each is read afresh at each call; empty where the system says nothing of it (a
// kernel without pressure information, a file that cannot be read). Each platform's file.
#pragma once

#include <QByteArray>

namespace SystemMemory {

// The memory's pressure stall information ("some avg10=… …"): /proc/pressure/memory, or the
// file CORVELLA_MEMORY_PRESSURE names (the same format), for tests and benchmarks.
QByteArray Pressure();
// The memory counts ("MemTotal: …", "MemAvailable: …"): /proc/meminfo.
QByteArray Counts();

} // namespace SystemMemory
