#include "platform/browser/WindowRequests.h"

#include "platform/browser/BrowserLog.h"
#include "platform/browser/BrowserPage.h"
#include "platform/browser/BrowserWindow.h"
#include "platform/browser/MainView.h"

#include <QDesktopServices>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>

WindowRequests::WindowRequests(const MainView& main, QObject* parent)
    : QObject(parent), main_(main) {}

// A window that was closed and deleted earlier has left a null pointer here, and deleting null
// does nothing.
WindowRequests::~WindowRequests() {
    for (const auto& window : windows_)
        delete window.data();
}

void WindowRequests::Watch(QWebEnginePage* page) {
    connect(page, &QWebEnginePage::newWindowRequested, this,
            [this, page](QWebEngineNewWindowRequest& request) { Open(request, page); });
}

bool WindowRequests::LeavesSite(const QUrl& link, const QUrl& page) {
    return link.host().compare(page.host(), Qt::CaseInsensitive) != 0;
}

void WindowRequests::Open(QWebEngineNewWindowRequest& request, QWebEnginePage* opener) {
    const QUrl url = request.requestedUrl();
    const bool linkWindow = request.destination() != QWebEngineNewWindowRequest::InNewDialog;
    if (request.isUserInitiated() && linkWindow &&
        (url.scheme() == u"http" || url.scheme() == u"https") && LeavesSite(url, opener->url())) {
        QDesktopServices::openUrl(url);
        return;
    }
    windows_.removeAll(nullptr);
    if (windows_.size() >= MaxWindows) {
        qCWarning(lcBrowser).noquote()
            << u"a page asked for more than %1 windows; refused %2"_qs.arg(
                   QString::number(MaxWindows), url.toDisplayString());
        return;
    }
    auto* window = new BrowserWindow(opener->profile(), main_.Icon());
    windows_ << window;
    emit PageOpened(window->Page());
    window->Place(request.requestedGeometry(), main_.Window());
    request.openIn(window->Page());
    window->show();
}
