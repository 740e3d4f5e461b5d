// The files a deployment keeps of certificates: the ones it trusts (PEM or DER, as
// corvella-ini and the program read its folder) and its client certificates (PKCS#12 or PEM,
// read without a password). Whatever a file holds, reading it ends with an answer, and so does
// checking what it holds as a server's chain against itself.
#include "platform/literals/StringLiterals.h"
#include "platform/network/ClientIdentity.h"
#include "platform/network/TrustedCertificates.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir folder;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& name : {u"trusted.pem"_s, u"client.p12"_s, u"client.pem"_s}) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size())
            abort();
    }
    QStringList problems;
    const TrustedCertificates trusted = TrustedCertificates::Load(folder.path(), &problems);
    (void)trusted.Check({}, u"intranet.corp.example"_s);
    if (!trusted.Certificates().isEmpty()) {
        (void)trusted.Check(trusted.Certificates(), u"intranet.corp.example"_s);
        (void)trusted.Check(trusted.Certificates(), u"[::1]"_s);
    }
    for (const QString& name : {u"client.p12"_s, u"client.pem"_s}) {
        ClientIdentity identity;
        QString error;
        const auto outcome = ClientIdentity::Read(folder.filePath(name), {}, &identity, &error);
        if (outcome == ClientIdentity::Outcome::Read && identity.certificate.isNull())
            abort();
    }
    return 0;
}
