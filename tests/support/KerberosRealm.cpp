/*
 * Builds a Kerberos realm in a temporary folder: configuration, database, principals, the
 * service's keytab, a running KDC and at last the user's ticket. The constructor works in that
 * order because each step needs the ones before it. It stops at the first step that fails and
 * leaves the reason in problem_. The tools and the KDC find the realm through the variables Base()
 * sets, which point them away from the machine's own configuration.
 */
#include "support/KerberosRealm.h"

#include "platform/literals/StringLiterals.h"

#include <QFile>
#include <QTcpServer>
#include <QTest>

namespace {

quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    // The probe gives the port back on return, so that the KDC can bind it.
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
    // With the DNS lookups off, the KDC comes from this file alone, and without rdns the host name
    // is not replaced by a reverse lookup, which would ask for another principal than
    // HTTP/serviceHost. The limit of 0 makes clients try TCP first.
    Write(dir_.filePath(u"krb5.conf"_s),
          "[libdefaults]\n default_realm = " + realm +
              "\n dns_lookup_kdc = false\n dns_lookup_realm = false\n rdns = false\n"
              " udp_preference_limit = 0\n"
              "[realms]\n " +
              realm + " = {\n  kdc = 127.0.0.1:" + port + "\n }\n");
    Write(dir_.filePath(u"kdc.conf"_s),
          "[kdcdefaults]\n kdc_ports = " + port + "\n kdc_tcp_ports = " + port + "\n[realms]\n " +
              realm + " = {\n  database_name = " + dir + "/principal\n  key_stash_file = " + dir +
              "/stash\n  acl_file = " + dir + "/kadm5.acl\n }\n[logging]\n kdc = FILE:" + dir +
              "/kdc.log\n");
    // The chain ends at the first failure, whose output Run has already put in problem_. The -s
    // option stores the master key in a file, so the KDC can start without asking for it.
    if (!Run(u"kdb5_util"_s, {u"create"_s, u"-s"_s, u"-r"_s, QString::fromLatin1(realm), u"-P"_s,
                              u"master-of-the-test"_s}) ||
        !Run(u"kadmin.local"_s, {u"-q"_s, u"addprinc -pw alice-of-the-test alice"_s}) ||
        !Run(u"kadmin.local"_s, {u"-q"_s, u"addprinc -randkey HTTP/"_s + serviceHost}) ||
        !Run(u"kadmin.local"_s, {u"-q"_s, u"ktadd -k "_s + dir_.filePath(u"http.keytab"_s) +
                                              u" HTTP/"_s + serviceHost}))
        return;
    kdc_.setProcessEnvironment(Base());
    kdc_.setProcessChannelMode(QProcess::MergedChannels);
    // With -n the KDC stays in the foreground, so kdc_ is the KDC itself and the destructor's kill
    // reaches it.
    kdc_.start(u"krb5kdc"_s, {u"-n"_s});
    if (!kdc_.waitForStarted(5000)) {
        problem_ = u"krb5kdc did not start"_s;
        return;
    }
    // The KDC takes a moment to listen: kinit is tried until it answers.
    if (!QTest::qWaitFor([&] { return Run(u"kinit"_s, {u"alice"_s}, "alice-of-the-test\n"); },
                         10000))
        problem_ += u"; no ticket for alice"_s;
    else
        problem_.clear();
}

KerberosRealm::~KerberosRealm() {
    kdc_.kill();
    kdc_.waitForFinished(3000);
}

QProcessEnvironment KerberosRealm::Base() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"KRB5_CONFIG"_s, dir_.filePath(u"krb5.conf"_s));
    environment.insert(u"KRB5_KDC_PROFILE"_s, dir_.filePath(u"kdc.conf"_s));
    environment.insert(u"KRB5CCNAME"_s, u"FILE:"_s + dir_.filePath(u"alice.cache"_s));
    return environment;
}

QProcessEnvironment KerberosRealm::ClientEnvironment() const {
    // Holds just the two additions, while ServiceEnvironment starts from the whole system
    // environment.
    QProcessEnvironment environment;
    environment.insert(u"KRB5_CONFIG"_s, dir_.filePath(u"krb5.conf"_s));
    environment.insert(u"KRB5CCNAME"_s, u"FILE:"_s + dir_.filePath(u"alice.cache"_s));
    return environment;
}

QProcessEnvironment KerberosRealm::ServiceEnvironment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"KRB5_CONFIG"_s, dir_.filePath(u"krb5.conf"_s));
    environment.insert(u"KRB5_KTNAME"_s, u"FILE:"_s + dir_.filePath(u"http.keytab"_s));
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
        // Ends the program's input, so that it does not wait for more after the password line.
        process.closeWriteChannel();
    }
    const bool ok = process.waitForFinished(20000) &&
                    process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // Success does not clear an earlier problem. The constructor does that once kinit gets its
    // ticket, since tries made while the KDC was starting leave their errors here.
    if (!ok)
        problem_ = program + u": "_s + QString::fromLocal8Bit(process.readAll()).trimmed();
    return ok;
}
