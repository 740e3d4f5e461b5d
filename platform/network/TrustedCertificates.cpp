/*
 * Keeps a folder of trusted certificates and judges a server's chain against them. Load reads the
 * folder into an object whose Check builds an OpenSSL store from its certificates, runs the
 * verification and maps the error to a verdict. List, Keep and Remove work on the files alone, so
 * an object loaded earlier does not see their changes.
 */
#include "platform/network/TrustedCertificates.h"

#include "platform/core/OwnFolder.h"
#include "platform/literals/StringLiterals.h"
#include "platform/network/CryptoLibrary.h"
#include "platform/start/DeploymentFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QSaveFile>
#include <memory>
#include <vector>

namespace {

// Freed by the library's own function for it.
template <typename T> using Owned = std::unique_ptr<T, void (*)(T*)>;

Owned<X509> ToX509(const CryptoLibrary& crypto, const QSslCertificate& certificate) {
    const QByteArray der = certificate.toDer();
    // d2i_X509 moves the pointer it is given past what it read, so it gets this one; `der` must
    // stay alive through the call. A failed decoding gives an empty Owned.
    const auto* data = reinterpret_cast<const unsigned char*>(der.constData());
    return Owned<X509>(crypto.d2i_X509(nullptr, &data, der.size()), crypto.X509_free);
}

TrustedCertificates::Verdict VerdictOf(int error) {
    using V = TrustedCertificates::Verdict;
    switch (error) {
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
        return V::WrongHost;
    case X509_V_ERR_CERT_HAS_EXPIRED:
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return V::NotValidNow;
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        return V::NotTrusted;
    // Whatever has no case of its own, such as a bad signature, counts as Unsound, so an
    // unexpected error does not pass for one of the named ones.
    default:
        return V::Unsound;
    }
}

} // namespace

TrustedCertificates::TrustedCertificates(QList<QSslCertificate> certificates)
    : certificates_(std::move(certificates)) {}

QString TrustedCertificates::FolderIn(const QString& deploymentFolder) {
    return QDir(deploymentFolder).filePath(u"certificates"_s);
}

namespace {

// The files of the folder that hold trusted certificates, by name.
QStringList CertificateFiles(const QString& folder) {
    const QDir dir(folder);
    QStringList files;
    // QDir::Files leaves out subfolders, so the PEM files in certificates/client, which belong to
    // ClientIdentity, are not taken for trusted ones.
    for (const QString& name : dir.entryList({u"*.pem"_s, u"*.crt"_s}, QDir::Files, QDir::Name))
        files << dir.filePath(name);
    return files;
}

QString FingerprintKey(const QString& text) {
    // "AB:CD", "ab cd" and "abcd" become the same key, so Remove accepts a fingerprint in each of
    // these spellings.
    return text.toLower().remove(u':').remove(u' ');
}

} // namespace

TrustedCertificates TrustedCertificates::Load(const QString& folder, QStringList* problems,
                                              QStringList* refused) {
    QList<QSslCertificate> all;
    if (!QFileInfo::exists(folder))
        return TrustedCertificates(all);
    // A reason against the folder leaves the result empty, whatever its files are like; a reason
    // against one file skips only that file. Both go to `refused`, while `problems` gets the files
    // in which no certificate was found. A missing folder is reported in neither.
    if (const QString why = DeploymentFolder::OthersCanChange(folder); !why.isEmpty()) {
        if (refused)
            *refused << folder + u": "_s + why;
        return TrustedCertificates(all);
    }
    for (const QString& path : CertificateFiles(folder)) {
        if (const QString why = DeploymentFolder::OthersCanChange(path); !why.isEmpty()) {
            if (refused)
                *refused << path + u": "_s + why;
            continue;
        }
        const QList<QSslCertificate> found = QSslCertificate::fromPath(path);
        if (found.isEmpty() && problems)
            *problems << path;
        for (const QSslCertificate& certificate : found)
            if (!all.contains(certificate))
                all << certificate;
    }
    return TrustedCertificates(all);
}

QList<TrustedCertificates::Kept> TrustedCertificates::List(const QString& folder) {
    // Shows what is on disk: unlike Load it does not consult DeploymentFolder and keeps
    // duplicates, so it may show certificates that Load leaves out.
    QList<Kept> kept;
    for (const QString& path : CertificateFiles(folder))
        for (const QSslCertificate& certificate : QSslCertificate::fromPath(path))
            kept << Kept{path, certificate};
    return kept;
}

QString TrustedCertificates::Keep(const QString& folder, const QSslCertificate& certificate,
                                  QString* error) {
    if (!OwnFolder::Make(folder)) {
        *error = u"cannot make %1"_s.arg(folder);
        return QString();
    }
    // The name comes from the certificate's digest, so keeping the same one again replaces its
    // file rather than adding another.
    const QString path = QDir(folder).filePath(FileName(certificate));
    // QSaveFile puts the new content in place only on commit, so a failed write leaves an earlier
    // file as it was.
    QSaveFile file(path);
    const QByteArray pem = certificate.toPem();
    if (!file.open(QIODevice::WriteOnly) || file.write(pem) != pem.size() || !file.commit()) {
        *error = u"cannot write %1: %2"_s.arg(path, file.errorString());
        return QString();
    }
    return path;
}

