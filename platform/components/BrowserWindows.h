// Where the new windows that pages ask for go, for the browser component and every window it
// opens:
// - a link the user opens in a new window (a new-window target, middle-click, Ctrl+click, the
//   context menu) to another host goes to the desktop's web browser; "same site" means the
//   same host name as the opening page (scheme and port aside, compared case-insensitively);
// - everything else (window.open, links to the same host, forms) opens a BrowserWindow of
//   the program, in the same profile, so the opener relationship and sign-ins hold;
// - at most MaxWindows program windows are open at a time: a page that opens more gets none.
// The windows go with this object, so all of them close with the main window.
#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>

class BrowserWindow;
class QUrl;
class QWebEnginePage;
class QWebEngineNewWindowRequest;
class QWidget;

class BrowserWindows : public QObject {
    Q_OBJECT
  public:
    static constexpr int MaxWindows = 20;

    // `main` is the window of the component's own page: new windows are placed on its screen.
    BrowserWindows(QWidget* main, QObject* parent);
    ~BrowserWindows() override;

    // Handles the new-window requests of a page.
    void Watch(QWebEnginePage* page);
    int Count() const;

    // Whether a link opened in a new window leaves the site of the page it is on.
    static bool LeavesSite(const QUrl& link, const QUrl& page);

  private:
    void Open(QWebEngineNewWindowRequest& request, QWebEnginePage* opener);

    QWidget* main_;
    QList<QPointer<BrowserWindow>> windows_;
};
