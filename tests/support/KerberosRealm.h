// A Kerberos realm of the test's own: a KDC on a loopback port, a user with a ticket, and an
// HTTP service with its keytab (Debian's krb5-kdc, krb5-admin-server and krb5-user).
#pragma once

#include <QProcess>
#include <QTemporaryDir>

class KerberosRealm {
  public:
    static constexpr const char* Name = "CORVELLA.TEST";
    // `serviceHost`: the host name of the HTTP service (its principal is HTTP/serviceHost).
    explicit KerberosRealm(const QString& serviceHost);
    ~KerberosRealm();
    // Empty once the realm is up and the user "alice" holds a ticket; else what failed.
    QString Problem() const { return problem_; }

    // For the program: the realm's configuration and the user's ticket cache.
    QProcessEnvironment ClientEnvironment() const;
    // For the service: the realm's configuration and its keytab.
    QProcessEnvironment ServiceEnvironment() const;

  private:
    bool Run(const QString& program, const QStringList& arguments, const QByteArray& input = {});
    QProcessEnvironment Base() const;

    QTemporaryDir dir_;
    QProcess kdc_;
    QString problem_;
};
