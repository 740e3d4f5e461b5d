#include "platform/browser/logic/SleepRules.h"

#include <algorithm>
#include <cmath>

namespace SleepRules {

Timing For(double minutes, double releaseMinutes) {
    Timing timing;
    timing.sleepAfter = std::max<qint64>(0, std::llround(minutes * 60 * 1000));
    if (timing.sleepAfter == 0)
        return timing;
    timing.releaseAfter = std::max<qint64>(0, std::llround(releaseMinutes * 60 * 1000));
    timing.wakePeriod = std::min<qint64>(60 * 1000, timing.sleepAfter);
    // Long enough for the page's timers that came due and a request or two; a sixth of the
    // period, so a waking page runs at most a sixth of the time.
    timing.wakeFor = std::max<qint64>(1000, timing.wakePeriod / 6);
    return timing;
}

namespace {

// Whether a frozen page goes once it has slept the release time, no pressure asked.
bool Releases(const Timing& timing, const Page& page) {
    // Its sound ended after it was hidden: one the user listens to from the tray.
    const bool sounded = page.sinceSound >= 0 && page.sinceSound < page.hiddenFor;
    return timing.releaseAfter > 0 && !page.wakes && !page.typed && !sounded;
}

} // namespace

qint64 PressureGrace(const Timing& timing, qint64 hiddenFor) {
    if (hiddenFor <= 0)
        return PressureWait;
    const double share = double(std::max<qint64>(timing.sleepAfter, 1)) / double(hiddenFor);
    return std::clamp<qint64>(std::llround(PressureWait * share), 0, PressureWait);
}

Step Decide(const Timing& timing, const Page& page) {
    if (timing.sleepAfter == 0 || page.hiddenFor < 0 || page.state == State::Discarded)
        return Step::None;
    const bool sounded = page.sinceSound >= 0 && page.sinceSound < SoundHold;
    const bool mayFreeze = page.engineAllows && !page.held && !sounded;
    switch (page.state) {
    case State::Active:
        if (!mayFreeze || page.hiddenFor < timing.sleepAfter)
            return Step::None;
        // A page woken for a moment has its moment.
        if (page.woken && page.sinceChange < timing.wakeFor)
            return Step::None;
        return Step::Freeze;
    case State::Frozen:
        if (!mayFreeze)
            return Step::Wake;
        if (page.pressureFor >= 0 && page.pressureFor >= PressureGrace(timing, page.hiddenFor))
            return Step::Discard;
        if (Releases(timing, page) && page.asleepFor >= timing.releaseAfter)
            return Step::Discard;
        if (page.wakes && page.sinceChange >= timing.wakePeriod - timing.wakeFor)
            return Step::Wake;
        return Step::None;
    case State::Discarded:
        break;
    }
    return Step::None;
}

qint64 NextLook(const Timing& timing, const Page& page) {
    if (timing.sleepAfter == 0 || page.hiddenFor < 0 || page.state == State::Discarded)
        return -1;
    qint64 next = Poll;
    if (page.state == State::Active && page.hiddenFor < timing.sleepAfter)
        next = timing.sleepAfter - page.hiddenFor;
    else if (page.state == State::Active && page.sinceSound > 0 && page.sinceSound < SoundHold)
        next = SoundHold - page.sinceSound;
    else if (page.state == State::Active && page.woken)
        next = timing.wakeFor - page.sinceChange;
    else if (page.state == State::Frozen && page.wakes)
        next = timing.wakePeriod - timing.wakeFor - page.sinceChange;
    else if (page.state == State::Frozen && Releases(timing, page))
        next = timing.releaseAfter - std::max<qint64>(page.asleepFor, 0);
    return std::clamp<qint64>(next, 0, Poll);
}

} // namespace SleepRules
