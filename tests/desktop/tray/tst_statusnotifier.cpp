// The tray icon on a StatusNotifierItem tray (a watcher and host on the session bus, no
// embedding tray): what the host sees of the item and what its clicks and menu do. The
// watcher and host are the test's own, speaking the protocol over a private session bus.
#include "platform/literals/StringLiterals.h"
#include "support/ProgramRun.h"
#include "support/SessionBus.h"
#include "support/StatusNotifierWatcher.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct MenuEntry {
    int id;
    QString label;
    bool visible;
};

// The menu's top-level entries, from com.canonical.dbusmenu's GetLayout.
QList<MenuEntry> MenuEntries(QDBusConnection bus, const QString& service, const QString& path) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, path, u"com.canonical.dbusmenu"_s, u"GetLayout"_s);
    call << 0 << -1 << QStringList();
    const QDBusMessage reply = bus.call(call, QDBus::Block, 10000);
    QList<MenuEntry> entries;
    if (reply.type() != QDBusMessage::ReplyMessage)
        return entries;
    const QDBusArgument layout = reply.arguments().value(1).value<QDBusArgument>();
    int id;
    QVariantMap properties;
    QVariantList children;
    layout.beginStructure();
    layout >> id >> properties >> children;
    layout.endStructure();
    for (const QVariant& child : children) {
        // Each child is a variant holding (ia{sv}av).
        const QVariant inner =
            child.canConvert<QDBusVariant>() ? child.value<QDBusVariant>().variant() : child;
        const QDBusArgument item = inner.value<QDBusArgument>();
        QVariantMap itemProperties;
        QVariantList grandChildren;
        item.beginStructure();
        item >> id >> itemProperties >> grandChildren;
        item.endStructure();
        entries << MenuEntry{id, itemProperties.value(u"label"_s).toString(),
                             itemProperties.value(u"visible"_s, true).toBool()};
    }
    return entries;
}

struct Session {
    Desktop desktop{[] {
        Desktop::Options options;
        options.trayHost = false;
        return options;
    }()};
    SessionBus bus;
    QDBusConnection connection = bus.Connect(u"host"_s);
    StatusNotifierWatcher watcher{connection};
    ProgramRun run{desktop};
    QString window;

    bool Start() {
        if (!desktop.Ready() || !bus.Ready() || !connection.isConnected() || !watcher.Serve())
            return false;
        run.SetEnvironment(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.Address());
        run.WriteSettings({{u"title"_s, u"Tray"_s}});
        run.Start();
        window = run.WaitForWindow(u"^Tray$"_s);
        return !window.isEmpty() && Registered();
    }
    bool Registered() {
        return QTest::qWaitFor([&] { return !watcher.itemService.isEmpty(); }, 20000);
    }
    QDBusMessage Call(const QString& interface, const QString& path, const QString& method,
                      const QVariantList& arguments) {
        QDBusMessage call =
            QDBusMessage::createMethodCall(watcher.itemService, path, interface, method);
        call.setArguments(arguments);
        return connection.call(call, QDBus::Block, 10000);
    }
    // The item answers; its error otherwise.
    QString Activate() { return watcher.ActivateItem(); }
    bool Viewable(bool viewable) {
        return QTest::qWaitFor([&] { return desktop.IsViewable(window) == viewable; }, 10000);
    }
};

} // namespace

class TestStatusNotifier : public QObject {
    Q_OBJECT
  private slots:
    void itemShowsTitleAndActivationRestores();
    void menuQuitEndsHidden();
    void watcherRestartRegistersAgain();
    void noTrayAtAllFailsConstruction();
    void xfcePanel();
};

void TestStatusNotifier::itemShowsTitleAndActivationRestores() {
    Session s;
    QVERIFY(s.Start());
    QCOMPARE(StatusNotifierWatcher::ToolTipTitle(s.watcher.ItemProperty(u"ToolTip"_s)),
             u"Corvella"_s);
    // No embedded icon as well: one kind of icon only.
    QVERIFY(s.desktop.TrayIconWindow(u"corvella"_s).isEmpty());
    QVERIFY(s.desktop.HideToTray(s.window));
    QVERIFY(!s.desktop.ClientList().contains(s.window));
    QCOMPARE(s.Activate(), QString());
    QVERIFY(s.Viewable(true));
    QCOMPARE(s.desktop.Property(s.window, u"WM_STATE"_s).contains(u"Normal"_s), true);
    // A shown window stays shown and comes to the front.
    QCOMPARE(s.Activate(), QString());
    QTest::qWait(500); // nothing more comes: it is not hidden
    QVERIFY(s.desktop.IsViewable(s.window));
}

