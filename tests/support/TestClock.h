// The test's own clock, for the times a test reports.
#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

// Milliseconds since the test first asked.
inline qint64 TestClock() {
    static const QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}
