/*
 * Sits on a page as its request interceptor until the first request or the end of a load,
 * whichever comes first. Either leads to Done, which detaches it, emits Left and deletes it.
 */
#include "platform/browser/page/FirstRequest.h"

#include "platform/start/StartupTimeline.h"

#include <QUrl>
#include <QWebEnginePage>

FirstRequest* FirstRequest::For(QWebEnginePage* page, const QUrl& first) {
    if (first.scheme() != u"http" && first.scheme() != u"https")
        return nullptr;
    return new FirstRequest(page);
}

FirstRequest::FirstRequest(QWebEnginePage* page)
    : QWebEngineUrlRequestInterceptor(page), page_(page) {
    page_->setUrlRequestInterceptor(this);
    connect(page_, &QWebEnginePage::loadFinished, this, &FirstRequest::Done);
}

void FirstRequest::interceptRequest(QWebEngineUrlRequestInfo&) {
    if (asked_)
        return;
    asked_ = true;
    StartupTimeline::Mark("page request left");
    // Asked on the engine's own call stack (on this thread): the rest comes after it.
    QMetaObject::invokeMethod(this, &FirstRequest::Done, Qt::QueuedConnection);
}

void FirstRequest::Done() {
    // A load can finish while the queued call still waits; that call then finds done_ set, and
    // Left is not emitted twice.
    if (done_)
        return;
    done_ = true;
    page_->setUrlRequestInterceptor(nullptr);
    disconnect(page_, nullptr, this, nullptr);
    emit Left();
    deleteLater();
}
