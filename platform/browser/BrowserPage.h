// The page of every browser view of the program: what a desktop browser does for its pages.
// - HTTP and proxy authentication ask the user (LoginDialog); nothing is sent that the user
//   did not type, and Cancel sends nothing more.
// - Full screen is granted and shown in a FullScreenWindow. (Permission requests are
//   answered by the Browser that made the page.)
// - window.print() opens the print dialog (PagePrinter).
// - A certificate the public roots do not know is accepted when the deployment trusts it (the
//   check the Browser gives the page); every other certificate error is refused, with a page
//   of ours that says what is wrong, the host and the certificate's fingerprint. Nothing
//   offers to go on.
// - A renderer that ends abnormally is started again on the page's last address; after
//   RendererRecovery gives up, a page of ours says so and offers to try again.
// - A load that fails because of the network (LoadRetry) shows a page of ours in place of the
//   engine's, at the failed address (so no history entry of its own), and is tried again by
//   itself: soon, then backing off, and at once when told that the network is back (TryNow).
//   A success ends the tries; a load of the user's own cancels the one pending.
// - Each host's pages show at the zoom the user last chose for it (ZoomMemory), set as a
//   page of another host begins to load, before it is drawn.
#pragma once

#include "platform/browser/RendererRecovery.h"
#include "platform/network/TrustedCertificates.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <functional>

class FullScreenWindow;
class ZoomMemory;
class QWebEngineCertificateError;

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

    // The verdict of the deployment's trusted certificates on a server's chain for a host.
    using CertificateCheck = std::function<TrustedCertificates::Verdict(
        const QList<QSslCertificate>& chain, const QString& host)>;
    void SetCertificateCheck(CertificateCheck check) { certificateCheck_ = std::move(check); }
    // The proxy the deployment set for its pages ("scheme://host:port"); empty: the desktop's.
    void SetProxy(const QString& proxy) { proxy_ = proxy; }

    // The page that says a server's certificate was refused: why, the host, the fingerprint.
    static QString RefusedCertificatePage(const QUrl& address, const QString& reason,
                                          const QString& fingerprint, bool untrustedIssuer);

    // The network is back: a load waiting to be tried again is tried now.
    void TryNow();

    // Where each host's zoom is kept; without it the zoom holds for the page only. A page not
    // yet loaded takes the zoom of `first`'s host, the address it will load first (when not
    // known, the starting zoom).
    void SetZoomMemory(ZoomMemory* memory, const QUrl& first = QUrl());
    // The user zooms to `factor`, kept for the page's host; or back to the starting zoom.
    void ZoomTo(double factor);
    void ZoomReset();

    // Whether the page's script asked for a window at `url` and keeps it as its opener
    // (window.open without "noopener"), as the last such request not yet taken. A link, even
    // with a new-window target, has no opener. Taken once.
    bool TakeScriptedOpen(const QUrl& url);

  signals:
    // A failed load is to be tried again by itself.
    void TryingAgain();
    // The page set its badge: a count, 0 to clear it, -1 for one without a number.
    void BadgeSet(int count);

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

  private:
    void RendererEnded(RenderProcessTerminationStatus status);
    void LoadingChanged(const QWebEngineLoadingInfo& info);
    void Retry();
    void CertificateError(QWebEngineCertificateError& error);
    // Shows `html` in place of the engine's error page, at the failed address.
    void ShowInPlace(const QString& html);
    void FullScreen(bool on);
    QWidget* Owner() const;
    // The zoom of `url`'s host, when the page comes to a host other than the last one.
    void ZoomFor(const QUrl& url);

    RendererRecovery recovery_;
    QUrl lastAddress_;
    bool showingStopped_ = false;
    // The address that failed and is to be tried again; the tries so far.
    QUrl failed_;
    int attempts_ = 0;
    bool retrying_ = false;
    QTimer retry_;
    QPointer<FullScreenWindow> fullScreen_;
    CertificateCheck certificateCheck_;
    QString proxy_;
    // The last certificate refused for a main-frame load: its page is shown when that fails.
    struct Refusal {
        QUrl url;
        QString reason, fingerprint;
        bool untrustedIssuer = false;
    } refused_;
    ZoomMemory* zoom_ = nullptr;
    QString zoomHost_;
    // The addresses of the windows the page's script asked for with an opener, oldest first.
    QList<QUrl> scriptedOpens_;
};
