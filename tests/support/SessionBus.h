#pragma once

#include <QDBusConnection>
#include <QHash>
#include <QString>

// A private D-Bus session bus (dbus-daemon --session), ended with this object.
class SessionBus {
  public:
    // `environment` goes to the daemon, and with it to the services it starts on demand.
    explicit SessionBus(const QHash<QString, QString>& environment = {});
    ~SessionBus();
    bool Ready() const { return !address_.isEmpty(); }
    QString Address() const { return address_; }
    // A connection of the test's own to this bus, under a name of the test's choosing.
    QDBusConnection Connect(const QString& name) const;

  private:
    QString address_;
    qint64 pid_ = 0;
};
