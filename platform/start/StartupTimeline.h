// The start-up timeline, for finding where start-up time goes: with CORVELLA_TIMELINE set,
// each step prints one line on standard error, "corvella: timeline <ms> <step>", the
// milliseconds since the process started (the kernel's start time, so the loading of the
// program and its libraries counts). Without it a step costs one test of a flag.
#pragma once

namespace StartupTimeline {
void Mark(const char* step);
} // namespace StartupTimeline
