/*
 * Polls a condition every 100 ms while events run, testing it before the deadline, so even 0 ms
 * gives one try.
 */
#include "support/Waiting.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTest>

bool WaitUntil(const std::function<bool()>& condition, int ms) {
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(100);
    }
    return true;
}

qint64 TestClock() {
    // Started by the first call, which returns about 0.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}
