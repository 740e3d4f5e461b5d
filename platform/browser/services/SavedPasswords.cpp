#include "platform/browser/services/SavedPasswords.h"

#include "platform/browser/logic/BrowserLog.h"
#include "platform/browser/page/BrowserPage.h"
#include "platform/browser/page/PageScripts.h"
#include "platform/browser/windows/LoginDialog.h"
#include "platform/keyring/PasswordKeyring.h"
#include "platform/literals/StringLiterals.h"
#include "platform/network/SiteRule.h"

#include <QAuthenticator>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <functional>
#include <memory>

namespace {

using Entries = std::optional<QList<PasswordKeyring::SignIn>>;

// How long the "Sign in" box waits for the keyring before it comes without a kept sign-in.
constexpr int KeyringWaitMs = 5000;

// The keyring's calls run in threads that nothing waits for as the program ends: a call can
// wait for the keyring's own prompt as long as the user leaves it open (or for ever, on a
// desktop that has no prompt to show), and the application waits for its global pool's
// threads as it goes. So the pool is never destroyed, and neither is the object that takes the
// results back to the window's thread (made there, at the first call).
QThreadPool& KeyringThreads() {
    static auto* const pool = new QThreadPool;
    return *pool;
}
QObject& Courier() {
    static auto* const courier = new QObject;
    return *courier;
}

// Runs `work` off the window's thread and hands its result to `done` on the window's thread,
// unless `context` is gone by then; `context` is looked at on the window's thread only.
template <class Result>
void OffThread(QObject* context, std::function<Result()> work,
               std::function<void(const Result&)> done) {
    QPointer<QObject> guard(context);
    QObject* courier = &Courier();
    KeyringThreads().start([guard, courier, work = std::move(work), done = std::move(done)] {
        const Result result = work();
        QMetaObject::invokeMethod(
            courier,
            [guard, result, done] {
                if (guard)
                    done(result);
            },
            Qt::QueuedConnection);
    });
}

} // namespace

SavedPasswords::SavedPasswords(const QString& deployment, const QUrl& address,
                               const QStringList& ownHosts, QObject* parent)
    : QObject(parent), deployment_(deployment), address_(address), ownHosts_(ownHosts) {}

void SavedPasswords::Watch(BrowserPage* page) {
    connect(page, &BrowserPage::SignInDone, this,
            [this, page](const QString& origin, const QString& user, const QString& password) {
                Sent(page, origin, user, password);
            });
    connect(page, &BrowserPage::PasswordFieldSeen, this,
            [this, page](const QString& origin) { Seen(page, origin); });
    page->SetSignIn([guard = QPointer(this), page](const QUrl& url, QAuthenticator* authenticator) {
        if (guard)
            guard->SignInBox(page, url, authenticator);
    });
}

QString SavedPasswords::OriginOf(const QUrl& url) {
    const int port = url.port();
    const bool usual = port < 0 || (url.scheme() == u"http" && port == 80) ||
                       (url.scheme() == u"https" && port == 443);
    return url.scheme() + u"://"_s + url.host(QUrl::FullyEncoded) +
           (usual ? QString() : u':' + QString::number(port));
}

void SavedPasswords::SignInBox(BrowserPage* page, const QUrl& url, QAuthenticator* authenticator) {
    // The engine waits for the answer; the window's events run meanwhile, as in the box.
    const QString origin = OriginOf(url);
    auto entries = std::make_shared<Entries>();
    QEventLoop wait;
    OffThread<Entries>(&wait, Lookup(origin, u"the sign-in box comes empty"_s),
                       [entries, &wait](const Entries& found) {
                           *entries = found;
                           wait.quit();
                       });
    // A keyring that does not answer in time fills nothing.
    QTimer::singleShot(KeyringWaitMs, &wait, &QEventLoop::quit);
    wait.exec();
    // Filled only for the deployment's own sites, and only when the top document is of the
    // request's site: a page of another site (its image, its frame) gets an empty box.
    const bool fills =
        !SiteRule::Leaves(url, address_, ownHosts_) && !SiteRule::Leaves(url, page->TopDocument());
    PasswordKeyring::SignIn kept;
    for (const PasswordKeyring::SignIn& entry : entries->value_or(QList<PasswordKeyring::SignIn>()))
        if (fills && !entry.never && entry.origin == origin)
            kept = entry;
    if (!LoginDialog::Ask(authenticator, url.host(), false, page->Owner(), kept.user,
                          kept.password))
        return;
    if (*entries)
        Sent(page, origin, authenticator->user(), authenticator->password());
}

