// A StatusNotifierWatcher with one host registered, served on a bus of the test's: what a
// desktop's StatusNotifierItem tray offers the program.
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QStringList>

class StatusNotifierWatcher : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ Items)
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ HostRegistered)
    Q_PROPERTY(int ProtocolVersion READ Version)
  public:
    explicit StatusNotifierWatcher(QDBusConnection bus) : bus_(bus) {}
    // Takes the watcher's name on the bus; Stop gives it up, as a host that goes away does.
    bool Serve();
    void Stop();
    // What a host does on a left click on the item that registered last. Returns the item's
    // error, empty when it took the call.
    QString ActivateItem();
    QStringList Items() const { return items_; }
    bool HostRegistered() const { return true; }
    int Version() const { return 0; }
    // The bus name of the item that registered last.
    QString itemService;
    // A property of that item, as its Properties.Get gives it.
    QVariant ItemProperty(const QString& name) const;
    // The title of an item's ToolTip property: the third field of (s a(iiay) s s).
    static QString ToolTipTitle(const QVariant& toolTip);
    // The images of an icon property, a(iiay): each one's width, height and bytes, in order.
    static QByteArray IconBytes(const QVariant& pixmaps);

  public slots:
    void RegisterStatusNotifierItem(const QString& service);
    void RegisterStatusNotifierHost(const QString&) {}

  signals:
    void StatusNotifierItemRegistered(const QString& service);

  private:
    QDBusConnection bus_;
    QStringList items_;
};
