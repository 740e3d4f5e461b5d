/*
 * Polls the thread's event loop inside the destructor until the minimum time and a quiet spell
 * have both passed, or the cap is reached.
 */
#include "platform/browser/services/ProfileTeardown.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

namespace {

constexpr int ProfileTeardownMs = 300;
constexpr int TeardownQuietMs = 100;
constexpr int TeardownMostMs = 3000;

} // namespace

ProfileTeardown::~ProfileTeardown() {
    QAbstractEventDispatcher* dispatcher = QCoreApplication::eventDispatcher();
    if (!dispatcher)
        return;
    QElapsedTimer elapsed, quiet;
    elapsed.start();
    quiet.start();
    while (elapsed.elapsed() < TeardownMostMs) {
        // Handled events restart the quiet time: with the last at 250 ms, the loop ends at about
        // 350 ms, not 300.
        if (dispatcher->processEvents(QEventLoop::AllEvents))
            quiet.restart();
        else if (elapsed.elapsed() >= ProfileTeardownMs && quiet.elapsed() >= TeardownQuietMs)
            break;
        else
            QThread::msleep(2);
    }
}