// The keyring's entries of `origin`, looked up off the window's thread; without a keyring, a
// line that says what is not done for want of one.
std::function<Entries()> SavedPasswords::Lookup(const QString& origin,
                                                const QString& notDone) const {
    return [deployment = deployment_, origin, notDone] {
        QString error;
        Entries entries = PasswordKeyring::Find(deployment, origin, &error);
        if (!entries)
            qCInfo(lcBrowser).noquote()
                << u"%1: the keyring cannot be reached (%2)"_s.arg(notDone, error);
        return entries;
    };
}

void SavedPasswords::Seen(BrowserPage* page, const QString& origin) {
    QPointer<BrowserPage> target(page);
    // The site the forms the password goes into may send to.
    const QString site = SiteRule::SiteOf(QUrl(origin).host());
    OffThread<Entries>(this, Lookup(origin, u"no sign-in filled"_s),
                       [target, origin, site](const Entries& entries) {
                           if (!target || !entries)
                               return;
                           for (const PasswordKeyring::SignIn& entry : *entries) {
                               if (entry.never || entry.origin != origin)
                                   continue;
                               // In the program's world, which no page script reaches; the script
                               // fills only a document of that origin, whatever the page became
                               // meanwhile, and the password only when the user acts on the form.
                               target->runJavaScript(
                                   PageScripts::FillCall(origin, site, entry.user, entry.password),
                                   QWebEngineScript::ApplicationWorld);
                               return;
                           }
                       });
}

void SavedPasswords::Sent(BrowserPage* page, const QString& origin, const QString& user,
                          const QString& password) {
    QPointer<BrowserPage> target(page);
    OffThread<Entries>(this, Lookup(origin, u"no password kept"_s),
                       [this, target, origin, user, password](const Entries& entries) {
                           if (!target || !entries)
                               return;
                           for (const PasswordKeyring::SignIn& entry : *entries)
                               if (entry.never ||
                                   (entry.user == user && entry.password == password))
                                   return; // never asked for this site, or kept as it is
                           Ask(target, origin, user, password);
                       });
}

void SavedPasswords::Ask(BrowserPage* page, const QString& origin, const QString& user,
                         const QString& password) {
    const QWebEngineView* view = QWebEngineView::forPage(page);
    auto* box = new QMessageBox(view ? view->window() : nullptr);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->setIcon(QMessageBox::Question);
    box->setWindowTitle(tr("Save password"));
    const QString host = QUrl(origin).host();
    // The user name is the page's: shown as it was typed, never as markup.
    box->setTextFormat(Qt::PlainText);
    box->setText(user.isEmpty() ? tr("Save the password for %1?").arg(host)
                                : tr("Save the password of %1 for %2?").arg(user, host));
    box->setInformativeText(tr("It is kept in the desktop's keyring."));
    QPushButton* save = box->addButton(tr("&Save"), QMessageBox::AcceptRole);
    QPushButton* never = box->addButton(tr("Ne&ver for this site"), QMessageBox::DestructiveRole);
    box->addButton(tr("Not &now"), QMessageBox::RejectRole);
    box->setDefaultButton(save);
    connect(box, &QMessageBox::finished, this, [this, box, save, never, origin, user, password] {
        const QAbstractButton* chosen = box->clickedButton();
        if (chosen != save && chosen != never)
            return;
        PasswordKeyring::SignIn entry{origin, chosen == never ? QString() : user,
                                      chosen == never ? QString() : password, chosen == never};
        OffThread<QString>(
            this,
            [deployment = deployment_, entry] {
                QString error;
                return PasswordKeyring::Save(deployment, entry, &error)
                           ? QString()
                           : (error.isEmpty() ? u"refused"_s : error);
            },
            [origin](const QString& error) {
                if (!error.isEmpty())
                    qCWarning(lcBrowser).noquote()
                        << u"the sign-in for %1 is not kept: %2"_s.arg(origin, error);
            });
    });
    box->open();
}
