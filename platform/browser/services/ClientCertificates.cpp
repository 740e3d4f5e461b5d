/*
 * Puts the client certificates of a folder into the profile's store and answers the requests of
 * sites that want one. The two halves meet only in the engine: Load fills the store, and Choose
 * sees just the list the engine offers with a request, so a certificate must be loaded before the
 * request it is to serve. Choose goes from the case that needs no question to the one that needs
 * the user: nothing offered, one offered, one picked by rule, then a list. Each way through it
 * ends in one select or selectNone.
 */
#include "platform/browser/services/ClientCertificates.h"

#include "platform/browser/logic/BrowserLog.h"
#include "platform/literals/StringLiterals.h"
#include "platform/network/ClientIdentity.h"
#include "platform/network/SiteRule.h"

#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSslCertificate>
#include <QWebEngineClientCertificateSelection>
#include <QWebEngineClientCertificateStore>
#include <QWebEngineProfile>

// Reads no certificate yet; it keeps the folder's path and the values that decide later which
// hosts count as the deployment's own. The profile is borrowed, and must still be there when Load
// runs.
ClientCertificates::ClientCertificates(QWebEngineProfile* profile, const QString& deploymentFolder,
                                       const QUrl& address, const QStringList& ownHosts,
                                       const QList<CertificateRule>& rules, QObject* parent)
    : QObject(parent), profile_(profile), folder_(ClientIdentity::FolderIn(deploymentFolder)),
      address_(address), ownHosts_(ownHosts), rules_(rules) {}

void ClientCertificates::Load() {
    if (loaded_)
        return;
    // Set before the first box, not after the loop: a password box runs its own event loop, and a
    // second call arriving meanwhile would otherwise ask for the same passwords again.
    loaded_ = true;
    for (const QString& path : ClientIdentity::Files(folder_)) {
        const QString name = QFileInfo(path).fileName();
        ClientIdentity identity;
        QString error;
        QByteArray password;
        // The first try has an empty password, so a file that needs none is read without a box;
        // only NeedsPassword enters the loop below. With one wrong entry the order is: read, box,
        // read, box with the other text, read.
        auto outcome = ClientIdentity::Read(path, password, &identity, &error);
        bool asked = false;
        while (outcome == ClientIdentity::Outcome::NeedsPassword) {
            bool ok = false;
            const QString typed = QInputDialog::getText(
                nullptr, tr("Client certificate"),
                asked ? tr("The password is not right. The password of the client certificate "
                           "%1:")
                            .arg(name)
                      : tr("The password of the client certificate %1, for this run:").arg(name),
                QLineEdit::Password, QString(), &ok);
            // Cancel leaves `outcome` at NeedsPassword, which the switch below reports as left
            // out; the loop over the files then goes on with the next one.
            if (!ok)
                break;
            asked = true;
            password = typed.toUtf8();
            outcome = ClientIdentity::Read(path, password, &identity, &error);
        }
        password.fill('\0');
        switch (outcome) {
        case ClientIdentity::Outcome::Read:
            // Reached only once a read has succeeded, so `identity` holds both parts: the
            // certificate the site sees and the key that proves it.
            profile_->clientCertificateStore()->add(identity.certificate, identity.key);
            qCInfo(lcBrowser).noquote() << u"client certificate %1 offered to sites (%2)"_s.arg(
                name, identity.certificate.subjectDisplayName());
            break;
        case ClientIdentity::Outcome::NeedsPassword:
            qCWarning(lcBrowser).noquote()
                << u"client certificate %1 left out for this run: no password given"_s.arg(name);
            break;
        case ClientIdentity::Outcome::Unreadable:
            qCWarning(lcBrowser).noquote()
                << u"client certificate %1 left out: %2"_s.arg(name, error);
            break;
        }
    }
}

