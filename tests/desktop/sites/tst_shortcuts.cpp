// The site's shortcuts in the launcher's menu: corvella-ini install --from-site makes them the
// menu entry's actions, and the desktop's launcher (GLib's) starts each one, which shows its
// address in the deployment, started for it or brought back; an address from outside of
// another site, or no address at all, is refused with one line and changes nothing.
#include "platform/literals/StringLiterals.h"
#include "support/PageServer.h"
#include "support/PrivateFolder.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <csignal>
#include <sys/types.h>

namespace {

// A page that tells the server it was shown, as /shown?NAME.
QByteArray ShownPage(const QByteArray& name, const QByteArray& head = {}) {
    return "<!doctype html><html><head><title>" + name + "</title>" + head + "</head><body>" +
           name + "<script>fetch('/shown?" + name + "')</script></body></html>";
}

QString ReadLog(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

bool Alive(qint64 pid) {
    return pid > 0 && kill(static_cast<pid_t>(pid), 0) == 0;
}

// The site of the deployment: its page, its manifest with two shortcuts and a third of another
// site (localhost), and the shortcuts' pages.
struct Site {
    PageServer server;
    Site() {
        const QString port = server.Url(QString()).section(u':', 2).section(u'/', 0, 0);
        server.SetPage(u"/desk/"_s, ShownPage("desk", "<link rel=manifest href=/app.webmanifest>"));
        server.SetPage(u"/desk/compose"_s, ShownPage("compose"));
        server.SetPage(u"/desk/time"_s, ShownPage("time"));
        server.SetPage(u"/desk/other"_s, ShownPage("other"));
        const QJsonArray shortcuts{
            QJsonObject{{u"name"_s, u"Compose"_s}, {u"url"_s, u"/desk/compose?to=a%20b"_s}},
            QJsonObject{{u"name"_s, u"Timesheet"_s}, {u"url"_s, u"/desk/time"_s}},
            QJsonObject{{u"name"_s, u"Other"_s},
                        {u"url"_s, u"http://localhost:%1/desk/other"_s.arg(port)}}};
        PageServer::Response manifest;
        manifest.headers = "Content-Type: application/manifest+json\r\n";
        manifest.body =
            QJsonDocument(QJsonObject{{u"name"_s, u"Desk"_s}, {u"shortcuts"_s, shortcuts}})
                .toJson();
        server.SetResponse(u"/app.webmanifest"_s, manifest);
    }
    int Shown(const QString& name) const { return server.Requests().count(u"/shown?"_s + name); }
};

// Installs the deployment with the site's shortcuts in the run's HOME; returns its menu entry.
QString Install(const ProgramRun& run) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, run.Home());
    for (const char* xdg : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "http_proxy", "HTTP_PROXY"})
        env.remove(QString::fromLatin1(xdg));
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(CORVELLA_INI), {u"install"_s, run.Folder(), u"--from-site"_s});
    // The test's server answers while the tool runs.
    if (!QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning; }, 30000) ||
        tool.exitCode() != 0) {
        qWarning("install failed: %s", tool.readAll().constData());
        return {};
    }
    const QString applications = run.Home() + u"/.local/share/applications/"_s;
    return applications + QDir(applications).entryList({u"corvella-*.desktop"_s}).value(0);
}

// Starts the entry's action as the desktop does; returns the process id it started, 0 when none.
qint64 LaunchAction(const ProgramRun& run, const QString& entry, const QString& action,
                    const QString& output) {
    QProcess launcher;
    launcher.setProcessEnvironment(run.Environment());
    // What the program writes goes to a file: it outlives the launcher.
    launcher.setStandardErrorFile(output, QIODevice::Append);
    launcher.start(QStringLiteral(CORVELLA_LAUNCH_ACTION), {entry, action});
    if (!launcher.waitForFinished(10000) || launcher.exitCode() != 0)
        return 0;
    return launcher.readAllStandardOutput().trimmed().toLongLong();
}

} // namespace

class TestShortcuts : public QObject {
    Q_OBJECT
  private slots:
    void actionsOpenTheirAddress_data();
    void actionsOpenTheirAddress();
    void othersAreRefused_data();
    void othersAreRefused();
};

void TestShortcuts::actionsOpenTheirAddress_data() {
    QTest::addColumn<bool>("running"); // the deployment runs before the first action
    QTest::addColumn<bool>("tray");    // ...hidden in the tray
    QTest::newRow("stopped: started by the first, the second hands over") << false << false;
    QTest::newRow("running") << true << false;
    QTest::newRow("running, hidden in the tray") << true << true;
}

