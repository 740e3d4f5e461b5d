// A screen reader on a session bus of the test's own: where a test reads what the program
// tells assistive technology.
#pragma once

#include "support/AccessibleTree.h"
#include "support/SessionBus.h"

class ProgramRun;

struct ScreenReader {
    // On the desktop of `display`, whose accessibility bus the session bus starts.
    explicit ScreenReader(const QString& display);
    // True when the buses are there and a reader is said to run; `run` then starts on them.
    bool Ready(ProgramRun& run);

    SessionBus bus;
    AccessibleTree tree;
};
