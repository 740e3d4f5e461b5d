// The sign-in box for a site or proxy that asks for HTTP authentication: names the host and the
// realm, asks for a user name and a password. The password is shown masked and goes nowhere
// but into the authenticator.
#pragma once

#include <QDialog>

class QAuthenticator;
class QLineEdit;

class LoginDialog : public QDialog {
    Q_OBJECT
  public:
    LoginDialog(const QString& host, const QString& realm, bool proxy, QWidget* owner);

    // Asks, with the fields filled with `user` and `password` when given; OK fills the
    // authenticator and returns true, Cancel empties it, which the engine takes as no answer
    // (it shows the server's own page and sends nothing more).
    static bool Ask(QAuthenticator* authenticator, const QString& host, bool proxy, QWidget* owner,
                    const QString& user = QString(), const QString& password = QString());

  private:
    QLineEdit* user_;
    QLineEdit* password_;
};
