// corvella-ini trust: the certificates a deployment trusts beyond the public roots, and the
// client certificates it offers. Where and how they are kept is TrustedCertificates' and
// ClientIdentity's to know.

#include "platform/core/OwnFolder.h"
#include "platform/literals/StringLiterals.h"
#include "platform/network/ClientIdentity.h"
#include "platform/network/TrustedCertificates.h"
#include "tools/Commands.h"
#include "tools/ToolOutput.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Keeps a client certificate file as it is (its key stays protected by its password).
int TrustClient(const QString& folder, const QString& file) {
    // Lower-cased so that Client.P12 passes like client.p12; only the part after the last dot
    // counts, so a.b.pem gives pem.
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix != u"p12" && suffix != u"pfx" && suffix != u"pem")
        return Fail(Problems, QStringLiteral("%1: a client certificate is a .p12 or .pfx file "
                                             "(PKCS#12) or a .pem file with the certificate "
                                             "and its key; nothing was kept")
                                  .arg(file));
    ClientIdentity identity;
    QString error;
    // Tried with an empty password. Unreadable refuses the file, Read lets the subject's name be
    // shown below, and any other outcome is taken as a key whose password is still to be asked
    // for; such a file is kept too.
    const auto outcome = ClientIdentity::Read(file, {}, &identity, &error);
    if (outcome == ClientIdentity::Outcome::Unreadable)
        return Fail(Problems, QStringLiteral("%1 is not a client certificate with its key (%2); "
                                             "nothing was kept")
                                  .arg(file, error));
    // Made only after the file has passed both checks, so a refused file leaves no new folder
    // behind.
    if (!OwnFolder::Make(folder))
        return Fail(FileError, QStringLiteral("cannot make %1").arg(folder));
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        return Fail(FileError,
                    QStringLiteral("cannot read %1: %2").arg(file, source.errorString()));
    const QByteArray content = source.readAll();
    // A private key: for its owner only, from the first byte written.
    QSaveFile kept(folder + u'/' + QFileInfo(file).fileName());
    // The || chain fixes the order: open, narrow the permissions, write, commit. QSaveFile puts
    // its content in place only at commit(), so a failure before that, a short write included,
    // leaves a file already kept under this name as it was; success replaces it.
    if (!kept.open(QIODevice::WriteOnly) ||
        !kept.setPermissions(QFile::ReadOwner | QFile::WriteOwner) ||
        kept.write(content) != content.size() || !kept.commit())
        return Fail(FileError,
                    QStringLiteral("cannot write %1: %2").arg(kept.fileName(), kept.errorString()));
    Out() << "client certificate " << QFileInfo(file).fileName() << "  "
          << (outcome == ClientIdentity::Outcome::Read
                  ? identity.certificate.subjectDisplayName()
                  : u"(its password is asked for once a run)"_s)
          << '\n';
    Out().flush();
    return Ok;
}

int ListTrusted(const QString& folder, const QString& clients) {
    for (const QString& path : ClientIdentity::Files(clients)) {
        ClientIdentity identity;
        const bool read =
            ClientIdentity::Read(path, {}, &identity) == ClientIdentity::Outcome::Read;
        Out() << "client " << QFileInfo(path).fileName() << "  "
              << (read ? identity.certificate.subjectDisplayName() : u"(its key has a password)"_s)
              << '\n';
    }
    for (const TrustedCertificates::Kept& kept : TrustedCertificates::List(folder))
        Out() << TrustedCertificates::Fingerprint(kept.certificate) << "  "
              << kept.certificate.subjectDisplayName() << "  (issued by "
              << kept.certificate.issuerDisplayName() << ", valid until "
              << kept.certificate.expiryDate().toString(Qt::ISODate) << ")\n";
    Out().flush();
    return Ok;
}

