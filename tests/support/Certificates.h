// Certificates for tests, made with the openssl command in a folder: an organisation's
// authority ("ca"), a server certificate it signed ("leaf", for intranet.corp.test and
// 127.0.0.1), a server's own self-signed one ("self", for self.corp.test), and another
// authority with a server certificate of its own for the same names ("otherca", "otherleaf"),
// one the first authority signed that has expired ("expired"), the authority of the
// staff's client certificates ("clientca", "Staff CA") with two of them (Client: "alice",
// "carol"), and a partner's authority ("partnerca", "Partner CA" of "Partner, Ltd.") with one
// of its own ("dave", of the "Field" unit). "clientcas.pem" holds both client authorities.
// Each NAME has NAME.pem and NAME.key.
#pragma once

#include "platform/literals/StringLiterals.h"

#include <QFile>
#include <QProcess>
#include <QString>

namespace TestCertificates {

inline bool Run(const QString& dir, const QStringList& arguments) {
    QProcess openssl;
    openssl.setWorkingDirectory(dir);
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(u"openssl"_s, arguments);
    if (openssl.waitForFinished(30000) && openssl.exitCode() == 0)
        return true;
    qWarning("openssl %s: %s", qPrintable(arguments.join(u' ')), openssl.readAll().constData());
    return false;
}

inline QStringList NewKey(const QString& name) {
    // RSA: what the test's HTTPS server loads by default.
    return {u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-keyout"_s, name + u".key"_s};
}

// `from` concatenated into `to`, files of `dir`.
inline bool Concatenate(const QString& dir, const QString& to, const QStringList& from) {
    QFile out(dir + u'/' + to);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    for (const QString& part : from) {
        QFile in(dir + u'/' + part);
        if (!in.open(QIODevice::ReadOnly))
            return false;
        out.write(in.readAll());
    }
    return true;
}

// An authority NAME whose distinguished name is `subject`, as openssl -subj writes it.
inline bool Authority(const QString& dir, const QString& name, const QString& subject) {
    return Run(dir, QStringList{u"req"_s, u"-x509"_s} + NewKey(name) +
                        QStringList{u"-out"_s, name + u".pem"_s, u"-days"_s, u"3650"_s, u"-subj"_s,
                                    subject, u"-addext"_s, u"basicConstraints=critical,CA:TRUE"_s,
                                    u"-addext"_s, u"keyUsage=critical,keyCertSign,cRLSign"_s});
}

// A server certificate NAME for `names` (subjectAltName's form) signed by `authority`, valid
// for a year from now, or one that ended years ago (`expired`).
inline bool Server(const QString& dir, const QString& name, const QString& authority,
                   const QString& names, bool expired = false) {
    QFile extensions(dir + u'/' + name + u".ext"_s);
    if (!extensions.open(QIODevice::WriteOnly))
        return false;
    extensions.write("subjectAltName=" + names.toLatin1() + "\nextendedKeyUsage=serverAuth\n");
    extensions.close();
    if (!Run(dir, QStringList{u"req"_s} + NewKey(name) +
                      QStringList{u"-out"_s, name + u".csr"_s, u"-subj"_s, u"/CN=server"_s}))
        return false;
    if (!expired)
        return Run(dir, {u"x509"_s, u"-req"_s, u"-in"_s, name + u".csr"_s, u"-CA"_s,
                         authority + u".pem"_s, u"-CAkey"_s, authority + u".key"_s,
                         u"-CAcreateserial"_s, u"-out"_s, name + u".pem"_s, u"-days"_s, u"365"_s,
                         u"-extfile"_s, name + u".ext"_s});
    // Dates in the past: "x509 -days -1" is refused by OpenSSL 3.5 and "-not_after" is not
    // in 3.0, but "ca" takes both dates in every version.
    const QString work = dir + u'/' + name + u"-ca"_s;
    QFile config(work + u".cnf"_s), index(work + u".index"_s), serial(work + u".serial"_s);
    if (!config.open(QIODevice::WriteOnly) || !index.open(QIODevice::WriteOnly) ||
        !serial.open(QIODevice::WriteOnly))
        return false;
    config.write("[ca]\ndefault_ca=test\n[test]\ndatabase=" + name.toLatin1() +
                 "-ca.index\nnew_certs_dir=.\nserial=" + name.toLatin1() +
                 "-ca.serial\ndefault_md=sha256\npolicy=any\nunique_subject=no\n"
                 "[any]\ncommonName=supplied\n");
    serial.write("01\n");
    config.close();
    serial.close();
    return Run(dir, {u"ca"_s, u"-batch"_s, u"-notext"_s, u"-config"_s, name + u"-ca.cnf"_s,
                     u"-cert"_s, authority + u".pem"_s, u"-keyfile"_s, authority + u".key"_s,
                     u"-in"_s, name + u".csr"_s, u"-out"_s, name + u".pem"_s, u"-startdate"_s,
                     u"20200101000000Z"_s, u"-enddate"_s, u"20200102000000Z"_s, u"-extfile"_s,
                     name + u".ext"_s});
}

// A client certificate NAME (distinguished name `subject`; by default common name NAME) signed
// by `authority`, kept three ways: NAME.p12 (PKCS#12 without a password), NAME-bundle.pem
// (certificate and key) and NAME-locked.pem (certificate and key protected by the password
// "secret").
inline bool Client(const QString& dir, const QString& name, const QString& authority,
                   QString subject = {}) {
    if (subject.isEmpty())
        subject = u"/CN="_s + name;
    QFile extensions(dir + u'/' + name + u".ext"_s);
    if (!extensions.open(QIODevice::WriteOnly))
        return false;
    extensions.write("extendedKeyUsage=clientAuth\n");
    extensions.close();
    return Run(dir, QStringList{u"req"_s} + NewKey(name) +
                        QStringList{u"-out"_s, name + u".csr"_s, u"-subj"_s, subject}) &&
           Run(dir,
               {u"x509"_s, u"-req"_s, u"-in"_s, name + u".csr"_s, u"-CA"_s, authority + u".pem"_s,
                u"-CAkey"_s, authority + u".key"_s, u"-CAcreateserial"_s, u"-out"_s,
                name + u".pem"_s, u"-days"_s, u"365"_s, u"-extfile"_s, name + u".ext"_s}) &&
           Run(dir, {u"pkcs12"_s, u"-export"_s, u"-in"_s, name + u".pem"_s, u"-inkey"_s,
                     name + u".key"_s, u"-out"_s, name + u".p12"_s, u"-passout"_s, u"pass:"_s}) &&
           Run(dir, {u"pkey"_s, u"-in"_s, name + u".key"_s, u"-aes256"_s, u"-passout"_s,
                     u"pass:secret"_s, u"-out"_s, name + u"-locked.key"_s}) &&
           Concatenate(dir, name + u"-bundle.pem"_s, {name + u".pem"_s, name + u".key"_s}) &&
           Concatenate(dir, name + u"-locked.pem"_s, {name + u".pem"_s, name + u"-locked.key"_s});
}

inline bool Make(const QString& dir) {
    const QString names = u"DNS:intranet.corp.test,IP:127.0.0.1"_s;
    return Authority(dir, u"ca"_s, u"/CN=Corp CA"_s) && Server(dir, u"leaf"_s, u"ca"_s, names) &&
           Run(dir, QStringList{u"req"_s, u"-x509"_s} + NewKey(u"self"_s) +
                        QStringList{u"-out"_s, u"self.pem"_s, u"-days"_s, u"365"_s, u"-subj"_s,
                                    u"/CN=self.corp.test"_s, u"-addext"_s,
                                    u"subjectAltName=DNS:self.corp.test,IP:127.0.0.1"_s}) &&
           Server(dir, u"expired"_s, u"ca"_s, names, true) &&
           Authority(dir, u"otherca"_s, u"/CN=Other CA"_s) &&
           Server(dir, u"otherleaf"_s, u"otherca"_s, names) &&
           Authority(dir, u"clientca"_s, u"/CN=Staff CA"_s) &&
           Client(dir, u"alice"_s, u"clientca"_s) && Client(dir, u"carol"_s, u"clientca"_s) &&
           Authority(dir, u"partnerca"_s, u"/CN=Partner CA/O=Partner, Ltd."_s) &&
           Client(dir, u"dave"_s, u"partnerca"_s, u"/CN=dave/O=Partner, Ltd./OU=Field"_s) &&
           Concatenate(dir, u"clientcas.pem"_s, {u"clientca.pem"_s, u"partnerca.pem"_s});
}

} // namespace TestCertificates
