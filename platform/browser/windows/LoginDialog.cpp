/*
 * Collects a user name and password in a modal dialog and writes them into the caller's
 * authenticator. Ask is the way in: it builds the dialog on the stack, fills in the given values
 * and blocks until the user answers. The authenticator is both input and output, as its realm is
 * shown before its contents are replaced.
 */
#include "platform/browser/windows/LoginDialog.h"

#include <QAuthenticator>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

// The proxy flag changes just the wording of the introduction. Both fields exist before the
// layout, which places them in the form.
LoginDialog::LoginDialog(const QString& host, const QString& realm, bool proxy, QWidget* owner)
    : QDialog(owner), user_(new QLineEdit(this)), password_(new QLineEdit(this)) {
    setWindowTitle(tr("Sign in"));
    setModal(true);
    password_->setEchoMode(QLineEdit::Password);
    // Host and realm come from the server: plain text, never markup.
    auto* intro = new QLabel(proxy ? tr("The proxy %1 asks for a user name and password.").arg(host)
                                   : tr("%1 asks for a user name and password.").arg(host),
                             this);
    intro->setTextFormat(Qt::PlainText);
    intro->setWordWrap(true);
    auto* form = new QFormLayout;
    // A server may give no realm; the row is then left out rather than shown empty.
    if (!realm.isEmpty()) {
        auto* realmLabel = new QLabel(realm, this);
        realmLabel->setTextFormat(Qt::PlainText);
        realmLabel->setWordWrap(true);
        form->addRow(tr("Realm:"), realmLabel);
    }
    form->addRow(tr("User name:"), user_);
    form->addRow(tr("Password:"), password_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // A box of its content's size: nothing to maximise.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    user_->setFocus();
}

bool LoginDialog::Ask(QAuthenticator* authenticator, const QString& host, bool proxy,
                      QWidget* owner, const QString& user, const QString& password) {
    LoginDialog dialog(host, authenticator->realm(), proxy, owner);
    dialog.user_->setText(user);
    dialog.password_->setText(password);
    // Esc and the window's close button end here too, as both reject a dialog.
    if (dialog.exec() != QDialog::Accepted) {
        *authenticator = QAuthenticator();
        return false;
    }
    // The fields are read after exec() returns, while the dialog is still alive; they go with it
    // at the end of the function.
    authenticator->setUser(dialog.user_->text());
    authenticator->setPassword(dialog.password_->text());
    return true;
}
