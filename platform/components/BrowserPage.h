// The page of every browser view of the program: what a desktop browser does for its pages.
// - HTTP and proxy authentication ask the user (LoginDialog); nothing is sent that the user
//   did not type, and Cancel sends nothing more.
// - Requests for permissions are answered by SitePermissions; full screen is granted and
//   shown in a FullScreenWindow.
// - window.print() opens the print dialog (PagePrinter).
// - Certificate errors are refused (the engine's own error page): nothing offers to go on.
// - A renderer that ends abnormally is started again on the page's last address; after
//   RendererRecovery gives up, a page of ours says so and offers to try again.
#pragma once

#include "platform/components/RendererRecovery.h"

#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>

class FullScreenWindow;

class BrowserPage : public QWebEnginePage {
    Q_OBJECT
  public:
    BrowserPage(QWebEngineProfile* profile, QObject* parent);
    ~BrowserPage() override;

    // The page that says the renderer was given up, with a link that tries `address` again.
    static QString StoppedPage(const QUrl& address, int times);

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

  private:
    void RendererEnded(RenderProcessTerminationStatus status);
    void FullScreen(bool on);
    QWidget* Owner() const;

    RendererRecovery recovery_;
    QUrl lastAddress_;
    bool showingStopped_ = false;
    QPointer<FullScreenWindow> fullScreen_;
};
