// Where the new windows that pages ask for go, for the browser component and every window it
// opens:
// - a link the user opens in a new window (a new-window target, middle-click, Ctrl+click, the
//   context menu) to another host goes to the desktop's web browser; "same site" means the
//   same host name as the opening page (scheme and port aside, compared case-insensitively);
// - everything else (window.open, links to the same host, forms) opens a BrowserWindow of
//   the program, in the same profile, so the opener relationship and sign-ins hold;
// - at most MaxWindows program windows are open at a time: a page that opens more gets none.
// The windows go near the main view's window, with its icon, and with this object, which the
// program's Browser holds; the Browser gives each window's page its share (PageOpened).
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class BrowserPage;
class BrowserWindow;
class MainView;
class QUrl;
class QWebEnginePage;
class QWebEngineNewWindowRequest;

class WindowRequests : public QObject {
    Q_OBJECT
  public:
    static constexpr int MaxWindows = 20;

    WindowRequests(const MainView& main, QObject* parent);
    ~WindowRequests() override;

    // Handles the new-window requests of a page.
    void Watch(QWebEnginePage* page);

    // Whether a link opened in a new window leaves the site of the page it is on.
    static bool LeavesSite(const QUrl& link, const QUrl& page);

  signals:
    // A program window was made for a page's request; its page loads once this returns.
    void PageOpened(BrowserPage* page);

  private:
    void Open(QWebEngineNewWindowRequest& request, QWebEnginePage* opener);

    const MainView& main_;
    QList<QPointer<BrowserWindow>> windows_;
};
