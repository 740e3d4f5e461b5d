// The page of every browser view of the program: what a desktop browser does for its pages.
// - HTTP and proxy authentication ask the user (LoginDialog); nothing is sent that the user
//   did not type, and Cancel sends nothing more.
// - Full screen is granted and shown in a FullScreenWindow. (Permission requests are
//   answered by the Browser that made the page.)
// - window.print() opens the print dialog (PagePrinter).
// - Certificate errors are refused (the engine's own error page): nothing offers to go on.
// - A renderer that ends abnormally is started again on the page's last address; after
//   RendererRecovery gives up, a page of ours says so and offers to try again.
// - A load that fails because of the network (LoadRetry) shows a page of ours in place of the
//   engine's, at the failed address (so no history entry of its own), and is tried again by
//   itself: soon, then backing off, and at once when told that the network is back (TryNow).
//   A success ends the tries; a load of the user's own cancels the one pending.
#pragma once

#include "platform/browser/RendererRecovery.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

class FullScreenWindow;

class BrowserPage : public QWebEnginePage {
    Q_OBJECT
  public:
    BrowserPage(QWebEngineProfile* profile, QObject* parent);
    ~BrowserPage() override;

    // The page that says the renderer was given up, with a link that tries `address` again.
    static QString StoppedPage(const QUrl& address, int times);
    // The page that says `address` could not be loaded and why; it is tried again by itself.
    static QString FailedPage(const QUrl& address, const QString& reason);
    // The program's message page: a heading, a text, the address and a link to it.
    static QString MessagePage(const QString& title, const QString& text, const QUrl& address,
                               const QString& next, const QString& action);

    // The network is back: a load waiting to be tried again is tried now.
    void TryNow();

  signals:
    // A failed load is to be tried again by itself.
    void TryingAgain();

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

  private:
    void RendererEnded(RenderProcessTerminationStatus status);
    void LoadingChanged(const QWebEngineLoadingInfo& info);
    void Retry();
    void FullScreen(bool on);
    QWidget* Owner() const;

    RendererRecovery recovery_;
    QUrl lastAddress_;
    bool showingStopped_ = false;
    // The address that failed and is to be tried again; the tries so far.
    QUrl failed_;
    int attempts_ = 0;
    bool retrying_ = false;
    QTimer retry_;
    QPointer<FullScreenWindow> fullScreen_;
};
