/*
 * Connects the engine's signals for one page to the program's dialogs, permissions, printing and
 * full-screen window, and brings the page back after its renderer dies. For the latter, urlChanged
 * keeps lastAddress_ up to date, RendererEnded asks recovery_ whether to load that address again
 * or show StoppedPage, and acceptNavigationRequest resets the count when the user clicks the link
 * there. showingStopped_ ties these together: while it is set, address changes are not recorded
 * and a clicked link means a new try.
 */
#include "platform/components/BrowserPage.h"

#include "platform/components/Browser.h"
#include "platform/components/FullScreenWindow.h"
#include "platform/components/LoginDialog.h"
#include "platform/components/PagePrinter.h"
#include "platform/components/SitePermissions.h"

#include <QAuthenticator>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineView>

namespace {
// Milliseconds since the first call, which itself returns about 0. The clock is monotonic, so a
// change of the system's time does not distort the intervals between two renderer ends.
qint64 Now() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}
} // namespace

BrowserPage::BrowserPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {
    connect(this, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl& url, QAuthenticator* authenticator) {
                LoginDialog::Ask(authenticator, url.host(), false, Owner());
            });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl&, QAuthenticator* authenticator, const QString& proxyHost) {
                LoginDialog::Ask(authenticator, proxyHost, true, Owner());
            });
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, Feature feature) {
                Browser::Instance().Permissions().Request(this, origin, feature);
            });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [this](QWebEngineFullScreenRequest request) {
                // Both entering and leaving full screen arrive here and are accepted; toggleOn
                // tells which one it is.
                request.accept();
                FullScreen(request.toggleOn());
            });
    // Refused, as the engine does when nobody accepts: said here so that it is a choice.
    connect(this, &QWebEnginePage::certificateError, this, [](QWebEngineCertificateError error) {
        QTextStream(stderr) << "corvella: certificate refused for " << error.url().host() << ": "
                            << error.description() << Qt::endl;
        error.rejectCertificate();
    });
    connect(this, &QWebEnginePage::printRequested, this, [this] {
        // A page that is in no view has nothing to print from, and its request is ignored.
        if (QWebEngineView* view = QWebEngineView::forPage(this))
            PagePrinter::Print(view);
    });
    connect(this, &QWebEnginePage::renderProcessTerminated, this,
            [this](RenderProcessTerminationStatus status, int) { RendererEnded(status); });
    connect(this, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
        // Content given to setHtml can show up as a data: address. Recording that, or anything
        // reported while the stopped page is up, would lose the address to go back to.
        if (!showingStopped_ && url.scheme() != u"data")
            lastAddress_ = url;
    });
}

BrowserPage::~BrowserPage() {
    delete fullScreen_.data();
}

// Null while the page is in no view; the dialogs then have no owner window.
QWidget* BrowserPage::Owner() const {
    QWebEngineView* view = QWebEngineView::forPage(this);
    return view ? view->window() : nullptr;
}

void BrowserPage::FullScreen(bool on) {
    // A repeated request for the state already reached changes nothing, so there is at most one
    // full-screen window in fullScreen_.
    if (on && !fullScreen_) {
        if (QWebEngineView* view = QWebEngineView::forPage(this))
            fullScreen_ = new FullScreenWindow(view);
    } else if (!on && fullScreen_) {
        // The deletion waits for the event loop, so the pointer is cleared by hand; otherwise a
        // request to enter again before then would find the old window and do nothing.
        fullScreen_->deleteLater();
        fullScreen_.clear();
    }
}

void BrowserPage::RendererEnded(RenderProcessTerminationStatus status) {
    if (status == NormalTerminationStatus)
        return;
    // The content that asked for full screen died with its renderer and can no longer ask to leave
    // it.
    if (fullScreen_)
        FullScreen(false);
    // If the renderer ended before any address was recorded, the one first asked for is used.
    const QUrl address = lastAddress_.isValid() ? lastAddress_ : requestedUrl();
    const bool again = recovery_.Ended(Now()) == RendererRecovery::Action::Reload;
    QTextStream(stderr) << "corvella: the page's renderer ended abnormally ("
                        << (status == CrashedTerminationStatus  ? "crashed"
                            : status == KilledTerminationStatus ? "killed"
                                                                : "abnormal")
                        << "); " << (again ? "loading it again" : "stopped retrying") << Qt::endl;
    // Not from inside the engine's report.
    QTimer::singleShot(0, this, [this, address, again] {
        // `address` and `again` were captured by value, so what was decided and logged above is
        // what happens, whatever signals come in between.
        if (again) {
            showingStopped_ = false;
            load(address);
        } else {
            // Set before setHtml, so that the address changes it causes leave lastAddress_ alone
            // and a click on the page's link is recognised.
            showingStopped_ = true;
            setHtml(StoppedPage(address, recovery_.Streak()));
        }
    });
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    // "Try again" on our page: the count starts afresh.
    if (showingStopped_ && isMainFrame && type == NavigationTypeLinkClicked) {
        // Without the reset, the next abnormal end would still count towards the old streak. The
        // flag is cleared before the navigation goes on, so that its address is recorded again.
        recovery_.Reset();
        showingStopped_ = false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

QString BrowserPage::StoppedPage(const QUrl& address, int times) {
    // The encoded form is plain ASCII, so Latin-1 loses nothing. Escaping turns quotes and
    // ampersands into entities, so the address cannot end the href attribute early.
    const QString href = QString::fromLatin1(address.toEncoded()).toHtmlEscaped();
    // One arg call with all five texts replaces the markers in a single pass. With chained calls,
    // a "%20" inside the address would itself be taken for a marker.
    return QStringLiteral(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title>"
               "<style>body{font-family:sans-serif;margin:2em;color:#222}"
               "a{display:inline-block;margin-top:1em;padding:.5em 1.2em;border:1px solid #888;"
               "border-radius:4px;color:#000;background:#eee;text-decoration:none}</style>"
               "</head><body><h1>%1</h1><p>%2</p><p>%3</p><a id=\"retry\" href=\"%4\">%5</a>"
               "</body></html>")
        .arg(tr("This page stopped working"),
             tr("The process that shows the page ended abnormally %n times in a row, so it is "
                "not loaded again by itself.",
                nullptr, times),
             tr("Address: %1").arg(address.toDisplayString().toHtmlEscaped()), href,
             tr("Try again"));
}