void TestStatusNotifier::menuQuitEndsHidden() {
    Session s;
    QVERIFY(s.Start());
    const QString menuPath = s.watcher.ItemProperty(u"Menu"_s).value<QDBusObjectPath>().path();
    QVERIFY2(!menuPath.isEmpty() && menuPath != u"/NO_DBUSMENU", qPrintable(menuPath));
    QList<MenuEntry> entries;
    QVERIFY(QTest::qWaitFor(
        [&] {
            return !(entries = MenuEntries(s.connection, s.watcher.itemService, menuPath))
                        .isEmpty();
        },
        10000));
    QStringList labels;
    for (const MenuEntry& e : entries)
        if (e.visible)
            labels << e.label;
    QCOMPARE(labels, QStringList{u"退出"_s});
    QVERIFY(s.desktop.HideToTray(s.window));
    s.Call(u"com.canonical.dbusmenu"_s, menuPath, u"Event"_s,
           {entries.first().id, u"clicked"_s, QVariant::fromValue(QDBusVariant(0)), 0u});
    QCOMPARE(s.run.WaitForExit(), 0);
    // It never came back on the way out.
    QVERIFY(!s.desktop.IsViewable(s.window));
}

void TestStatusNotifier::watcherRestartRegistersAgain() {
    Session s;
    QVERIFY(s.Start());
    s.watcher.Stop();
    s.watcher.itemService.clear();
    // A moment without a watcher, as a panel's restart leaves: nothing to wait for, the
    // program only hears that it went.
    QTest::qWait(1000);
    QVERIFY(s.watcher.Serve());
    QVERIFY(s.Registered());
    QVERIFY(s.desktop.HideToTray(s.window));
    // The item may register more than once while it comes back: the host clicks the one that
    // answers.
    QString error;
    QVERIFY2(QTest::qWaitFor([&] { return (error = s.Activate()).isEmpty(); }, 10000),
             qPrintable(error + s.watcher.Items().join(u' ')));
    QVERIFY2(s.Viewable(true), qPrintable(s.watcher.Items().join(u' ')));
}

// A session bus without a watcher, and no embedding tray: the icon cannot be created.
void TestStatusNotifier::noTrayAtAllFailsConstruction() {
    Desktop::Options options;
    options.trayHost = false;
    Desktop desktop(options);
    SessionBus bus;
    QVERIFY(desktop.Ready() && bus.Ready());
    ProgramRun run(desktop);
    run.SetEnvironment(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.Address());
    run.WriteSettings({{u"title"_s, u"Tray"_s}});
    run.Start();
    const QString box = run.WaitForWindow(u"^Application Error$"_s);
    QVERIFY2(!box.isEmpty(), qPrintable(run.ErrorOutput()));
    QVERIFY(run.WaitForErrorOutput(u"Error reading TrayIcon1.Visible: Cannot create shell "
                                   "notification icon."_s));
    run.Dismiss(box);
    QCOMPARE(run.WaitForExit(), 1);
}

