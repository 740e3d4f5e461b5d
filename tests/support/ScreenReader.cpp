/*
 * Starts a session bus and points a run at it; Ready must come before the run's Start, which reads
 * the environment.
 */
#include "support/ScreenReader.h"

#include "platform/literals/StringLiterals.h"
#include "support/ProgramRun.h"

ScreenReader::ScreenReader(const QString& display)
    : bus({{u"DISPLAY"_s, display}}), tree(bus.Address()) {}

bool ScreenReader::Ready(ProgramRun& run) {
    if (!bus.Ready() || !tree.Enable())
        return false;
    run.SetEnvironment(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.Address());
    return true;
}
