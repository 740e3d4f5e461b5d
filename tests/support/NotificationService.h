// A notification service of the test's own on a private session bus: records each Notify and
// sends the signals a user's click or close would.
#pragma once

#include "platform/literals/StringLiterals.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

// Exports its public slots on the given bus as the desktop's notification service and keeps what
// each Notify call brings in `shown`, where a test reads it. The id it returns is the entry's
// place in that list, counted from 1. Emit goes the other way and sends the program a signal under
// a given name.
class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
  public:
    struct Shown {
        QString app, summary, body;
        QStringList actions;
        QVariantMap hints;
    };
    explicit NotificationService(QDBusConnection bus) : bus_(bus) {
        // The object comes before the name, so a client that sees the name appear finds the object
        // there.
        bus_.registerObject(u"/org/freedesktop/Notifications"_s, this,
                            QDBusConnection::ExportAllSlots);
        bus_.registerService(u"org.freedesktop.Notifications"_s);
    }
    QList<Shown> shown;
    // Ids in the order they were closed, repeats included; the entry in `shown` stays.
    QList<uint> closedByPage;
    QStringList capabilities{u"actions"_s, u"body"_s};
    void Emit(const QString& name, const QVariantList& arguments) {
        QDBusMessage signal = QDBusMessage::createSignal(u"/org/freedesktop/Notifications"_s,
                                                         u"org.freedesktop.Notifications"_s, name);
        signal.setArguments(arguments);
        bus_.send(signal);
    }

  public slots:
    uint Notify(const QString& app, uint, const QString&, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int) {
        shown << Shown{app, summary, body, actions, hints};
        // The id to replace is ignored: a replacement becomes a new entry with a new id.
        return static_cast<uint>(shown.size());
    }
    void CloseNotification(uint id) { closedByPage << id; }
    QStringList GetCapabilities() { return capabilities; }

  private:
    QDBusConnection bus_;
};
