#include "support/WaylandSession.h"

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
    env.insert(u"XDG_RUNTIME_DIR"_qs, runtime_.path());
    env.insert(u"DBUS_SESSION_BUS_ADDRESS"_qs, bus_.Address());
    env.remove(u"DISPLAY"_qs);
    env.remove(u"WAYLAND_DISPLAY"_qs);
    compositor_.setProcessEnvironment(env);
    compositor_.setProcessChannelMode(QProcess::MergedChannels);
    compositor_.start(u"mutter"_qs,
                      {u"--headless"_qs, u"--wayland"_qs, u"--wayland-display=wayland-test"_qs,
                       u"--virtual-monitor"_qs, u"1280x1024"_qs});
    if (!compositor_.waitForStarted(10000))
        return;
    // The compositor names its X display once XWayland is up.
    const QRegularExpression named(u"Using public X11 display (:[0-9]+)"_qs);
    QString display;
    (void)QTest::qWaitFor(
        [&] {
            log_ += QString::fromUtf8(compositor_.readAll());
            const auto match = named.match(log_);
            if (match.hasMatch())
                display = match.captured(1);
            return !display.isEmpty() || compositor_.state() == QProcess::NotRunning;
        },
        30000);
    const QStringList authority =
        QDir(runtime_.path()).entryList({u".mutter-Xwaylandauth.*"_qs}, QDir::Files | QDir::Hidden);
    if (display.isEmpty() || authority.isEmpty())
        return;
    authority_ = runtime_.filePath(authority.first());
    display_ = display;
}

WaylandSession::~WaylandSession() {
    if (compositor_.state() != QProcess::NotRunning) {
        compositor_.terminate();
        if (!compositor_.waitForFinished(10000))
            compositor_.kill();
        compositor_.waitForFinished(5000);
    }
}

QHash<QString, QString> WaylandSession::Environment() const {
    return {{u"XAUTHORITY"_qs, authority_},
            {u"WAYLAND_DISPLAY"_qs, runtime_.filePath(u"wayland-test"_qs)},
            {u"XDG_SESSION_TYPE"_qs, u"wayland"_qs},
            {u"DBUS_SESSION_BUS_ADDRESS"_qs, bus_.Address()}};
}
