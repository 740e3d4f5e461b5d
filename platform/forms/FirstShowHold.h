// The main window's first show may wait for the page's first request to leave: the request
// then goes at once, not behind the tray icon and the window's first paint, whose work on
// the window thread would hold up the engine's steps there, and the page arrives no later.
// The application's Run waits (the loop running meanwhile) until Release, or at most the
// time Set gave; then what waits for the first show (the tray icon, which still comes before
// the window) goes ahead. A start in the tray does not wait.
#pragma once

#include <QObject>
#include <functional>

namespace FirstShowHold {
// From now on the first show waits until Release, or `mostMs` after its wait began.
void Set(int mostMs);
void Release();
// Run's part: waits when `showing` and held, then lets through what waits for it. A
// termination request during the wait ends it (the loop is told to quit).
void Pass(bool showing);
// Calls `then` once the hold is passed, in `context`'s thread; after that, queued at once.
void WhenPassed(QObject* context, std::function<void()> then);
} // namespace FirstShowHold
