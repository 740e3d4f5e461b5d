// trust: the certificates a deployment trusts, kept in its folder.
#include "ToolRun.h"

#include "platform/literals/StringLiterals.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTest>

// Follows one certificate through its life in a deployment folder: trusted, trusted again, listed,
// and removed by its fingerprint. The certificate is made on the spot by the openssl program,
// which must be installed, and is kept in dir_, so that the deployment's listing shows nothing but
// what the command put there.
class TestIniTrust : public QObject {
    Q_OBJECT
  private slots:
    void trustListRemove();

  private:
    QTemporaryDir dir_;
};

void TestIniTrust::trustListRemove() {
    QTemporaryDir deployment;
    const QString pem = dir_.filePath(u"server.pem"_s);
    QProcess openssl;
    // -nodes leaves the key without a passphrase, as nobody is there to type one. If openssl
    // cannot be started, the wait returns false and the test fails.
    openssl.start(u"openssl"_s, {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s,
                                 u"-keyout"_s, dir_.filePath(u"server.key"_s), u"-out"_s, pem,
                                 u"-days"_s, u"30"_s, u"-subj"_s, u"/CN=intranet.corp.test"_s});
    QVERIFY(openssl.waitForFinished(30000) && openssl.exitCode() == 0);
    // The printed form is 32 bytes as 64 upper-case digits with 31 colons between them. The file
    // name below uses the same digits in lower case without the colons.
    const QString fingerprint = QString::fromLatin1(QSslCertificate::fromPath(pem)
                                                        .value(0)
                                                        .digest(QCryptographicHash::Sha256)
                                                        .toHex(':')
                                                        .toUpper());
    QString output;
    QCOMPARE(RunTool({u"trust"_s, deployment.path(), pem}, &output), 0);
    QVERIFY2(output.contains(fingerprint), qPrintable(output));
    // For the user alone, whatever the umask (022 here, see PrepareToolTests).
    QCOMPARE(Mode(deployment.filePath(u"certificates"_s)), 0700u);
    QCOMPARE(Listing(deployment.path()),
             (QStringList{u"certificates"_s,
                          u"certificates/"_s + fingerprint.toLower().remove(u':') + u".pem"_s}));
    // Trusted again: the same one file.
    QCOMPARE(RunTool({u"trust"_s, deployment.path(), pem}), 0);
    QCOMPARE(Listing(deployment.path()).size(), 2);
    QCOMPARE(RunTool({u"trust"_s, deployment.path(), u"--list"_s}, &output), 0);
    QVERIFY2(output.contains(fingerprint) && output.contains(u"intranet.corp.test"_s),
             qPrintable(output));
    // Not a certificate, not a fingerprint held: refused, nothing changes.
    QCOMPARE(RunTool({u"trust"_s, deployment.path(), dir_.filePath(u"server.key"_s)}, &output), 1);
    QCOMPARE(RunTool({u"trust"_s, deployment.path(), u"--remove"_s, u"AB:CD"_s}), 1);
    QCOMPARE(Listing(deployment.path()).size(), 2);
    // Removal takes the fingerprint in the file name's form too, not only as printed. The emptied
    // certificates folder stays.
    QCOMPARE(
        RunTool({u"trust"_s, deployment.path(), u"--remove"_s, fingerprint.toLower().remove(u':')}),
        0);
    QCOMPARE(Listing(deployment.path()), QStringList{u"certificates"_s});
    // A deployment folder that does not exist has an exit code of its own, 3, apart from the 1 for
    // a bad certificate or fingerprint.
    QCOMPARE(RunTool({u"trust"_s, deployment.path() + u"/none"_s, pem}), 3);
}

CORVELLA_TOOL_TEST_MAIN(TestIniTrust)
#include "tst_ini_trust.moc"
