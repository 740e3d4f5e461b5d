/*
 * Finds the client certificate files of a folder and turns one of them into a certificate with its
 * key. Read goes by the file's ending: PKCS#12 is unpacked in one step, while other files are
 * taken as PEM, where certificate and key are looked for separately. After NeedsPassword a caller
 * can call again with another password. `identity` is written only on Read, `error` only on
 * Unreadable.
 */
#include "platform/network/ClientIdentity.h"

#include "platform/literals/StringLiterals.h"

#include <QDir>
#include <QFile>

namespace {

bool IsPkcs12(const QString& path) {
    return path.endsWith(u".p12", Qt::CaseInsensitive) ||
           path.endsWith(u".pfx", Qt::CaseInsensitive);
}

} // namespace

QString ClientIdentity::FolderIn(const QString& deploymentFolder) {
    return QDir(deploymentFolder).filePath(u"certificates/client"_s);
}

QStringList ClientIdentity::Files(const QString& folder) {
    const QDir dir(folder);
    QStringList files;
    for (const QString& name :
         dir.entryList({u"*.p12"_s, u"*.pfx"_s, u"*.pem"_s}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

ClientIdentity::Outcome ClientIdentity::Read(const QString& path, const QByteArray& password,
                                             ClientIdentity* identity, QString* error) {
    const auto unreadable = [&](const QString& why) {
        if (error)
            *error = why;
        return Outcome::Unreadable;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(file.errorString());
    if (IsPkcs12(path)) {
        QSslKey key;
        QSslCertificate certificate;
        if (QSslCertificate::importPkcs12(&file, &key, &certificate, nullptr, password) &&
            !certificate.isNull() && !key.isNull()) {
            *identity = {certificate, key};
            return Outcome::Read;
        }
        // A PKCS#12 file does not say whether the password or the file is wrong.
        return Outcome::NeedsPassword;
    }
    const QByteArray pem = file.readAll();
    // Takes the first certificate of the file; with none, value() falls back to a null
    // certificate, which the next check reports.
    const QSslCertificate certificate =
        QSslCertificate::fromData(pem, QSsl::Pem).value(0, QSslCertificate());
    if (certificate.isNull())
        return unreadable(u"no certificate in PEM form"_s);
    if (!pem.contains("PRIVATE KEY-----"))
        return unreadable(u"no private key beside the certificate"_s);
    // QSslKey must be told the algorithm before it decodes, so each is tried until one yields a
    // key of the same algorithm as the certificate's public key.
    for (const QSsl::KeyAlgorithm algorithm : {QSsl::Rsa, QSsl::Ec, QSsl::Dsa}) {
        const QSslKey key(pem, algorithm, QSsl::Pem, QSsl::PrivateKey, password);
        if (!key.isNull() && key.algorithm() == certificate.publicKey().algorithm()) {
            *identity = {certificate, key};
            return Outcome::Read;
        }
    }
    // The PEM text of a protected key says ENCRYPTED, so the failure is put down to the password;
    // without that word another password would not help.
    if (pem.contains("ENCRYPTED"))
        return Outcome::NeedsPassword;
    return unreadable(u"the private key cannot be read"_s);
}
