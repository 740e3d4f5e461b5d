/*
 * Starts mutter in a runtime folder and on a bus of its own, and waits in the constructor until
 * its output names the X display. Display and Environment then tell a client how to reach it. A
 * start that fails at any step leaves display_ empty, which is what Ready tests.
 */
#include "support/WaylandSession.h"

#include "platform/literals/StringLiterals.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

WaylandSession::WaylandSession() {
    if (!bus_.Ready() || !runtime_.isValid())
        return;
    QFile::setPermissions(runtime_.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime_.path());
    env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus_.Address());
    // Otherwise the compositor would inherit the displays of the session the test runs in.
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    compositor_.setProcessEnvironment(env);
    compositor_.setProcessChannelMode(QProcess::MergedChannels);
    compositor_.start(u"mutter"_s,
                      {u"--headless"_s, u"--wayland"_s, u"--wayland-display=wayland-test"_s,
                       u"--virtual-monitor"_s, u"1280x1024"_s});
    if (!compositor_.waitForStarted(10000))
        return;
    // The compositor names its X display once XWayland is up.
    const QRegularExpression named(u"Using public X11 display (:[0-9]+)"_s);
    QString display;
    (void)QTest::qWaitFor(
        [&] {
            log_ += QString::fromUtf8(compositor_.readAll());
            const auto match = named.match(log_);
            if (match.hasMatch())
                display = match.captured(1);
            // A compositor that exits ends the wait early.
            return !display.isEmpty() || compositor_.state() == QProcess::NotRunning;
        },
        30000);
    // The name begins with a dot, so hidden files must be listed.
    const QStringList authority =
        QDir(runtime_.path()).entryList({u".mutter-Xwaylandauth.*"_s}, QDir::Files | QDir::Hidden);
    if (display.isEmpty() || authority.isEmpty())
        return;
    // display_ is set only along with authority_, so Ready means both are known.
    authority_ = runtime_.filePath(authority.first());
    display_ = display;
}

WaylandSession::~WaylandSession() {
    // This runs before the members are destroyed, so the bus and the runtime folder outlast the
    // compositor's shutdown.
    if (compositor_.state() != QProcess::NotRunning) {
        compositor_.terminate();
        if (!compositor_.waitForFinished(10000))
            compositor_.kill();
        compositor_.waitForFinished(5000);
    }
}

QHash<QString, QString> WaylandSession::Environment() const {
    return {{u"XAUTHORITY"_s, authority_},
            {u"WAYLAND_DISPLAY"_s, runtime_.filePath(u"wayland-test"_s)},
            {u"XDG_SESSION_TYPE"_s, u"wayland"_s},
            {u"DBUS_SESSION_BUS_ADDRESS"_s, bus_.Address()}};
}