// A real host: Xfce's panel with its status tray alone, at the top of the screen.
void TestStatusNotifier::xfcePanel() {
    QTemporaryDir config;
    const QString channels = config.filePath(u"xfce4/xfconf/xfce-perchannel-xml"_s);
    QVERIFY(QDir().mkpath(channels));
    QFile panel(channels + u"/xfce4-panel.xml"_s);
    QVERIFY(panel.open(QIODevice::WriteOnly));
    panel.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<channel name="xfce4-panel" version="1.0">
  <property name="configver" type="int" value="2"/>
  <property name="panels" type="array">
    <value type="int" value="1"/>
    <property name="panel-1" type="empty">
      <property name="position" type="string" value="p=6;x=0;y=0"/>
      <property name="length" type="uint" value="100"/>
      <property name="position-locked" type="bool" value="true"/>
      <property name="size" type="uint" value="32"/>
      <property name="plugin-ids" type="array"><value type="int" value="1"/></property>
    </property>
  </property>
  <property name="plugins" type="empty">
    <property name="plugin-1" type="string" value="systray"/>
  </property>
</channel>
)");
    panel.close();
    Desktop::Options options;
    options.trayHost = false;
    Desktop desktop(options);
    // The panel's settings service is started by the bus: it reads the folder given here.
    SessionBus bus({{u"XDG_CONFIG_HOME"_s, config.path()}});
    QVERIFY(desktop.Ready() && bus.Ready());
    QDBusConnection connection = bus.Connect(u"observer"_s);
    QProcess host;
    QProcessEnvironment env = desktop.Environment();
    env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.Address());
    env.insert(u"XDG_CONFIG_HOME"_s, config.path());
    host.setProcessEnvironment(env);
    host.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QImage bare = desktop.Screenshot().copy(0, 0, 64, 32);
    host.start(u"xfce4-panel"_s, {});
    // The panel's tray is there (its watcher has a host) and the panel has drawn its first
    // cell, empty: what the icon is seen against.
    auto hostRegistered = [&] {
        QDBusMessage get = QDBusMessage::createMethodCall(
            u"org.kde.StatusNotifierWatcher"_s, u"/StatusNotifierWatcher"_s,
            u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
        get << u"org.kde.StatusNotifierWatcher"_s << u"IsStatusNotifierHostRegistered"_s;
        const QDBusMessage reply = connection.call(get, QDBus::Block, 5000);
        return reply.type() == QDBusMessage::ReplyMessage &&
               reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
    };
    QImage empty;
    QVERIFY(QTest::qWaitFor(
        [&] {
            return hostRegistered() && (empty = desktop.Screenshot().copy(0, 0, 64, 32)) != bare;
        },
        30000));

    ProgramRun run(desktop);
    run.SetEnvironment(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.Address());
    run.InstallSkin();
    run.WriteSettings({{u"title"_s, u"Xfce"_s}, {u"width"_s, u"600"_s}, {u"height"_s, u"400"_s}});
    run.Start();
    const QString window = run.WaitForWindow(u"^Xfce$"_s);
    QVERIFY2(!window.isEmpty(), qPrintable(run.ErrorOutput()));
    // The icon is drawn in the panel's first cell.
    QVERIFY(
        QTest::qWaitFor([&] { return desktop.Screenshot().copy(0, 0, 64, 32) != empty; }, 10000));
    const QString shots = qEnvironmentVariable("CORVELLA_TEST_SHOTS");
    if (!shots.isEmpty())
        desktop.Screenshot().save(shots + u"/xfce-panel.png"_s);
    // No embedded icon besides.
    QVERIFY(desktop.TrayIconWindow(u"corvella"_s).isEmpty());

    QVERIFY(desktop.HideToTray(window));
    desktop.X(u"xdotool"_s, {u"mousemove"_s, u"11"_s, u"15"_s, u"click"_s, u"1"_s});
    QVERIFY(QTest::qWaitFor([&] { return desktop.IsViewable(window); }, 10000));

    // Hidden again, the panel's menu for the icon: the program's own, "退出" its one item.
    QVERIFY(desktop.HideToTray(window));
    desktop.X(u"xdotool"_s, {u"mousemove"_s, u"11"_s, u"15"_s, u"click"_s, u"3"_s});
    QRect menu;
    QVERIFY(QTest::qWaitFor(
        [&] {
            for (const QString& w : desktop.SearchClass(u"^wrapper-2.0$"_s)) {
                const QRect r = desktop.Geometry(w);
                if (desktop.IsViewable(w) && r.width() > 20 && r.height() > 10 && r.top() >= 30)
                    menu = r;
            }
            return menu.isValid();
        },
        10000));
    if (!shots.isEmpty())
        desktop.Screenshot().copy(0, 0, 300, 150).save(shots + u"/xfce-menu.png"_s);
    desktop.X(u"xdotool"_s, {u"mousemove"_s, QString::number(menu.center().x()),
                             QString::number(menu.center().y()), u"click"_s, u"1"_s});
    QCOMPARE(run.WaitForExit(), 0);
    QVERIFY(!desktop.IsViewable(window));
    host.terminate();
    host.waitForFinished(5000);
}

QTEST_GUILESS_MAIN(TestStatusNotifier)
#include "tst_statusnotifier.moc"
