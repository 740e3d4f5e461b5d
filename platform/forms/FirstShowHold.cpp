/*
 * Delays the first show in a nested event loop that Release, the timer or a quit request ends,
 * then runs the callbacks WhenPassed collected, in order. A Release that comes before Pass is
 * remembered, so there is no wait.
 */
#include "platform/forms/FirstShowHold.h"

#include <QEventLoop>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <utility>

namespace FirstShowHold {
namespace {

int holdMs = 0;
bool released = false;
bool passed = false;
QEventLoop* waiting = nullptr;
QList<std::pair<QPointer<QObject>, std::function<void()>>> afterwards;

} // namespace

void Set(int mostMs) {
    holdMs = mostMs;
}

void Release() {
    released = true;
    if (waiting)
        waiting->quit();
}

void Pass(bool showing) {
    if (passed)
        return;
    if (showing && holdMs > 0 && !released) {
        QEventLoop hold;
        waiting = &hold;
        // Tied to hold, so the timer cannot fire once an early release has ended the loop and
        // destroyed it.
        QTimer::singleShot(holdMs, &hold, &QEventLoop::quit);
        hold.exec();
        waiting = nullptr;
    }
    // Set before the callbacks run: a WhenPassed call made by one of them is then queued, not
    // added to a list that is no longer read.
    passed = true;
    for (auto& [context, then] : std::exchange(afterwards, {}))
        if (context)
            then();
}

void WhenPassed(QObject* context, std::function<void()> then) {
    if (passed)
        QMetaObject::invokeMethod(context, std::move(then), Qt::QueuedConnection);
    else
        afterwards.append({QPointer<QObject>(context), std::move(then)});
}

} // namespace FirstShowHold
