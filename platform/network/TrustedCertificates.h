// The certificates a deployment trusts beyond the public roots: a server's own certificate or
// the certificate of the organisation's authority, as PEM files in the deployment's folder
// (TrustedCertificates::FolderIn). A server's chain is accepted by them only when it ends in
// one of them and is otherwise sound: every signature, every certificate valid at the time,
// the server certificate made for the host and for servers.
#pragma once

#include <QDateTime>
#include <QList>
#include <QSslCertificate>
#include <QString>
#include <QStringList>

class TrustedCertificates {
  public:
    enum class Verdict {
        Trusted,     // ends in one of them and is sound
        NotTrusted,  // ends in none of them (or they are none)
        WrongHost,   // made for another host name
        NotValidNow, // expired, or not valid yet
        Unsound,     // anything else: a signature, a purpose, a malformed certificate
    };

    TrustedCertificates() = default;
    explicit TrustedCertificates(QList<QSslCertificate> certificates);

    // The folder of a deployment's trusted certificates: "certificates" in its folder.
    static QString FolderIn(const QString& deploymentFolder);
    // The certificates of every PEM file of that folder (none when it is missing); a file that
    // holds none is named in `problems`. A folder or a file that another user could change
    // (one not the user's or root's, or that others may write to) is left out, and said in
    // `refused` ("PATH: why"): another user's certificate would hold for every host.
    static TrustedCertificates Load(const QString& folder, QStringList* problems = nullptr,
                                    QStringList* refused = nullptr);

    const QList<QSslCertificate>& Certificates() const { return certificates_; }

    // The folder's files as Load reads them, each certificate with the file it is in.
    struct Kept {
        QString path;
        QSslCertificate certificate;
    };
    static QList<Kept> List(const QString& folder);
    // Keeps `certificate` in the folder (made when missing) under FileName; the path written,
    // or empty with `error`.
    static QString Keep(const QString& folder, const QSslCertificate& certificate, QString* error);
    // Removes the files that hold only the certificate of `fingerprint` (as Fingerprint gives
    // it, any case, colons optional); the paths removed, or `error` for one that stayed.
    static QStringList Remove(const QString& folder, const QString& fingerprint, QString* error);

    // The verdict on the chain a server presented for `host` (its own certificate first, then
    // what it sent of the rest), at `now`.
    Verdict Check(const QList<QSslCertificate>& chain, const QString& host,
                  const QDateTime& now = QDateTime::currentDateTimeUtc()) const;

    // A certificate's SHA-256 fingerprint as administrators compare it: "AB:CD:…".
    static QString Fingerprint(const QSslCertificate& certificate);
    // The file name a certificate is kept under: its fingerprint, without colons, ".pem".
    static QString FileName(const QSslCertificate& certificate);

  private:
    QList<QSslCertificate> certificates_;
};
