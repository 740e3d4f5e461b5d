// Certificates for tests, made with the openssl command in a folder: an organisation's
// authority ("ca"), a server certificate it signed ("leaf", for intranet.corp.test and
// 127.0.0.1), a server's own self-signed one ("self", for self.corp.test), and another
// authority with a server certificate of its own for the same names ("otherca", "otherleaf"),
// one the first authority signed that has expired ("expired"), and the authority of the
// staff's client certificates ("clientca") with two of them (Client: "alice", "carol").
// Each NAME has NAME.pem and NAME.key.
#pragma once

#include <QFile>
#include <QProcess>
#include <QString>

namespace TestCertificates {

inline bool Run(const QString& dir, const QStringList& arguments) {
    QProcess openssl;
    openssl.setWorkingDirectory(dir);
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(u"openssl"_qs, arguments);
    if (openssl.waitForFinished(30000) && openssl.exitCode() == 0)
        return true;
    qWarning("openssl %s: %s", qPrintable(arguments.join(u' ')), openssl.readAll().constData());
    return false;
}

inline QStringList NewKey(const QString& name) {
    // RSA: what the test's HTTPS server loads by default.
    return {u"-newkey"_qs, u"rsa:2048"_qs, u"-nodes"_qs, u"-keyout"_qs, name + u".key"_qs};
}

inline bool Authority(const QString& dir, const QString& name, const QString& commonName) {
    return Run(dir, QStringList{u"req"_qs, u"-x509"_qs} + NewKey(name) +
                        QStringList{u"-out"_qs, name + u".pem"_qs, u"-days"_qs, u"3650"_qs,
                                    u"-subj"_qs, u"/CN="_qs + commonName, u"-addext"_qs,
                                    u"basicConstraints=critical,CA:TRUE"_qs, u"-addext"_qs,
                                    u"keyUsage=critical,keyCertSign,cRLSign"_qs});
}

inline bool Server(const QString& dir, const QString& name, const QString& authority,
                   const QString& names, int days = 365) {
    QFile extensions(dir + u'/' + name + u".ext"_qs);
    if (!extensions.open(QIODevice::WriteOnly))
        return false;
    extensions.write("subjectAltName=" + names.toLatin1() + "\nextendedKeyUsage=serverAuth\n");
    extensions.close();
    return Run(dir,
               QStringList{u"req"_qs} + NewKey(name) +
                   QStringList{u"-out"_qs, name + u".csr"_qs, u"-subj"_qs, u"/CN=server"_qs}) &&
           Run(dir, {u"x509"_qs, u"-req"_qs, u"-in"_qs, name + u".csr"_qs, u"-CA"_qs,
                     authority + u".pem"_qs, u"-CAkey"_qs, authority + u".key"_qs,
                     u"-CAcreateserial"_qs, u"-out"_qs, name + u".pem"_qs, u"-days"_qs,
                     QString::number(days), u"-extfile"_qs, name + u".ext"_qs});
}

// A client certificate NAME (common name NAME) signed by `authority`, kept three ways: NAME.p12
// (PKCS#12 without a password), NAME-bundle.pem (certificate and key) and NAME-locked.pem
// (certificate and key protected by the password "secret").
inline bool Client(const QString& dir, const QString& name, const QString& authority) {
    QFile extensions(dir + u'/' + name + u".ext"_qs);
    if (!extensions.open(QIODevice::WriteOnly))
        return false;
    extensions.write("extendedKeyUsage=clientAuth\n");
    extensions.close();
    const auto concatenate = [&](const QString& to, const QStringList& from) {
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
    };
    return Run(dir,
               QStringList{u"req"_qs} + NewKey(name) +
                   QStringList{u"-out"_qs, name + u".csr"_qs, u"-subj"_qs, u"/CN="_qs + name}) &&
           Run(dir, {u"x509"_qs, u"-req"_qs, u"-in"_qs, name + u".csr"_qs, u"-CA"_qs,
                     authority + u".pem"_qs, u"-CAkey"_qs, authority + u".key"_qs,
                     u"-CAcreateserial"_qs, u"-out"_qs, name + u".pem"_qs, u"-days"_qs, u"365"_qs,
                     u"-extfile"_qs, name + u".ext"_qs}) &&
           Run(dir,
               {u"pkcs12"_qs, u"-export"_qs, u"-in"_qs, name + u".pem"_qs, u"-inkey"_qs,
                name + u".key"_qs, u"-out"_qs, name + u".p12"_qs, u"-passout"_qs, u"pass:"_qs}) &&
           Run(dir, {u"pkey"_qs, u"-in"_qs, name + u".key"_qs, u"-aes256"_qs, u"-passout"_qs,
                     u"pass:secret"_qs, u"-out"_qs, name + u"-locked.key"_qs}) &&
           concatenate(name + u"-bundle.pem"_qs, {name + u".pem"_qs, name + u".key"_qs}) &&
           concatenate(name + u"-locked.pem"_qs, {name + u".pem"_qs, name + u"-locked.key"_qs});
}

inline bool Make(const QString& dir) {
    const QString names = u"DNS:intranet.corp.test,IP:127.0.0.1"_qs;
    return Authority(dir, u"ca"_qs, u"Corp CA"_qs) && Server(dir, u"leaf"_qs, u"ca"_qs, names) &&
           Run(dir, QStringList{u"req"_qs, u"-x509"_qs} + NewKey(u"self"_qs) +
                        QStringList{u"-out"_qs, u"self.pem"_qs, u"-days"_qs, u"365"_qs, u"-subj"_qs,
                                    u"/CN=self.corp.test"_qs, u"-addext"_qs,
                                    u"subjectAltName=DNS:self.corp.test,IP:127.0.0.1"_qs}) &&
           Server(dir, u"expired"_qs, u"ca"_qs, names, -1) &&
           Authority(dir, u"otherca"_qs, u"Other CA"_qs) &&
           Server(dir, u"otherleaf"_qs, u"otherca"_qs, names) &&
           Authority(dir, u"clientca"_qs, u"Staff CA"_qs) &&
           Client(dir, u"alice"_qs, u"clientca"_qs) && Client(dir, u"carol"_qs, u"clientca"_qs);
}

} // namespace TestCertificates
