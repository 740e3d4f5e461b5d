#include "platform/browser/BrowserPage.h"

#include "platform/browser/BrowserLog.h"
#include "platform/browser/FullScreenWindow.h"
#include "platform/browser/LoadRetry.h"
#include "platform/browser/LoginDialog.h"
#include "platform/browser/PageBridge.h"
#include "platform/browser/PagePrinter.h"
#include "platform/browser/ZoomMemory.h"
#include "platform/network/ProxySetting.h"

#include <QAuthenticator>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineView>
#include <optional>

namespace {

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
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [this](QWebEngineFullScreenRequest request) {
                // Into full screen, the page moves to a view of the screen's size before it
                // is told (a desktop browser's order): it sees that size when its
                // fullscreenchange comes, not its window's.
                if (request.toggleOn()) {
                    FullScreen(true);
                    request.accept();
                } else {
                    request.accept();
                    FullScreen(false);
                }
            });
    connect(this, &QWebEnginePage::certificateError, this,
            [this](QWebEngineCertificateError error) { CertificateError(error); });
    connect(this, &QWebEnginePage::printRequested, this, [this] {
        if (QWebEngineView* view = QWebEngineView::forPage(this))
            PagePrinter::Print(view);
    });
    connect(this, &QWebEnginePage::renderProcessTerminated, this,
            [this](RenderProcessTerminationStatus status, int) { RendererEnded(status); });
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, &BrowserPage::Retry);
    connect(this, &QWebEnginePage::loadingChanged, this, &BrowserPage::LoadingChanged);
    // What the program's scripts in the page tell the program.
    auto* bridge = new PageBridge(this);
    connect(bridge, &PageBridge::Opened, this, [this](const QUrl& url) {
        scriptedOpens_ << url;
        // A request the engine refused leaves its word behind: only the newest few count.
        while (scriptedOpens_.size() > 8)
            scriptedOpens_.removeFirst();
    });
    connect(bridge, &PageBridge::ZoomStep, this,
            [this](bool in) { ZoomTo(ZoomMemory::Step(zoomFactor(), in)); });
    connect(bridge, &PageBridge::BadgeSet, this, &BrowserPage::BadgeSet);
    connect(this, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
        if (!showingStopped_ && url.scheme() != u"data")
            lastAddress_ = url;
        // Again when the address comes: a page the engine gives a renderer of its own begins
        // at 100 %.
        zoomHost_.clear();
        ZoomFor(url);
    });
}

void BrowserPage::SetZoomMemory(ZoomMemory* memory, const QUrl& first) {
    zoom_ = memory;
    zoomHost_.clear();
    if (!url().isEmpty()) {
        ZoomFor(url());
    } else if (zoom_) {
        // A page not yet loaded takes its first host's zoom now, before the engine makes its
        // first renderer: set only as the first load began, it reached that renderer after
        // the page's first frame now and then on a busy machine, and the page showed at 100 %
        // before it jumped.
        setZoomFactor(zoom_->For(first));
    }
}

void BrowserPage::ZoomFor(const QUrl& url) {
    if (!zoom_ || url.scheme() == u"data")
        return;
    const QString host = ZoomMemory::HostOf(url);
    if (host == zoomHost_ && !host.isEmpty())
        return;
    zoomHost_ = host;
    setZoomFactor(zoom_->For(url));
}

void BrowserPage::ZoomTo(double factor) {
    setZoomFactor(factor);
    if (zoom_)
        zoom_->Remember(url(), zoomFactor());
}

void BrowserPage::ZoomReset() {
    if (zoom_)
        zoom_->Forget(url());
    setZoomFactor(zoom_ ? zoom_->Start() : 1.0);
}

BrowserPage::~BrowserPage() {
    delete fullScreen_.data();
}

QWidget* BrowserPage::Owner() const {
    QWebEngineView* view = QWebEngineView::forPage(this);
    return view ? view->window() : nullptr;
}

void BrowserPage::FullScreen(bool on) {
    if (on && !fullScreen_) {
        if (QWebEngineView* view = QWebEngineView::forPage(this))
            fullScreen_ = new FullScreenWindow(view);
    } else if (!on && fullScreen_) {
        fullScreen_->deleteLater();
        fullScreen_.clear();
    }
}

