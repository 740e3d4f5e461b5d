// Passwords the user keeps for the deployment's sign-in forms, in the desktop's keyring
// (PasswordKeyring). After a sign-in the user typed into a page is done (its form sent, its
// field gone after the page's request, or the page gone to another document: the page's
// script, scripts/passwords.js, says when), or the site's "Sign in" box (HTTP authentication)
// is answered, a box near the page's window asks whether to keep it: Save, Never for this
// site, Not now. When a document of an origin with a kept sign-in has a password field, the
// sign-in is handed to the program's world of the page: the user's name is filled, the password
// only when the user acts on the form, in the top document or a frame of its origin; the
// site's "Sign in" box is filled too. For that very origin only (scheme, host and port: never
// an http page with what an https one kept). The box comes filled only for a request to the
// deployment's own sites (the site of its address, the hosts its "sites" setting names) whose host
// is of the site of the page's top document: for an image or frame of another site it comes empty.
// The keyring is reached only then, off the window's thread. Without one, nothing is kept or filled
// and nothing is said but a line on standard error; a locked one fills nothing, and keeps only what
// its own prompt lets it.
#pragma once

#include "platform/keyring/PasswordKeyring.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

class BrowserPage;
class QAuthenticator;

class SavedPasswords : public QObject {
    Q_OBJECT
  public:
    // `deployment`: the deployment's name, which its keyring entries carry; `address`: its
    // address ("u"); `ownHosts`: the hosts it names as its own ("sites").
    SavedPasswords(const QString& deployment, const QUrl& address, const QStringList& ownHosts,
                   QObject* parent);
    // Offers to keep what `page` sends, fills its forms, and answers its sites' requests for
    // HTTP authentication with the "Sign in" box.
    void Watch(BrowserPage* page);

    // A URL's origin as a page's script writes it: "https://host", "http://host:8080".
    static QString OriginOf(const QUrl& url);

  private:
    void Sent(BrowserPage* page, const QString& origin, const QString& user,
              const QString& password);
    void Seen(BrowserPage* page, const QString& origin);
    void Ask(BrowserPage* page, const QString& origin, const QString& user,
             const QString& password);
    void SignInBox(BrowserPage* page, const QUrl& url, QAuthenticator* authenticator);
    std::function<std::optional<QList<PasswordKeyring::SignIn>>()>
    Lookup(const QString& origin, const QString& notDone) const;

    QString deployment_;
    const QUrl address_;
    const QStringList ownHosts_;
};
