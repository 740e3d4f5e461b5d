// The sleep of the main page while its window is hidden in the tray (SleepRules decides): the
// page is frozen, woken for a moment once a period when it counts unread messages or may
// notify, and discarded when the machine runs short of memory or after a long sleep. Shown
// again, the engine makes it active at once; a discarded page loads its address again, with
// its cookies and storage as they were and its host's zoom.
// The machine's memory pressure is read from /proc/pressure/memory and /proc/meminfo
// (MemoryPressure) while the page is frozen; CORVELLA_MEMORY_PRESSURE names a file to read
// instead of the first (the same format), for tests; MemoryPressure::Read reads them without
// waiting.
#pragma once

#include "platform/browser/logic/SleepRules.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class BrowserPage;

class PageSleep : public QObject {
    Q_OBJECT
  public:
    // `wakes`: whether the page must keep counting or notifying; `held`: whether something of
    // the program's needs it awake now (a download running, a box open). Owned by the page.
    PageSleep(BrowserPage* page, const SleepRules::Timing& timing, std::function<bool()> wakes,
              std::function<bool()> held);

  private:
    void Look();
    bool MemoryShort() const;

    BrowserPage* page_;
    const SleepRules::Timing timing_;
    std::function<bool()> wakes_, held_;
    QTimer next_;
    QElapsedTimer clock_;
    qint64 hiddenAt_ = -1;
    qint64 changedAt_ = 0;
    qint64 shortSince_ = -1;
    qint64 soundAt_ = -1; // when the page's last sound ended; -1 for none or while it plays
    bool woken_ = false;
};
