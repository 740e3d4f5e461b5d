// Where the new windows that pages ask for go, for the browser component and every window it
// opens:
// - a window the page's script opens and keeps as its opener (window.open without
//   "noopener": a sign-in window that reports back to it) opens in a BrowserWindow of the
//   program whatever its site, in the same profile, so the opener relationship and sign-ins
//   hold;
// - a link the user opens in a new window (a new-window target, middle-click, Ctrl+click, the
//   context menu), or a window opened with "noopener", to another site goes to the desktop's
//   web browser; a site is a registrable domain (SiteRule), and the hosts the deployment
//   names in its settings ("sites") belong to it too;
// - a window asked for without the user's click or key by a script the page's top document
//   did not hear of (opener.js: a frame of another origin than the top document's, an
//   advertisement's timer) opens nothing;
// - everything else (links and forms to the same site, what the top document or a frame of
//   its origin opens without the user) opens a BrowserWindow;
// - at most MaxWindows program windows are open at a time: a page that opens more gets none.
// The windows go near the main view's window, with its icon, and with this object, which the
// program's Browser holds; each window's page view is made by the Browser, as every page view
// is (the maker it hands in).
#pragma once

#include "platform/browser/page/PageView.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class BrowserPage;
class BrowserWindow;
class MainView;
class QWebEngineNewWindowRequest;

class WindowRequests : public QObject {
    Q_OBJECT
  public:
    static constexpr int MaxWindows = 20;

    // `ownHosts`: the hosts the deployment names as its own (SiteRule::ParseHosts); `make`
    // makes the page view of each window.
    WindowRequests(const MainView& main, const QStringList& ownHosts, PageView::Maker make,
                   QObject* parent);
    ~WindowRequests() override;

    // Handles the new-window requests of a page.
    void Watch(BrowserPage* page);

  private:
    void Open(QWebEngineNewWindowRequest& request, BrowserPage* opener);

    const MainView& main_;
    const QStringList ownHosts_;
    const PageView::Maker make_;
    QList<QPointer<BrowserWindow>> windows_;
};
