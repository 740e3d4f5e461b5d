/*
 * Starts a dbus-daemon for the test, keeps its address and process id, and ends it with the
 * object. When the start fails the constructor returns early, without an address.
 */
#include "support/SessionBus.h"

#include "platform/literals/StringLiterals.h"

#include <QProcess>
#include <csignal>
#include <unistd.h>

SessionBus::SessionBus(const QHash<QString, QString>& environment) {
    QProcess daemon;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    daemon.setProcessEnvironment(env);
    // With --fork the started process exits once the daemon runs in the background, so waiting for
    // its end is enough. The address is printed first, then the process id.
    daemon.start(u"dbus-daemon"_s, {u"--session"_s, u"--fork"_s, u"--nosyslog"_s,
                                    u"--print-address=1"_s, u"--print-pid=1"_s});
    if (!daemon.waitForFinished(10000) || daemon.exitCode() != 0)
        return;
    const QStringList lines =
        QString::fromUtf8(daemon.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() < 2)
        return;
    address_ = lines[0].trimmed();
    pid_ = lines[1].trimmed().toLongLong();
}

SessionBus::~SessionBus() {
    // A pid of 0 would signal the test's own process group.
    if (pid_ > 0)
        ::kill(static_cast<pid_t>(pid_), SIGTERM);
}

QDBusConnection SessionBus::Connect(const QString& name) const {
    // Connections are kept by name: one per bus.
    return QDBusConnection::connectToBus(address_, name + u'@' + address_);
}
