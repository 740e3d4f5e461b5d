// The program in a Wayland session (GNOME's compositor, headless, with XWayland): it runs on
// X11 through XWayland, with or without Qt's Wayland plugin installed, and keeps its size,
// minimise-to-tray and the tray's click, on an embedding tray and on a StatusNotifierItem
// tray. A native Wayland run is only what the user asks for.
#include "platform/literals/StringLiterals.h"
#include "support/PageServer.h"
#include "support/ProgramRun.h"
#include "support/StatusNotifierWatcher.h"
#include "support/WaylandSession.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

QString PluginFolderWithoutWayland(const QTemporaryDir& dir) {
    const QString platforms = dir.filePath(u"platforms"_s);
    QDir().mkpath(platforms);
    QFile::link(u"/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqxcb.so"_s,
                platforms + u"/libqxcb.so"_s);
    return platforms;
}

} // namespace

class TestWayland : public QObject {
    Q_OBJECT
  private slots:
    void runsThroughXWayland_data();
    void runsThroughXWayland();
    void nativeWaylandWhenAsked();
};

void TestWayland::runsThroughXWayland_data() {
    QTest::addColumn<bool>("statusNotifier"); // the tray: StatusNotifierItem, else embedding
    QTest::addColumn<bool>("waylandPlugin");
    QTest::newRow("embedding tray") << false << true;
    QTest::newRow("embedding tray, no Wayland plugin") << false << false;
    QTest::newRow("StatusNotifierItem tray") << true << true;
}

void TestWayland::runsThroughXWayland() {
    QFETCH(bool, statusNotifier);
    QFETCH(bool, waylandPlugin);
    WaylandSession session;
    QVERIFY2(session.Ready(), qPrintable(session.Log()));
    QDBusConnection connection = session.Bus().Connect(u"host"_s);
    StatusNotifierWatcher watcher(connection);
    if (statusNotifier)
        QVERIFY(watcher.Serve());
    Desktop::Options options;
    options.display = session.Display();
    options.environment = session.Environment();
    options.trayHost = !statusNotifier;
    Desktop desktop(options);
    QVERIFY(desktop.Ready());

    PageServer server;
    server.SetPage(u"/main"_s, "<!doctype html><body style='background:#3c8d2f'>");
    ProgramRun run(desktop);
    QTemporaryDir plugins;
    if (!waylandPlugin)
        run.SetEnvironment(u"QT_QPA_PLATFORM_PLUGIN_PATH"_s, PluginFolderWithoutWayland(plugins));
    const QString window = run.StartOn(server.Url(u"/main"_s), u"Session"_s, QSize(500, 400));
    QVERIFY2(!window.isEmpty(), qPrintable(run.ErrorOutput()));
    QVERIFY(QTest::qWaitFor([&] { return server.Requested(u"/main"_s); }, 30000));
    QTRY_COMPARE_WITH_TIMEOUT(desktop.FrameGeometry(window).size(), QSize(500, 400), 5000);

    if (statusNotifier)
        QVERIFY(QTest::qWaitFor([&] { return !watcher.itemService.isEmpty(); }, 20000));
    QVERIFY(desktop.HideToTray(window));
    if (statusNotifier) {
        QCOMPARE(watcher.ActivateItem(), QString());
        QVERIFY(QTest::qWaitFor([&] { return desktop.IsViewable(window); }, 10000));
    } else {
        QVERIFY(desktop.RestoreFromTray(window));
    }
    QCOMPARE(desktop.FrameGeometry(window).size(), QSize(500, 400));
}

// QT_QPA_PLATFORM=wayland set by the user: a native Wayland window, the icon on a
// StatusNotifierItem tray (a native Wayland client has no embedding tray), the page loads.
void TestWayland::nativeWaylandWhenAsked() {
    WaylandSession session;
    QVERIFY2(session.Ready(), qPrintable(session.Log()));
    QDBusConnection connection = session.Bus().Connect(u"host"_s);
    StatusNotifierWatcher watcher(connection);
    QVERIFY(watcher.Serve());
    Desktop::Options options;
    options.display = session.Display();
    options.environment = session.Environment();
    options.trayHost = false;
    Desktop desktop(options);
    PageServer server;
    server.SetPage(u"/main"_s, "<!doctype html><body>native</body>");
    ProgramRun run(desktop);
    run.SetEnvironment(u"QT_QPA_PLATFORM"_s, u"wayland"_s);
    run.WriteSettings({{u"title"_s, u"Native"_s}, {u"u"_s, server.Url(u"/main"_s)}});
    run.Start();
    QVERIFY2(QTest::qWaitFor([&] { return server.Requested(u"/main"_s); }, 30000),
             qPrintable(run.ErrorOutput()));
    QVERIFY(QTest::qWaitFor([&] { return !watcher.itemService.isEmpty(); }, 20000));
    // Not an X client: nothing of it on XWayland.
    QVERIFY(desktop.SearchName(u"^Native$"_s).isEmpty());
    QCOMPARE(run.Process().state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestWayland)
#include "tst_wayland.moc"
