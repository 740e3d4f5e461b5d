#include "platform/browser/page/PageSleep.h"

#include "platform/browser/logic/BrowserLog.h"
#include "platform/browser/logic/MemoryPressure.h"
#include "platform/browser/page/BrowserPage.h"
#include "platform/browser/page/PageMemory.h"
#include "platform/desktop/SystemMemory.h"
#include "platform/literals/StringLiterals.h"

#include <QApplication>
#include <utility>

namespace {

using Lifecycle = QWebEnginePage::LifecycleState;

SleepRules::State StateOf(Lifecycle state) {
    switch (state) {
    case Lifecycle::Active:
        break;
    case Lifecycle::Frozen:
        return SleepRules::State::Frozen;
    case Lifecycle::Discarded:
        return SleepRules::State::Discarded;
    }
    return SleepRules::State::Active;
}

} // namespace

PageSleep::PageSleep(BrowserPage* page, const SleepRules::Timing& timing, bool counts,
                     std::function<bool(const QUrl&)> notifies, std::function<bool()> downloading)
    : QObject(page), page_(page), timing_(timing), counts_(counts), notifies_(std::move(notifies)),
      downloading_(std::move(downloading)) {
    clock_.start();
    if (timing_.sleepAfter == 0)
        return;
    next_.setSingleShot(true);
    connect(&next_, &QTimer::timeout, this, &PageSleep::Look);
    connect(page, &QWebEnginePage::visibleChanged, this, &PageSleep::Look);
    connect(page, &QWebEnginePage::recommendedStateChanged, this, &PageSleep::Look);
    // The engine's word on sound goes with each gap in it (between two tracks, two sounds of a
    // chat): the page stays awake a while after its last sound.
    connect(page, &QWebEnginePage::recentlyAudibleChanged, this, [this](bool audible) {
        soundAt_ = audible ? -1 : clock_.elapsed();
        Look();
    });
    Look();
}

bool PageSleep::MemoryShort() const {
    return MemoryPressure::Short(SystemMemory::Pressure(), SystemMemory::Counts());
}

void PageSleep::Look() {
    const qint64 now = clock_.elapsed();
    if (page_->isVisible()) {
        hiddenAt_ = -1;
        shortSince_ = -1;
        asleepAt_ = -1;
        woken_ = false;
        next_.stop();
        // The engine makes a page that is shown active by itself; a page of ours is never left
        // asleep in a window on screen.
        if (page_->lifecycleState() != Lifecycle::Active) {
            qCDebug(lcBrowser) << "shown: the page is awake";
            page_->setLifecycleState(Lifecycle::Active);
        }
        return;
    }
    if (hiddenAt_ < 0) {
        hiddenAt_ = now;
        changedAt_ = now;
    }
    SleepRules::Page state;
    state.state = StateOf(page_->lifecycleState());
    state.hiddenFor = now - hiddenAt_;
    state.sinceChange = now - changedAt_;
    state.woken = woken_;
    state.engineAllows = page_->recommendedState() != Lifecycle::Active;
    state.held = downloading_() || QApplication::activeModalWidget();
    state.sinceSound = page_->recentlyAudible() ? 0 : soundAt_ < 0 ? -1 : now - soundAt_;
    state.wakes = counts_ || notifies_(page_->url());
    state.typed = page_->HoldsUnsentInput();
    state.asleepFor = asleepAt_ < 0 ? -1 : now - asleepAt_;
    if (state.state == SleepRules::State::Frozen) {
        if (!MemoryShort())
            shortSince_ = -1;
        else if (shortSince_ < 0)
            shortSince_ = now;
        state.pressureFor = shortSince_ < 0 ? -1 : now - shortSince_;
    }
    switch (SleepRules::Decide(timing_, state)) {
    case SleepRules::Step::None:
        break;
    case SleepRules::Step::Freeze:
        // The moments of a waking page are said for debugging only: one a minute.
        if (woken_)
            qCDebug(lcBrowser) << "the page sleeps again";
        else
            qCInfo(lcBrowser) << "the hidden page sleeps";
        page_->setLifecycleState(Lifecycle::Frozen);
        // What the hidden window keeps for a page on screen: once, as the page falls asleep.
        if (!woken_)
            PageMemory::Release(page_);
        woken_ = false;
        changedAt_ = now;
        if (asleepAt_ < 0)
            asleepAt_ = now;
        break;
    case SleepRules::Step::Wake:
        qCDebug(lcBrowser) << "the sleeping page wakes for a moment";
        page_->setLifecycleState(Lifecycle::Active);
        woken_ = true;
        changedAt_ = now;
        asleepAt_ = -1;
        break;
    case SleepRules::Step::Discard:
        if (state.pressureFor >= 0)
            qCInfo(lcBrowser) << "memory is short: the sleeping page gives its renderer back";
        else
            qCInfo(lcBrowser) << "asleep past release: the page gives its renderer back";
        page_->setLifecycleState(Lifecycle::Discarded);
        // What the engine freed in the program's own process with the renderer.
        QTimer::singleShot(1000, page_, [page = page_] { PageMemory::Release(page); });
        break;
    }
    state.state = StateOf(page_->lifecycleState());
    state.sinceChange = now - changedAt_;
    state.woken = woken_;
    state.asleepFor = asleepAt_ < 0 ? -1 : now - asleepAt_;
    const qint64 next = SleepRules::NextLook(timing_, state);
    if (next >= 0)
        next_.start(std::max<qint64>(next, 100));
}