// `what` is tried both ways, as a client file's name and as a certificate's fingerprint. Problems
// comes back only when neither removed anything and no error was reported.
int RemoveTrusted(const QString& dir, const QString& folder, const QString& clients,
                  const QString& what) {
    QStringList removed;
    for (const QString& path : ClientIdentity::Files(clients)) {
        // The whole name must match, suffix and letter case included: client.p12 is not found by
        // client or by Client.p12.
        if (QFileInfo(path).fileName() != what)
            continue;
        if (!QFile::remove(path))
            return Fail(FileError, QStringLiteral("cannot remove %1").arg(path));
        removed << path;
    }
    QString error;
    removed << TrustedCertificates::Remove(folder, what, &error);
    // Printed before the error is looked at, so paths already deleted are reported even when the
    // call then ends in FileError.
    for (const QString& path : removed)
        Out() << "removed " << path << '\n';
    Out().flush();
    if (!error.isEmpty())
        return Fail(FileError, error);
    return !removed.isEmpty()
               ? Ok
               : Fail(Problems, QStringLiteral("no trusted certificate of %1 has the "
                                               "fingerprint %2")
                                    .arg(dir, what));
}

int TrustFile(const QString& folder, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(FileError, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    const QByteArray content = file.readAll();
    // A PEM file can hold several certificates, and each is kept below; DER is tried only when PEM
    // gives none.
    QList<QSslCertificate> found = QSslCertificate::fromData(content, QSsl::Pem);
    if (found.isEmpty())
        found = QSslCertificate::fromData(content, QSsl::Der);
    if (found.isEmpty())
        return Fail(Problems, QStringLiteral("%1 holds no certificate (PEM or DER); nothing was "
                                             "trusted")
                                  .arg(path));
    // Looks for the words anywhere in the raw bytes, so BEGIN RSA PRIVATE KEY matches as well. The
    // note leaves the exit code alone, and Keep is handed the parsed certificates, not the file.
    if (content.contains("PRIVATE KEY"))
        Err() << "corvella-ini: note: " << path
              << " also holds a private key; only the certificate is copied\n";
    for (const QSslCertificate& certificate : found) {
        QString error;
        // An empty result means failure and ends the loop; certificates kept in earlier rounds
        // stay kept.
        if (TrustedCertificates::Keep(folder, certificate, &error).isEmpty())
            return Fail(FileError, error);
        Out() << "trusted " << TrustedCertificates::Fingerprint(certificate) << "  "
              << certificate.subjectDisplayName() << '\n';
    }
    Out().flush();
    return Ok;
}

} // namespace

namespace Commands {

// Takes the folder from operands.first(), so the operand list must not be empty here; main checks
// the count against the command's row before it runs this.
int Trust(const Invocation& call) {
    const QString dir = call.operands.first();
    // One of: a file, --client FILE, --list, --remove FINGERPRINT|NAME.
    const int ways = (call.operands.size() == 2) + call.Has(u"--client"_s) + call.Has(u"--list"_s) +
                     call.Has(u"--remove"_s);
    // Each form given counts one: DIR alone gives 0 and DIR ca.pem --list gives 2, both refused,
    // while DIR --list gives 1.
    if (ways != 1)
        return Fail(Usage, u"trust takes a folder and a file, --client FILE, --list or "
                           "--remove FINGERPRINT|NAME (see --help)"_s);
    if (!QFileInfo(dir).isDir())
        return Fail(FileError, QStringLiteral("%1 is not a folder").arg(dir));
    const QString folder = TrustedCertificates::FolderIn(dir);
    const QString clients = ClientIdentity::FolderIn(dir);
    if (call.Has(u"--client"_s))
        return TrustClient(clients, call.Value(u"--client"_s));
    if (call.Has(u"--list"_s))
        return ListTrusted(folder, clients);
    if (call.Has(u"--remove"_s))
        return RemoveTrusted(dir, folder, clients, call.Value(u"--remove"_s));
    // With `ways` at 1 and none of the options present, the form counted is the second operand, so
    // operands[1] exists.
    return TrustFile(folder, call.operands[1]);
}

} // namespace Commands
