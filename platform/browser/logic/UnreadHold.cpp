#include "platform/browser/logic/UnreadHold.h"

std::optional<int> UnreadHold::Counted(int count) {
    // The new document's own count ends the hold; its 0 waits for the grace.
    if (state_ != State::Free && count == 0)
        return std::nullopt;
    state_ = State::Free;
    shown_ = count;
    return count;
}

void UnreadHold::Started() {
    // Nothing to hold when nothing is shown; a load that starts during the grace of another
    // holds again until it ends.
    if (shown_ != 0)
        state_ = State::Loading;
}

bool UnreadHold::Loaded() {
    if (state_ != State::Loading)
        return false;
    state_ = State::Grace;
    return true;
}

bool UnreadHold::Passed() {
    if (state_ != State::Grace)
        return false;
    state_ = State::Free;
    return true;
}