// Each action shows its address: in the deployment it starts, or in the running one, which
// comes back to the front; a later start ends once it handed over, and no second window comes.
void TestShortcuts::actionsOpenTheirAddress() {
    QFETCH(bool, running);
    QFETCH(bool, tray);
    Desktop desktop;
    QVERIFY(desktop.Ready());
    QVERIFY(!PrivateFolder::Path().isEmpty());
    Site site;
    // A launcher starts no deployment below /tmp; its runtime folder is there (the path of the
    // program's socket must be short).
    ProgramRun session(desktop);
    ProgramRun run(desktop, PrivateFolder::Path());
    run.ShareSession(session);
    run.InstallSkin(run.Folder());
    run.WriteSettings({{u"title"_s, u"Desk"_s}, {u"u"_s, site.server.Url(u"/desk/"_s)}});
    const QString entry = Install(run);
    QVERIFY(!entry.isEmpty());
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(u"desktop-file-validate"_s, {entry});
    QVERIFY(validate.waitForFinished(10000));
    const QByteArray said = validate.readAll();
    QVERIFY2(validate.exitCode() == 0 && said.isEmpty(), said.constData());
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll().contains("\nActions=shortcut1;shortcut2;\n"));

    QString window;
    if (running) {
        run.Start();
        window = run.WaitForWindow(u"^Desk$"_s);
        QVERIFY(!window.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(site.Shown(u"desk"_s), 1, 20000);
        if (tray)
            QVERIFY(desktop.HideToTray(window));
    }
    const QString output = run.Folder() + u"/launched.log"_s;
    qint64 started = 0;
    for (const auto& [action, shown] :
         {std::pair(u"shortcut1"_s, u"compose"_s), std::pair(u"shortcut2"_s, u"time"_s)}) {
        const qint64 pid = LaunchAction(run, entry, action, output);
        QVERIFY(pid > 0);
        QTRY_VERIFY2_WITH_TIMEOUT(site.Shown(shown) == 1,
                                  qPrintable(shown + u": "_s + ReadLog(output)), 30000);
        QVERIFY(site.server.Requested(shown == u"compose" ? u"/desk/compose?to=a%20b"_s
                                                          : u"/desk/time"_s));
        if (window.isEmpty()) {
            // The first action started the deployment: it runs on.
            started = pid;
            window = run.WaitForWindow(u"^Desk$"_s);
            QVERIFY(!window.isEmpty());
        } else {
            // A later start: it handed the address over and ended.
            QTRY_VERIFY_WITH_TIMEOUT(!Alive(pid), 10000);
            QVERIFY(QTest::qWaitFor([&] { return desktop.IsViewable(window); }, 10000));
        }
    }
    QCOMPARE(desktop.SearchName(u"^Desk$"_s).size(), 1);
    // Started at the shortcut's address, the deployment never showed its own.
    if (!running)
        QCOMPARE(site.Shown(u"desk"_s), 0);
    if (started) {
        kill(static_cast<pid_t>(started), SIGTERM);
        QTRY_VERIFY_WITH_TIMEOUT(!Alive(started), 20000);
    }
}

void TestShortcuts::othersAreRefused_data() {
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("address"); // what the start is given; PORT: the server's
    QTest::addColumn<QString>("line");    // part of the one line it writes
    const QString other = u"http://localhost:PORT/desk/other"_s;
    QTest::newRow("another site, running")
        << true << other << "is not of this deployment's sites (127.0.0.1)";
    QTest::newRow("another site, stopped")
        << false << other << "is not of this deployment's sites (127.0.0.1)";
    QTest::newRow("a file, running") << true << "file:///etc/passwd"
                                     << "not a web address";
    QTest::newRow("no address, stopped") << false << QString() << "it takes an address";
}

// An address from outside that is not of the deployment's sites is refused with one line on
// standard error and exit code 2: the running deployment's page stays, a stopped one is not
// started.
void TestShortcuts::othersAreRefused() {
    QFETCH(bool, running);
    QFETCH(QString, address);
    QFETCH(QString, line);
    Desktop desktop;
    QVERIFY(desktop.Ready());
    Site site;
    ProgramRun run(desktop);
    const QString port = site.server.Url(QString()).section(u':', 2).section(u'/', 0, 0);
    address.replace(u"PORT"_s, port);
    QStringList arguments{u"--open"_s};
    if (!address.isEmpty())
        arguments << address;
    QString window;
    if (running) {
        // The running program, which judges an address handed over, says it refused it too.
        run.AllowWarning(u"^corvella: warning: .* is refused: "_s);
        window = run.StartOn(site.server.Url(u"/desk/"_s), u"Desk"_s);
        QVERIFY(!window.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(site.Shown(u"desk"_s), 1, 20000);
    } else {
        run.WriteSettings({{u"title"_s, u"Desk"_s}, {u"u"_s, site.server.Url(u"/desk/"_s)}});
    }
    std::unique_ptr<QProcess> start = run.StartAnother({}, arguments);
    QVERIFY(start->waitForFinished(30000));
    QCOMPARE(start->exitStatus(), QProcess::NormalExit);
    QCOMPARE(start->exitCode(), 2);
    const QStringList lines =
        QString::fromUtf8(start->readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].startsWith(u"corvella: "_s) && lines[0].contains(line), qPrintable(lines[0]));
    if (!running) {
        QVERIFY(desktop.SearchName(u"^Desk$"_s).isEmpty());
        QVERIFY(site.server.Requests().isEmpty());
        return;
    }
    // The page stays: the next address that is of the site is the next the page shows.
    std::unique_ptr<QProcess> next =
        run.StartAnother({}, {u"--open"_s, site.server.Url(u"/desk/time"_s)});
    QVERIFY(next->waitForFinished(30000));
    QCOMPARE(next->exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(site.Shown(u"time"_s), 1, 20000);
    QVERIFY(!site.server.Requested(u"/desk/other"_s));
    QVERIFY(!site.server.Requested(u"/shown?other"_s));
    QCOMPARE(run.Process().state(), QProcess::Running);
}

QTEST_GUILESS_MAIN(TestShortcuts)
#include "tst_shortcuts.moc"
