/*
 * Shares one lazily created stream per output; Fail flushes its message before returning.
 */
#include "tools/ToolOutput.h"

QTextStream& Out() {
    static QTextStream s(stdout);
    return s;
}

QTextStream& Err() {
    static QTextStream s(stderr);
    return s;
}

int Fail(ExitCode code, const QString& message) {
    Err() << "corvella-ini: " << message << Qt::endl;
    return code;
}
