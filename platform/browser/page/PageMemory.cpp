#include "platform/browser/page/PageMemory.h"

#include "platform/browser/logic/BrowserLog.h"

#include <QBackingStore>
#include <QPixmapCache>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSize>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The heap's memory in use and kept free, in kB; -1 where the C library does not say.
struct Heap {
    long long used = -1, free = -1;
};

Heap HeapNow() {
    Heap heap;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 33)
    const struct mallinfo2 info = mallinfo2();
    heap.used = static_cast<long long>((info.uordblks + info.hblkhd) / 1024);
    heap.free = static_cast<long long>(info.fordblks / 1024);
#endif
    return heap;
}

// What a hidden window's backing store is made: it cannot be empty.
constexpr QSize Tiny(1, 1);

} // namespace

void PageMemory::Release(QWebEnginePage* page) {
    if (QWebEngineView* view = QWebEngineView::forPage(page)) {
        for (QQuickWidget* quick : view->findChildren<QQuickWidget*>())
            if (QQuickWindow* window = quick->quickWindow())
                window->releaseResources();
        // The picture of the whole window the desktop is shown: a hidden window shows none.
        // The window's next paint makes it again at the window's size, and paints all of it.
        if (QWidget* window = view->window(); !window->isVisible())
            if (QBackingStore* store = window->backingStore(); store && store->size() != Tiny) {
                qCDebug(lcBrowser).nospace()
                    << "hidden and asleep: the window's picture of " << store->size().width() << "x"
                    << store->size().height() << " given back";
                store->resize(Tiny);
            }
    }
    QPixmapCache::clear();
    const Heap before = HeapNow();
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    const Heap after = HeapNow();
    qCDebug(lcBrowser).nospace() << "hidden and asleep: the heap holds " << before.used
                                 << " kB, kept " << before.free << " kB free, " << after.free
                                 << " kB after giving it back";
}