void BrowserPage::RendererEnded(RenderProcessTerminationStatus status) {
    if (status == NormalTerminationStatus)
        return;
    if (fullScreen_)
        FullScreen(false);
    const QUrl address = lastAddress_.isValid() ? lastAddress_ : requestedUrl();
    const bool again = recovery_.Ended(Now()) == RendererRecovery::Action::Reload;
    const QString how = status == CrashedTerminationStatus  ? u"crashed"_qs
                        : status == KilledTerminationStatus ? u"killed"_qs
                                                            : u"abnormal"_qs;
    qCWarning(lcBrowser).noquote() << u"the page's renderer ended abnormally (%1); %2"_qs.arg(
        how, again ? u"loading it again"_qs : u"stopped retrying"_qs);
    // Not from inside the engine's report.
    QTimer::singleShot(0, this, [this, address, again] {
        if (again) {
            showingStopped_ = false;
            load(address);
        } else {
            showingStopped_ = true;
            setHtml(StoppedPage(address, recovery_.Streak()));
        }
    });
}

void BrowserPage::CertificateError(QWebEngineCertificateError& error) {
    using Verdict = TrustedCertificates::Verdict;
    const QString host = error.url().host();
    const QList<QSslCertificate> chain = error.certificateChain();
    const QString fingerprint =
        chain.isEmpty() ? QString() : TrustedCertificates::Fingerprint(chain.first());
    // Only an issuer the engine does not know can be made good, and only by a certificate the
    // deployment trusts: a wrong name, a date, a revocation the engine reports stay refused
    // (it reports the issuer before them, so the trusted chain is checked for them again).
    std::optional<Verdict> verdict;
    if (error.type() == QWebEngineCertificateError::CertificateAuthorityInvalid &&
        error.isOverridable() && certificateCheck_)
        verdict = certificateCheck_(chain, host);
    if (verdict == Verdict::Trusted) {
        qCInfo(lcBrowser).noquote()
            << u"accepted the certificate of %1, trusted by this deployment (SHA-256 %2)"_qs.arg(
                   host, fingerprint);
        error.acceptCertificate();
        return;
    }
    // What is wrong: the deployment's check where it looked, otherwise the engine's word.
    const Verdict why = verdict ? *verdict : [&] {
        switch (error.type()) {
        case QWebEngineCertificateError::CertificateAuthorityInvalid:
            return Verdict::NotTrusted;
        case QWebEngineCertificateError::CertificateCommonNameInvalid:
            return Verdict::WrongHost;
        case QWebEngineCertificateError::CertificateDateInvalid:
            return Verdict::NotValidNow;
        default:
            return Verdict::Unsound;
        }
    }();
    QString reason;
    if (error.type() == QWebEngineCertificateError::CertificateRevoked)
        reason = tr("The site's certificate has been revoked.");
    else if (why == Verdict::NotTrusted)
        reason = tr("The site's certificate was issued by an authority this program does "
                    "not trust.");
    else if (why == Verdict::WrongHost)
        reason = tr("The site's certificate is for another host name.");
    else if (why == Verdict::NotValidNow)
        reason = tr("The site's certificate has expired or is not valid yet.");
    else
        reason = tr("The site's certificate is not valid.");
    qCWarning(lcBrowser).noquote() << u"certificate refused for %1: %2 (SHA-256 %3)"_qs.arg(
        host, error.description(), fingerprint);
    refused_ = {error.url(), reason, fingerprint, why == Verdict::NotTrusted};
    error.rejectCertificate();
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    // "Try again" on our page: the count starts afresh.
    if (showingStopped_ && isMainFrame && type == NavigationTypeLinkClicked) {
        recovery_.Reset();
        showingStopped_ = false;
    }
    const bool accepted = QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    // Before the other host's page begins, which would otherwise start at this one's zoom
    // (the engine keeps a view's zoom across its pages) and jump when its address comes.
    if (accepted && isMainFrame)
        ZoomFor(url);
    return accepted;
}

bool BrowserPage::TakeScriptedOpen(const QUrl& url) {
    return scriptedOpens_.removeOne(url);
}

