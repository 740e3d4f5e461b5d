/*
 * Decides where a page's request for a new window goes: to the desktop's handler for the address,
 * to a window of the program, or nowhere once the limit is reached. Each window made is watched in
 * turn, so what its page asks for takes the same path and counts towards the same limit.
 */
#include "platform/browser/BrowserWindows.h"

#include "platform/browser/BrowserLog.h"
#include "platform/browser/BrowserWindow.h"

#include <QDesktopServices>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWidget>

BrowserWindows::BrowserWindows(QObject* parent) : QObject(parent) {}

BrowserWindows::~BrowserWindows() {
    // A window already deleted on close has left a null entry, and deleting null does nothing.
    for (const auto& window : windows_)
        delete window.data();
}

void BrowserWindows::Watch(QWebEnginePage* page) {
    connect(page, &QWebEnginePage::newWindowRequested, this,
            [this, page](QWebEngineNewWindowRequest& request) { Open(request, page); });
}

bool BrowserWindows::LeavesSite(const QUrl& link, const QUrl& page) {
    return link.host().compare(page.host(), Qt::CaseInsensitive) != 0;
}

void BrowserWindows::Open(QWebEngineNewWindowRequest& request, QWebEnginePage* opener) {
    const QUrl url = request.requestedUrl();
    const bool linkWindow = request.destination() != QWebEngineNewWindowRequest::InNewDialog;
    // Dialogs, requests the user did not start and links within the host stay in the program.
    if (request.isUserInitiated() && linkWindow &&
        (url.scheme() == u"http" || url.scheme() == u"https") && LeavesSite(url, opener->url())) {
        QDesktopServices::openUrl(url);
        return;
    }
    // Entries of closed windows would otherwise count towards the limit.
    windows_.removeAll(nullptr);
    if (windows_.size() >= MaxWindows) {
        qCWarning(lcBrowser).noquote()
            << u"a page asked for more than %1 windows; refused %2"_qs.arg(
                   QString::number(MaxWindows), url.toDisplayString());
        return;
    }
    QWidget* near = main_ ? main_->window() : nullptr;
    auto* window = new BrowserWindow(opener->profile(), near ? near->windowIcon() : QIcon());
    windows_ << window;
    Watch(window->Page());
    window->Place(request.requestedGeometry(), near);
    request.openIn(window->Page());
    window->show();
}
