// The sleep of the main page while its window is hidden in the tray (SleepRules decides): the
// page is frozen, woken for a moment once a period when it counts unread messages or may
// notify, and discarded when the machine runs short of memory or, a page that does neither and
// holds nothing a load would lose (BrowserPage::HoldsUnsentInput, sound), after `release`. Shown
// again, the engine makes it active at once; asleep, what the hidden view keeps for a page on
// screen is given back (PageMemory); a discarded page loads its address again, with
// its cookies and storage as they were and its host's zoom.
// While a download of the run goes on or a box of the program's is open, it is held awake.
// The machine's memory pressure is read from the system (SystemMemory: the kernel's files, or
// the file CORVELLA_MEMORY_PRESSURE names for tests, read without waiting) and judged
// (MemoryPressure) while the page is frozen.
#pragma once

#include "platform/browser/logic/SleepRules.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class BrowserPage;
class QUrl;

class PageSleep : public QObject {
    Q_OBJECT
  public:
    // `counts`: the page counts unread messages ("counter"); `notifies`: whether the site of
    // an address may notify (the user allowed it in this run); `downloading`: whether a
    // download of the run goes on. Owned by the page.
    PageSleep(BrowserPage* page, const SleepRules::Timing& timing, bool counts,
              std::function<bool(const QUrl&)> notifies, std::function<bool()> downloading);

  private:
    void Look();
    bool MemoryShort() const;

    BrowserPage* page_;
    const SleepRules::Timing timing_;
    const bool counts_;
    std::function<bool(const QUrl&)> notifies_;
    std::function<bool()> downloading_;
    QTimer next_;
    QElapsedTimer clock_;
    qint64 hiddenAt_ = -1;
    qint64 changedAt_ = 0;
    qint64 shortSince_ = -1;
    qint64 soundAt_ = -1;  // when the page's last sound ended; -1 for none or while it plays
    qint64 asleepAt_ = -1; // when it fell asleep and stayed so; -1 while it is not
    bool woken_ = false;
};
