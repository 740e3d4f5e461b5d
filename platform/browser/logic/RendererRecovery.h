// When to load a page again after its renderer process ended abnormally (crashed, killed, out
// of memory): at once, unless it has ended abnormally MaxRetries times in a row already, each
// within Window of the one before; then it is given up until the user tries again.
#pragma once

#include <QtGlobal>

class RendererRecovery {
  public:
    static constexpr int MaxRetries = 3;
    static constexpr qint64 WindowMs = 30000;

    enum class Action { Reload, GiveUp };

    // The renderer ended abnormally at `nowMs` (a monotonic clock).
    Action Ended(qint64 nowMs);
    // The user asked to try again: the count starts afresh.
    void Reset() { streak_ = 0; }
    int Streak() const { return streak_; }

  private:
    int streak_ = 0;
    qint64 last_ = 0;
};
