#include "platform/browser/page/PageZoom.h"

#include "platform/browser/logic/ZoomMemory.h"

#include <QWebEnginePage>

PageZoom::PageZoom(QWebEnginePage* page) : QObject(page), page_(page) {}

void PageZoom::SetMemory(ZoomMemory* memory, const QUrl& first) {
    memory_ = memory;
    host_.clear();
    if (!page_->url().isEmpty()) {
        ComeTo(page_->url());
    } else if (memory_) {
        // A page not yet loaded takes its first host's zoom now, before the engine makes its
        // first renderer: set only as the first load began, it reached that renderer after
        // the page's first frame now and then on a busy machine, and the page showed at 100 %
        // before it jumped.
        page_->setZoomFactor(memory_->For(first));
    }
}

void PageZoom::ComeTo(const QUrl& url, bool again) {
    // The program's own pages keep the zoom of the address they stand for.
    if (!memory_ || url.scheme() == u"data" || url.scheme() == u"about")
        return;
    const QString host = ZoomMemory::HostOf(url);
    if (!again && host == host_ && !host.isEmpty())
        return;
    host_ = host;
    page_->setZoomFactor(memory_->For(url));
}

void PageZoom::To(double factor) {
    page_->setZoomFactor(factor);
    if (memory_)
        memory_->Remember(page_->url(), page_->zoomFactor());
}

void PageZoom::Step(bool in) {
    To(ZoomMemory::Step(page_->zoomFactor(), in));
}

void PageZoom::Reset() {
    if (memory_)
        memory_->Forget(page_->url());
    page_->setZoomFactor(memory_ ? memory_->Start() : 1.0);
}
