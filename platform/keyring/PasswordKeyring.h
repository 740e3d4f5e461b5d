// The sign-ins a user chose to keep, in the desktop's keyring: the Secret Service
// (org.freedesktop.secrets: GNOME Keyring, KWallet) through libsecret. Each is an item of the
// schema "org.corvella.Password" with the deployment's name and the origin (scheme, host and
// port) among its attributes and in its label, so that deployments never see each other's;
// "Never for this site" is an item too, without a password. Nothing of it is kept anywhere
// else. Every call waits for the keyring: call it off the window's thread. Looking up leaves a
// locked item alone, never unlocking it; keeping one in a locked keyring waits for the
// keyring's own prompt.
#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace PasswordKeyring {

struct SignIn {
    QString origin; // "https://intranet.corp.example:8443", as a URL's origin
    QString user;
    QString password; // empty for a "never" entry, and in List()
    bool never = false;
};

// The entries of `deployment` for `origin`, with their passwords; nothing when the keyring
// cannot be reached (`error` says why).
std::optional<QList<SignIn>> Find(const QString& deployment, const QString& origin,
                                  QString* error = nullptr);
// Keeps `signIn`, replacing an entry of the same origin and user; false when nothing was kept.
bool Save(const QString& deployment, const SignIn& signIn, QString* error = nullptr);
// Every entry of `deployment`, without passwords.
std::optional<QList<SignIn>> List(const QString& deployment, QString* error = nullptr);
// Removes the entries of `deployment` whose origin's host is `host`; how many, or -1.
int Forget(const QString& deployment, const QString& host, QString* error = nullptr);

} // namespace PasswordKeyring
