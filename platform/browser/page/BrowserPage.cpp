#include "platform/browser/page/BrowserPage.h"

#include "platform/browser/logic/BrowserLog.h"
#include "platform/browser/page/DesktopOpener.h"
#include "platform/browser/page/Injections.h"
#include "platform/browser/page/OwnPages.h"
#include "platform/browser/page/PageBridge.h"
#include "platform/browser/page/PagePrinter.h"
#include "platform/browser/page/PageScripts.h"
#include "platform/browser/windows/FullScreenWindow.h"
#include "platform/browser/windows/LoginDialog.h"
#include "platform/literals/StringLiterals.h"
#include "platform/network/SchemeList.h"
#include "platform/network/SiteRule.h"

#include <QAuthenticator>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEngineView>

namespace {

qint64 Now() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// When an address last went to the desktop's browser, for every page of the program.
qint64 lastDesktopOpen = -1000000;

// How long after the user's click on a link its navigation still counts as that click's.
constexpr qint64 ClickCountsMs = 5000;

} // namespace

BrowserPage::BrowserPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent), retries_(new PageRetries(this)), zoom_(new PageZoom(this)) {
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [this](const QUrl&, QAuthenticator* authenticator, const QString& proxyHost) {
                LoginDialog::Ask(authenticator, proxyHost, true, Owner());
            });
    connect(this, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl& url, QAuthenticator* authenticator) {
                if (signIn_)
                    signIn_(url, authenticator);
                else
                    LoginDialog::Ask(authenticator, url.host(), false, Owner());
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
            [this](QWebEngineCertificateError error) { certificates_.Decide(error); });
    connect(this, &QWebEnginePage::printRequested, this, [this] {
        if (QWebEngineView* view = QWebEngineView::forPage(this))
            PagePrinter::Print(view);
    });
    connect(this, &QWebEnginePage::renderProcessTerminated, this,
            [this](RenderProcessTerminationStatus status, int) { RendererEnded(status); });
    connect(this, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus ||
            !certificates_.ShowIfRefused(this, info))
            retries_->Loading(info);
    });
    // What the program's scripts in the page tell the program.
    auto* bridge = bridge_ = PageBridge::Open(this);
    input_ = new InputFrame(this, bridge);
    const auto told = [this](const QUrl& url, ScriptedOpen how) {
        scriptedOpens_.append({url, how});
        // A request the engine refused leaves its word behind: only the newest few count.
        while (scriptedOpens_.size() > 8)
            scriptedOpens_.removeFirst();
    };
    connect(bridge, &PageBridge::Opened, this,
            [told](const QUrl& url) { told(url, ScriptedOpen::WithOpener); });
    connect(bridge, &PageBridge::OpenedWithoutOpener, this,
            [told](const QUrl& url) { told(url, ScriptedOpen::WithoutOpener); });
    connect(bridge, &PageBridge::ZoomStep, zoom_, &PageZoom::Step);
    connect(bridge, &PageBridge::BadgeSet, this, &BrowserPage::BadgeSet);
    connect(bridge, &PageBridge::SignInDone, this, &BrowserPage::SignInDone);
    connect(bridge, &PageBridge::PasswordFieldSeen, this, &BrowserPage::PasswordFieldSeen);
    connect(bridge, &PageBridge::LinkClicked, this, [this](const QUrl& url) {
        clickedLink_ = url;
        clickedAt_ = Now();
    });
    // The main frame's navigation has its address, or ended without one.
    connect(this, &QWebEnginePage::loadFinished, this, [this] { goingTo_.clear(); });
    connect(this, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
        goingTo_.clear();
        if (!showingStopped_ && url.scheme() != u"about")
            lastAddress_ = url;
        // Again when the address comes: a page the engine gives a renderer of its own begins
        // at 100 %.
        zoom_->ComeTo(url, true);
    });
}

BrowserPage::~BrowserPage() {
    delete fullScreen_.data();
}

QWidget* BrowserPage::Owner() const {
    QWebEngineView* view = QWebEngineView::forPage(this);
    return view ? view->window() : nullptr;
}

bool BrowserPage::HoldsUnsentInput() const {
    return bridge_->InputHeld();
}

