// A client certificate with its private key, as a deployment keeps it for sites that ask for
// one: a PKCS#12 file (.p12, .pfx) or a PEM file that holds the certificate and its key, in
// the deployment's "certificates/client" folder. A key protected by a password is read with
// it; the password is the caller's to ask for and to forget.
#pragma once

#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>

class ClientIdentity {
  public:
    enum class Outcome { Read, NeedsPassword, Unreadable };

    // The folder of a deployment's client certificates.
    static QString FolderIn(const QString& deploymentFolder);
    // The client certificate files of that folder, by name.
    static QStringList Files(const QString& folder);

    // Reads `path` with `password` (empty: none). NeedsPassword: the key is protected and the
    // password is missing or wrong; Unreadable: not a certificate with its key (`error` says
    // why).
    static Outcome Read(const QString& path, const QByteArray& password, ClientIdentity* identity,
                        QString* error = nullptr);

    QSslCertificate certificate;
    QSslKey key;
};
