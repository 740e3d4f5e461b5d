/*
 * Sends each new-window request of a watched page one of three ways: nowhere, to the desktop's
 * opener, or into a new BrowserWindow. The checks in Open run in that order, and a return without
 * openIn leaves the engine to open nothing. The windows are held by guarded pointers, so one that
 * is gone no longer counts towards the limit.
 */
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
    // The windows get no parent in Open, so they are deleted here; for one already gone the
    // pointer is null and the delete does nothing.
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
    const BrowserPage::ScriptedOpen told = opener->TakeScriptedOpen(url);
    // A window asked for without the user by a script the page's top document did not hear of
    // (opener.js): a frame's of another origin, an advertisement's timer.
    if (!request.isUserInitiated() && told == BrowserPage::ScriptedOpen::None) {
        qCInfo(lcBrowser).noquote()
            << u"a window not opened: asked for without the user's click, and not by the page's "
               u"top document or a frame of its origin: %1"_s.arg(url.toDisplayString());
        return;
    }
    const bool keepsOpener = told == BrowserPage::ScriptedOpen::WithOpener;
    // Measured against the opener's present address: a Ctrl+click from the deployment's page to a
    // foreign site leaves the program, while a click whose script keeps the opener stays in it.
    if (request.isUserInitiated() && !keepsOpener && DesktopOpener::Takes(url) &&
        SiteRule::Leaves(url, opener->url(), ownHosts_)) {
        DesktopOpener::Open(url);
        return;
    }
    // Must come before the count, or closed windows would use up the limit; with 20 still open,
    // the next is refused.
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
