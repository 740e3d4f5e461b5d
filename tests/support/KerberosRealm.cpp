#include "support/KerberosRealm.h"

#include <QFile>
#include <QTcpServer>
#include <QTest>

namespace {

quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

bool Write(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

KerberosRealm::KerberosRealm(const QString& serviceHost) {
    const QByteArray realm = Name;
    const QByteArray port = QByteArray::number(FreePort());
    const QByteArray dir = dir_.path().toUtf8();
    Write(dir_.filePath(u"krb5.conf"_qs),
          "[libdefaults]\n default_realm = " + realm +
              "\n dns_lookup_kdc = false\n dns_lookup_realm = false\n rdns = false\n"
              " udp_preference_limit = 0\n"
              "[realms]\n " +
              realm + " = {\n  kdc = 127.0.0.1:" + port + "\n }\n");
    Write(dir_.filePath(u"kdc.conf"_qs),
          "[kdcdefaults]\n kdc_ports = " + port + "\n kdc_tcp_ports = " + port + "\n[realms]\n " +
              realm + " = {\n  database_name = " + dir + "/principal\n  key_stash_file = " + dir +
              "/stash\n  acl_file = " + dir + "/kadm5.acl\n }\n[logging]\n kdc = FILE:" + dir +
              "/kdc.log\n");
    if (!Run(u"kdb5_util"_qs, {u"create"_qs, u"-s"_qs, u"-r"_qs, QString::fromLatin1(realm),
                               u"-P"_qs, u"master-of-the-test"_qs}) ||
        !Run(u"kadmin.local"_qs, {u"-q"_qs, u"addprinc -pw alice-of-the-test alice"_qs}) ||
        !Run(u"kadmin.local"_qs, {u"-q"_qs, u"addprinc -randkey HTTP/"_qs + serviceHost}) ||
        !Run(u"kadmin.local"_qs, {u"-q"_qs, u"ktadd -k "_qs + dir_.filePath(u"http.keytab"_qs) +
                                                u" HTTP/"_qs + serviceHost}))
        return;
    kdc_.setProcessEnvironment(Base());
    kdc_.setProcessChannelMode(QProcess::MergedChannels);
    kdc_.start(u"krb5kdc"_qs, {u"-n"_qs});
    if (!kdc_.waitForStarted(5000)) {
        problem_ = u"krb5kdc did not start"_qs;
        return;
    }
    // The KDC takes a moment to listen: kinit is tried until it answers.
    if (!QTest::qWaitFor([&] { return Run(u"kinit"_qs, {u"alice"_qs}, "alice-of-the-test\n"); },
                         10000))
        problem_ += u"; no ticket for alice"_qs;
    else
        problem_.clear();
}

KerberosRealm::~KerberosRealm() {
    kdc_.kill();
    kdc_.waitForFinished(3000);
}

QProcessEnvironment KerberosRealm::Base() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"KRB5_CONFIG"_qs, dir_.filePath(u"krb5.conf"_qs));
    environment.insert(u"KRB5_KDC_PROFILE"_qs, dir_.filePath(u"kdc.conf"_qs));
    environment.insert(u"KRB5CCNAME"_qs, u"FILE:"_qs + dir_.filePath(u"alice.cache"_qs));
    return environment;
}

QProcessEnvironment KerberosRealm::ClientEnvironment() const {
    QProcessEnvironment environment;
    environment.insert(u"KRB5_CONFIG"_qs, dir_.filePath(u"krb5.conf"_qs));
    environment.insert(u"KRB5CCNAME"_qs, u"FILE:"_qs + dir_.filePath(u"alice.cache"_qs));
    return environment;
}

QProcessEnvironment KerberosRealm::ServiceEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"KRB5_CONFIG"_qs, dir_.filePath(u"krb5.conf"_qs));
    environment.insert(u"KRB5_KTNAME"_qs, u"FILE:"_qs + dir_.filePath(u"http.keytab"_qs));
    return environment;
}

bool KerberosRealm::Run(const QString& program, const QStringList& arguments,
                        const QByteArray& input) {
    QProcess process;
    process.setProcessEnvironment(Base());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!input.isEmpty()) {
        process.write(input);
        process.closeWriteChannel();
    }
    const bool ok = process.waitForFinished(20000) &&
                    process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!ok)
        problem_ = program + u": "_qs + QString::fromLocal8Bit(process.readAll()).trimmed();
    return ok;
}