QStringList TrustedCertificates::Remove(const QString& folder, const QString& fingerprint,
                                        QString* error) {
    QStringList removed;
    const QString wanted = FingerprintKey(fingerprint);
    for (const QString& path : CertificateFiles(folder)) {
        const QList<QSslCertificate> held = QSslCertificate::fromPath(path);
        // A file with several certificates is passed over, as deleting it would drop the others
        // too.
        if (held.size() != 1 || FingerprintKey(Fingerprint(held.first())) != wanted)
            continue;
        // Stops at the first failure; the files already deleted are still returned.
        if (!QFile::remove(path)) {
            *error = u"cannot remove %1"_s.arg(path);
            return removed;
        }
        removed << path;
    }
    return removed;
}

TrustedCertificates::Verdict TrustedCertificates::Check(const QList<QSslCertificate>& chain,
                                                        const QString& host,
                                                        const QDateTime& now) const {
    if (chain.isEmpty() || host.isEmpty())
        return Verdict::Unsound;
    // Answered before CryptoLibrary::Get, so that a check without trusted certificates does not
    // load the library.
    if (certificates_.isEmpty())
        return Verdict::NotTrusted;
    const CryptoLibrary* crypto = CryptoLibrary::Get();
    if (!crypto)
        return Verdict::Unsound;
    const CryptoLibrary& c = *crypto;
    // The order of the declarations from here on matters: destruction runs backwards, so the
    // context goes before the stack it uses, and the stack before the certificates it points at.
    Owned<X509_STORE> store(c.X509_STORE_new(), c.X509_STORE_free);
    for (const QSslCertificate& certificate : certificates_)
        if (auto x509 = ToX509(c, certificate))
            c.X509_STORE_add_cert(store.get(), x509.get()); // the store takes its own reference
    auto leaf = ToX509(c, chain.first());
    // What the server sent of the rest, owned here; the stack only points at them.
    // STACK_OF(X509) is OpenSSL's untyped stack under another name.
    std::vector<Owned<X509>> sent;
    Owned<OPENSSL_STACK> rest(c.OPENSSL_sk_new_null(), c.OPENSSL_sk_free);
    if (!store || !leaf || !rest)
        return Verdict::Unsound;
    // Starts at 1, as the leaf at 0 is handed over separately. These certificates only help to
    // build the path; being sent does not make them anchors.
    for (qsizetype i = 1; i < chain.size(); ++i) {
        sent.push_back(ToX509(c, chain[i]));
        if (!sent.back() || !c.OPENSSL_sk_push(rest.get(), sent.back().get()))
            return Verdict::Unsound;
    }
    Owned<X509_STORE_CTX> context(c.X509_STORE_CTX_new(), c.X509_STORE_CTX_free);
    if (!context || !c.X509_STORE_CTX_init(context.get(), store.get(), leaf.get(),
                                           reinterpret_cast<STACK_OF(X509)*>(rest.get())))
        return Verdict::Unsound;
    X509_VERIFY_PARAM* param = c.X509_STORE_CTX_get0_param(context.get());
    // A trusted certificate is an anchor wherever it stands: a server's own, an intermediate
    // authority's, a root's.
    c.X509_VERIFY_PARAM_set_flags(param, X509_V_FLAG_PARTIAL_CHAIN);
    c.X509_VERIFY_PARAM_set_time(param, static_cast<time_t>(now.toSecsSinceEpoch()));
    c.X509_STORE_CTX_set_purpose(context.get(), X509_PURPOSE_SSL_SERVER);
    QString name = host;
    // An IPv6 host may come in brackets, which are no part of the address itself: "[::1]" becomes
    // "::1".
    if (name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2);
    const QByteArray ascii = name.toLatin1();
    // Certificates list IP addresses and DNS names as different kinds of entry, so the host is
    // checked as the kind it is.
    if (QHostAddress().setAddress(name))
        c.X509_VERIFY_PARAM_set1_ip_asc(param, ascii.constData());
    else
        c.X509_VERIFY_PARAM_set1_host(param, ascii.constData(), ascii.size());
    // Compared with 1 because the call can also return a negative value on an internal error,
    // which would count as true.
    if (c.X509_verify_cert(context.get()) == 1)
        return Verdict::Trusted;
    return VerdictOf(c.X509_STORE_CTX_get_error(context.get()));
}

QString TrustedCertificates::Fingerprint(const QSslCertificate& certificate) {
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
}

QString TrustedCertificates::FileName(const QSslCertificate& certificate) {
    // 64 hex digits without colons; the ending .pem is one that CertificateFiles looks for, so
    // Load, List and Remove find the kept file.
    return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex()) + u".pem"_s;
}
