#include "platform/browser/services/WindowRequests.h"

#include "platform/browser/logic/BrowserLog.h"
#include "platform/browser/page/BrowserPage.h"
#include "platform/browser/page/BrowserWindow.h"
#include "platform/browser/page/DesktopOpener.h"
#include "platform/browser/services/MainView.h"
#include "platform/literals/StringLiterals.h"
#include "platform/network/SiteRule.h"

#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <utility>

WindowRequests::WindowRequests(const MainView& main, const QStringList& ownHosts,
                               PageView::Maker make, QObject* parent)
    : QObject(parent), main_(main), ownHosts_(ownHosts), make_(std::move(make)) {}

WindowRequests::~WindowRequests() {
    for (const auto& window : windows_)
        delete window.data();
}

void WindowRequests::Watch(BrowserPage* page) {
    connect(page, &QWebEnginePage::newWindowRequested, this,
            [this, page](QWebEngineNewWindowRequest& request) { Open(request, page); });
}

void WindowRequests::Open(QWebEngineNewWindowRequest& request, BrowserPage* opener) {
    const QUrl url = request.requestedUrl();
    // Taken whatever the outcome, so that a mark never stands for a later request.
    const bool keepsOpener = opener->TakeScriptedOpen(url);
    if (request.isUserInitiated() && !keepsOpener && DesktopOpener::Takes(url) &&
        SiteRule::Leaves(url, opener->url(), ownHosts_)) {
        DesktopOpener::Open(url);
        return;
    }
    windows_.removeAll(nullptr);
    if (windows_.size() >= MaxWindows) {
        qCWarning(lcBrowser).noquote()
            << u"a page asked for more than %1 windows; refused %2"_s.arg(
                   QString::number(MaxWindows), url.toDisplayString());
        return;
    }
    auto* window = new BrowserWindow(make_, main_.Icon());
    windows_ << window;
    window->Place(request.requestedGeometry(), main_.Window());
    request.openIn(window->Page());
    window->show();
}