// Runs its boxes modally and answers before it returns. It changes nothing in the object, so the
// same site asking again goes through the same steps and may ask the user again.
void ClientCertificates::Choose(QWebEngineClientCertificateSelection selection,
                                QWidget* owner) const {
    const QList<QSslCertificate> offered = selection.certificates();
    const QString host = selection.host().host();
    if (offered.isEmpty()) {
        qCWarning(lcBrowser).noquote()
            << u"%1 asks for a client certificate; none fits"_s.arg(host);
        selection.selectNone();
        return;
    }
    if (offered.size() == 1) {
        const QSslCertificate& only = offered.first();
        // Without a question only to the deployment's own sites: any other host (an image or a
        // frame of another site will do) could learn who the user is from it.
        if (SiteRule::Leaves(selection.host(), address_, ownHosts_)) {
            QMessageBox box(QMessageBox::Question, tr("Client certificate"),
                            tr("%1 asks for a certificate to identify you. Send %2 (issued by "
                               "%3)?")
                                .arg(host, only.subjectDisplayName(), only.issuerDisplayName()),
                            QMessageBox::NoButton, owner);
            QPushButton* send = box.addButton(tr("&Send"), QMessageBox::AcceptRole);
            QPushButton* cancel = box.addButton(QMessageBox::Cancel);
            // Cancel is the default, so that Enter pressed without reading sends nothing.
            box.setDefaultButton(cancel);
            box.exec();
            // Compared with Send and not with Cancel, so that any other way of leaving the box
            // counts as a no.
            if (box.clickedButton() != send) {
                qCInfo(lcBrowser).noquote() << u"client certificate %1 not sent to %2"_s.arg(
                    only.subjectDisplayName(), host);
                selection.selectNone();
                return;
            }
        }
        qCInfo(lcBrowser).noquote()
            << u"client certificate %1 sent to %2"_s.arg(only.subjectDisplayName(), host);
        selection.select(only);
        return;
    }
    // The organisation's choice, for its own sites only, as the one certificate above.
    if (!rules_.isEmpty() && !SiteRule::Leaves(selection.host(), address_, ownHosts_)) {
        // Pick gives a position in `offered`, so 0 is a match and only a negative result means
        // that no single certificate was found. In that case nothing is answered here, and control
        // falls through to the list below.
        const qsizetype picked = CertificateRule::Pick(rules_, offered);
        if (picked >= 0) {
            qCInfo(lcBrowser).noquote()
                << u"client certificate %1 sent to %2, the one of %3 the organisation's rule "
                   "matches"_s.arg(offered[picked].subjectDisplayName(), host,
                                   QString::number(offered.size()));
            selection.select(offered[picked]);
            return;
        }
        qCInfo(lcBrowser).noquote()
            << u"the organisation's rule matches none or several of the %1 client certificates "
               "%2 asks for; the user chooses"_s.arg(QString::number(offered.size()), host);
    }
    // Built in the order of `offered`, because the box hands back a text and not a row. Issuer and
    // expiry date help to tell apart certificates with the same subject, such as an old one and
    // its renewal.
    QStringList items;
    for (const QSslCertificate& certificate : offered)
        items << tr("%1 (issued by %2, valid until %3)")
                     .arg(
                         certificate.subjectDisplayName(), certificate.issuerDisplayName(),
                         QLocale().toString(certificate.expiryDate().date(), QLocale::ShortFormat));
    bool ok = false;
    const QString chosen =
        QInputDialog::getItem(owner, tr("Client certificate"),
                              tr("%1 asks for a certificate to identify you. Which one?").arg(host),
                              items, 0, false, &ok);
    const qsizetype index = items.indexOf(chosen);
    // Both are tested before `index` is used: Cancel clears `ok` whatever text comes back, and a
    // text that is not in the list gives -1, which must not reach `offered`.
    if (!ok || index < 0) {
        qCInfo(lcBrowser).noquote() << u"no client certificate sent to %1"_s.arg(host);
        selection.selectNone();
        return;
    }
    qCInfo(lcBrowser).noquote() << u"client certificate %1 sent to %2"_s.arg(
        offered[index].subjectDisplayName(), host);
    selection.select(offered[index]);
}