void BrowserPage::LoadingChanged(const QWebEngineLoadingInfo& info) {
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        // A load of the user's own (or the page's) takes the place of the pending try.
        if (!retrying_)
            retry_.stop();
        retrying_ = false;
        return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        if (!info.isErrorPage()) {
            failed_.clear();
            attempts_ = 0;
        }
        return;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        return;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        break;
    }
    if (info.errorDomain() == QWebEngineLoadingInfo::CertificateErrorDomain &&
        info.url() == refused_.url) {
        ShowInPlace(RefusedCertificatePage(refused_.url, refused_.reason, refused_.fingerprint,
                                           refused_.untrustedIssuer));
        refused_ = {};
        return;
    }
    if (!LoadRetry::Retryable(info.errorDomain(), info.errorCode())) {
        // Shown by the engine's own page; said here too. A stop is the user's (or the
        // page's) own doing, and an HTTP status is the site's answer.
        if (info.errorDomain() != QWebEngineLoadingInfo::HttpStatusCodeDomain &&
            info.errorCode() != LoadRetry::Aborted)
            qCWarning(lcBrowser).noquote()
                << u"%1 failed to load (%2, error %3); not tried again"_qs.arg(
                       info.url().toDisplayString(), info.errorString(),
                       QString::number(info.errorCode()));
        return;
    }
    if (info.url() != failed_)
        attempts_ = 0;
    failed_ = info.url();
    const int delay = LoadRetry::DelayMs(attempts_++);
    qCWarning(lcBrowser).noquote() << u"%1 could not be loaded (%2); trying again in %3 s"_qs.arg(
        failed_.toDisplayString(), info.errorString(), QString::number(delay / 1000));
    const QString proxy =
        proxy_.isEmpty()
            ? ProxySetting::FromEnvironment(failed_, QProcessEnvironment::systemEnvironment())
            : proxy_;
    ShowInPlace(FailedPage(failed_, LoadRetry::Reason(info.errorDomain(), info.errorCode(),
                                                      info.errorString(), proxy)));
    retry_.start(delay);
    emit TryingAgain();
}

void BrowserPage::ShowInPlace(const QString& html) {
    // In place of the engine's error page, at the failed address: the page's history keeps
    // the address, not a page of ours.
    runJavaScript(
        QStringLiteral("document.open();document.write(%1);document.close();")
            .arg(QString::fromUtf8(QJsonDocument(QJsonArray{html}).toJson(QJsonDocument::Compact))
                     .mid(1)
                     .chopped(1)));
}

void BrowserPage::TryNow() {
    if (retry_.isActive()) {
        retry_.stop();
        Retry();
    }
}

void BrowserPage::Retry() {
    if (failed_.isEmpty())
        return;
    retrying_ = true;
    load(failed_);
}

QString BrowserPage::MessagePage(const QString& title, const QString& text, const QUrl& address,
                                 const QString& next, const QString& action) {
    static const QString page = [] {
        QFile file(QStringLiteral(":/browser/message.html"));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }();
    QString html = page;
    // Every value is the page's text, never its markup.
    html.replace(u"{{title}}"_qs, title.toHtmlEscaped())
        .replace(u"{{text}}"_qs, text.toHtmlEscaped())
        .replace(u"{{address}}"_qs, address.toDisplayString().toHtmlEscaped())
        .replace(u"{{next}}"_qs, next.toHtmlEscaped())
        .replace(u"{{href}}"_qs, QString::fromLatin1(address.toEncoded()).toHtmlEscaped())
        .replace(u"{{action}}"_qs, action.toHtmlEscaped());
    return html;
}

QString BrowserPage::StoppedPage(const QUrl& address, int times) {
    return MessagePage(tr("This page stopped working"),
                       tr("The process that shows the page ended abnormally %n times in a row, "
                          "so it is not loaded again by itself.",
                          nullptr, times),
                       address, QString(), tr("Try again"));
}

QString BrowserPage::RefusedCertificatePage(const QUrl& address, const QString& reason,
                                            const QString& fingerprint, bool untrustedIssuer) {
    QString details = tr("Host: %1. Certificate fingerprint (SHA-256): %2.")
                          .arg(address.host(), fingerprint.isEmpty() ? u"-"_qs : fingerprint);
    if (untrustedIssuer)
        details += u' ' + tr("If it is your organisation's own, an administrator can compare "
                             "the fingerprint and trust the certificate for this program with "
                             "\"corvella-ini trust\".");
    return MessagePage(tr("This site's certificate was refused"),
                       reason + u' ' + tr("Nothing was sent to the site."), address, details,
                       tr("Try again"));
}

QString BrowserPage::FailedPage(const QUrl& address, const QString& reason) {
    return MessagePage(tr("This page could not be loaded"), reason, address,
                       tr("It is tried again by itself as soon as it can be reached."),
                       tr("Try again"));
}