QUrl BrowserPage::TopDocument() const {
    return goingTo_.isEmpty() ? url() : goingTo_;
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
    const QString how = status == CrashedTerminationStatus  ? u"crashed"_s
                        : status == KilledTerminationStatus ? u"killed"_s
                                                            : u"abnormal"_s;
    qCWarning(lcBrowser).noquote() << u"the page's renderer ended abnormally (%1); %2"_s.arg(
        how, again ? u"loading it again"_s : u"stopped retrying"_s);
    // Not from inside the engine's report.
    QTimer::singleShot(0, this, [this, address, again] {
        showingStopped_ = !again;
        if (again)
            load(address);
        else
            OwnPages::Show(this, OwnPages::Stopped(address, recovery_.Streak()));
    });
}

bool BrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    // "Try again" on our page: the count starts afresh.
    if (showingStopped_ && isMainFrame && type == NavigationTypeLinkClicked) {
        recovery_.Reset();
        showingStopped_ = false;
    }
    // Never the engine's own hand-over to the desktop, which would open it at once.
    if (SchemeList::LeavesTheProgram(url.scheme())) {
        input_->Find(
            [this, url](const InputFrame::Place& where) { emit OtherSchemeAsked(url, where); });
        return false;
    }
    // An address the organisation does not let the window or a frame show.
    if (addressRule_ && !addressRule_(url)) {
        NotShown(url, type, isMainFrame);
        return false;
    }
    const bool accepted = QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    // Before the other host's page begins, which would otherwise start at this one's zoom
    // (the engine keeps a view's zoom across its pages) and jump when its address comes.
    if (accepted && isMainFrame) {
        // A sign-in the user typed and the page did not send goes with its document.
        bridge_->Leaving();
        goingTo_ = url;
        zoom_->ComeTo(url);
    }
    return accepted;
}

void BrowserPage::NotShown(const QUrl& url, NavigationType type, bool isMainFrame) {
    const QString host = SiteRule::HostOf(url);
    const QString shown = host.isEmpty() ? url.scheme() + u':' : host;
    // A line for the log, at most one a second (a page may try without end).
    const auto say = [this](const QString& line) {
        if (Now() - saidAt_ < 1000)
            return;
        saidAt_ = Now();
        qCInfo(lcBrowser).noquote() << line;
    };
    if (!isMainFrame) {
        say(u"a frame's address is not shown: %1 is not among the organisation's addresses"_s.arg(
            shown));
        return;
    }
    // The user's own click on the link, just now: the link's address, of the web, to the
    // desktop's browser, at most once a second.
    const bool clicked = type == NavigationTypeLinkClicked && !clickedLink_.isEmpty() &&
                         clickedLink_ == url && Now() - clickedAt_ < ClickCountsMs;
    if (clicked)
        clickedLink_.clear();
    if (clicked && DesktopOpener::Takes(url)) {
        if (Now() - lastDesktopOpen >= 1000) {
            lastDesktopOpen = Now();
            DesktopOpener::Open(url);
            qCInfo(lcBrowser).noquote()
                << u"%1 is not among the organisation's addresses: opened in the desktop's "
                   u"browser on the user's click"_s.arg(host);
            emit StatusTextChanged(tr("Opened in your web browser: %1").arg(host));
        } else {
            say(u"%1 is not among the organisation's addresses: not opened again within a "
                u"second"_s.arg(host));
            emit StatusTextChanged(
                tr("Opened in your web browser a moment ago; not again so soon: %1").arg(host));
        }
        return;
    }
    say(u"the page's address is not shown: %1 is not among the organisation's addresses "
        u"(nothing opens without the user's click on its link)"_s.arg(shown));
    emit StatusTextChanged(
        tr("Not shown: your organisation does not let this window show %1").arg(shown));
}

void BrowserPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level,
                                           const QString& message, int line,
                                           const QString& source) {
    if (level != ErrorMessageLevel)
        return;
    if (const auto place = PageScripts::PlaceOf(source, line)) {
        qCWarning(lcBrowser).noquote() << u"the program's script %1, line %2: %3"_s.arg(
            place->name, QString::number(place->line), message.simplified().left(500));
        return;
    }
    if (!message.startsWith(Injections::FailureMark))
        return;
    qCWarning(lcBrowser).noquote() << u"the deployment's script %1"_s.arg(
        message.mid(Injections::FailureMark.size()).simplified().left(500));
}

BrowserPage::ScriptedOpen BrowserPage::TakeScriptedOpen(const QUrl& url) {
    for (qsizetype i = 0; i < scriptedOpens_.size(); ++i) {
        if (scriptedOpens_[i].first == url)
            return scriptedOpens_.takeAt(i).second;
    }
    return ScriptedOpen::None;
}
