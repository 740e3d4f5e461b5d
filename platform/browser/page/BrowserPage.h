// The page of every browser view of the program: what a desktop browser does for its pages,
// each job a part of its own the page owns.
// - Proxy authentication asks the user (LoginDialog); nothing is sent that the user did not
//   type, and Cancel sends nothing more. A site's own sign-in box (HTTP authentication) is
//   answered by whoever keeps the user's sign-ins (SetSignIn), else it is LoginDialog, empty.
// - Full screen is granted and shown in a FullScreenWindow. (Permission requests are
//   answered by the Browser that made the page.)
// - window.print() opens the print dialog (PagePrinter).
// - Certificates the engine doubts: CertificateRefusal.
// - A renderer that ends abnormally is started again on the page's last address; after
//   RendererRecovery gives up, a page of ours says so and offers to try again.
// - A load that fails because of the network: PageRetries.
// - Each host's zoom: PageZoom.
// - What the program's scripts in the page tell the program: PageBridge (the scripts and
//   their names: PageScripts).
// - An address of a scheme the program does not show (SchemeList::LeavesTheProgram), which the
//   engine hands over only after the user's click or key, is not opened here: the page says
//   where the user's input was (InputFrame) and whoever made the page decides.
#pragma once

#include "platform/browser/logic/RendererRecovery.h"
#include "platform/browser/page/CertificateRefusal.h"
#include "platform/browser/page/InputFrame.h"
#include "platform/browser/page/PageRetries.h"
#include "platform/browser/page/PageZoom.h"

#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <functional>
#include <utility>

class FullScreenWindow;
class PageBridge;
class QAuthenticator;

class BrowserPage : public QWebEnginePage {
    Q_OBJECT
  public:
    BrowserPage(QWebEngineProfile* profile, QObject* parent);
    ~BrowserPage() override;

    // The certificate check, the retries and the zoom of the page.
    CertificateRefusal& Certificates() { return certificates_; }
    PageRetries& Retries() { return *retries_; }
    PageZoom& Zoom() { return *zoom_; }
    // The addresses the page and its frames may show (AddressAllowList::Allows); none: every
    // address. Any other is not shown: a frame's navigation there is refused, and so is the
    // main frame's, which says so in the page's status text; a web address goes to the
    // desktop's browser instead only from the user's own click on its link in the top
    // document, and at most once a second.
    void SetAddressRule(std::function<bool(const QUrl&)> rule) { addressRule_ = std::move(rule); }
    // Who answers the sign-in boxes of the page's sites (HTTP authentication) instead of an
    // empty LoginDialog: the user's kept sign-ins.
    using SignIn = std::function<void(const QUrl& url, QAuthenticator* authenticator)>;
    void SetSignIn(SignIn answer) { signIn_ = std::move(answer); }

    // Whether the script of the page's top document or of a frame of its origin asked for a
    // window at `url` (window.open), and whether it keeps its opener (without "noopener"), as
    // the oldest such request not yet taken. A link, even with a new-window target, has no
    // opener, and a frame of another origin tells nothing. Taken once.
    enum class ScriptedOpen { None, WithOpener, WithoutOpener };
    ScriptedOpen TakeScriptedOpen(const QUrl& url);
    // The window of the page's view, which the page's boxes belong to; nullptr without one.
    QWidget* Owner() const;
    // The address of the page's top document: the one its main frame is going to while that
    // navigation has not yet given the page its address (its requests, a sign-in the server
    // asks for among them, come before), else the page's address.
    QUrl TopDocument() const;
    // Whether the page holds text the user typed and did not send that the engine would not put
    // back if it loaded the page again (PageBridge::InputHeld).
    bool HoldsUnsentInput() const;

  signals:
    // The page set its badge: a count, 0 to clear it, -1 for one without a number.
    void BadgeSet(int count);
    // The program's sign-in script (PageBridge): a sign-in the user typed is done; the
    // document has a password field.
    void SignInDone(const QString& origin, const QString& user, const QString& password);
    void PasswordFieldSeen(const QString& origin);
    // The user's click or key asked for `url`, of a scheme the program does not show; the input
    // was at `where`.
    void OtherSchemeAsked(const QUrl& url, const InputFrame::Place& where);
    // What the page's window tells the user in its status bar (the page's status text): an
    // address not shown, or handed to the desktop's browser.
    void StatusTextChanged(const QString& text);

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    // Says on standard error when a script of the program's own (PageScripts) or of the
    // deployment's (Injections) failed; a page can write the same, which makes no more than a
    // line.
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                  int line, const QString& source) override;

  private:
    void RendererEnded(RenderProcessTerminationStatus status);
    // An address the page may not show: what becomes of it (see SetAddressRule).
    void NotShown(const QUrl& url, NavigationType type, bool isMainFrame);
    void FullScreen(bool on);

    RendererRecovery recovery_;
    std::function<bool(const QUrl&)> addressRule_;
    SignIn signIn_;
    QUrl lastAddress_;
    // The main frame's navigation that has not yet brought its address; empty when none.
    QUrl goingTo_;
    bool showingStopped_ = false;
    QPointer<FullScreenWindow> fullScreen_;
    PageBridge* bridge_ = nullptr;
    InputFrame* input_ = nullptr;
    CertificateRefusal certificates_;
    PageRetries* retries_;
    PageZoom* zoom_;
    // The windows the page's script asked for, oldest first.
    QList<std::pair<QUrl, ScriptedOpen>> scriptedOpens_;
    // The link of the top document the user last clicked, and when (Now()); taken once.
    QUrl clickedLink_;
    qint64 clickedAt_ = 0;
    // When the last line about an address not shown was written.
    qint64 saidAt_ = -1000;
};
