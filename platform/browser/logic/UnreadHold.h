// The unread count a page shows, held through the load of its next document: a page's count
// goes as its document goes (the title is the address for a moment, a badge is its document's),
// and the next document writes it again a moment later, so that a reload of a mail site with
// two unread would show 2, 0, 2 within milliseconds. The count shown before a load stays until
// the new document shows a count of its own (any other than 0), or until a short time after its
// load ended (GraceAfterLoad) if it shows none: then its 0 is shown.
//
// The time runs from the load's end, not from its start: a document writes its count in its
// title as it is read, or in its first script's first answer from the server just after the
// load (as webmails do), so that a time from the start would end in the middle of a slow load
// and let the 0 through after all. A load always ends (finished, failed or stopped). A new
// document that truly has nothing unread shows the last count a few seconds longer: a count is
// already minutes late by the site's own polling, while a count that drops to 0 and back makes
// the dock's badge blink at every page load.
#pragma once

#include <chrono>
#include <optional>

class UnreadHold {
  public:
    static constexpr std::chrono::milliseconds GraceAfterLoad{3000};

    // The page's count is now `count` (0 for none, -1 for something new without a number). The
    // count to show; nothing while the last one is held.
    std::optional<int> Counted(int count);
    // A new document of the page began loading: the count shown, if any, is held.
    void Started();
    // Its load ended. Whether the grace begins now (the caller times it and calls Passed).
    bool Loaded();
    // The grace after the load has passed. Whether that ended a hold: the caller then shows the
    // page's count as it is now (Counted).
    bool Passed();

  private:
    enum class State { Free, Loading, Grace };
    State state_ = State::Free;
    int shown_ = 0; // the count shown
};
