#include "platform/browser/page/PageMemory.h"

#include "platform/browser/logic/BrowserLog.h"

#include <QPixmapCache>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QWebEnginePage>
#include <QWebEngineView>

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

} // namespace

void PageMemory::Release(QWebEnginePage* page) {
    if (QWebEngineView* view = QWebEngineView::forPage(page))
        for (QQuickWidget* quick : view->findChildren<QQuickWidget*>())
            if (QQuickWindow* window = quick->quickWindow())
                window->releaseResources();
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
