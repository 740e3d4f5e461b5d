// Start-up and shutdown of the real program: the missing-settings warning, a program folder
// without the program's library, the last-resort error path, the environment it sets up and the
// libraries it leaves until they are needed.
#include "platform/literals/StringLiterals.h"
#include "support/PageServer.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QTest>
#include <csignal>

namespace {

// Starts `run` on a page of `server` and waits until the page has loaded.
bool StartOnLoadedPage(ProgramRun& run, PageServer& server, const QString& title) {
    server.SetPage(u"/main"_s, "<!doctype html><script>addEventListener('load', () => "
                               "fetch('/loaded'))</script>");
    server.SetPage(u"/loaded"_s, "");
    return !run.StartOn(server.Url(u"/main"_s), title).isEmpty() &&
           QTest::qWaitFor([&] { return server.Requested(u"/loaded"_s); }, 30000);
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
  private slots:
    void missingSettingsWarnsThenExitsZero_data();
    void missingSettingsWarnsThenExitsZero();
    void missingProgramLibraryIsReported();
    void noTrayHostEndsWithApplicationError();
    void terminationSignalEndsCleanly_data();
    void terminationSignalEndsCleanly();
    void environmentGrowsOnlyBeforeThreads();
    void keyringAndCryptoLibrariesWaitForUse();
};

void TestStartup::missingSettingsWarnsThenExitsZero_data() {
    QTest::addColumn<QString>("shape");
    QTest::newRow("no file") << "none";
    QTest::newRow("a directory named dat.ini") << "directory";
    QTest::newRow("a dangling symlink") << "symlink";
}

void TestStartup::missingSettingsWarnsThenExitsZero() {
    QFETCH(QString, shape);
    Desktop desktop;
    QVERIFY(desktop.Ready());
    ProgramRun run(desktop);
    if (shape == u"directory")
        QVERIFY(QDir(run.Folder()).mkdir(u"dat.ini"_s));
    else if (shape == u"symlink")
        QVERIFY(QFile::link(run.Folder() + u"/gone.ini"_s, run.Folder() + u"/dat.ini"_s));
    run.Start();

    const QString box = run.WaitForWindow(u"^警告$"_s);
    QVERIFY2(!box.isEmpty(), qPrintable(run.ErrorOutput()));
    // The box can be mapped before the line written just ahead of it has been read.
    QVERIFY2(run.WaitForErrorOutput(u"[警告] 配置文件不存在"_s), qPrintable(run.ErrorOutput()));
    // The warning comes before the main window.
    for (const QString& w : desktop.SearchName(u"^Corvella$"_s))
        QVERIFY(!desktop.IsViewable(w) || desktop.Geometry(w).width() < 50);

    run.Dismiss(box);
    QCOMPARE(run.WaitForExit(), 0);
    // Nothing after the warning reported an error.
    QVERIFY2(!run.ErrorOutput().contains(u"[Corvella]"_s), qPrintable(run.ErrorOutput()));
}

// The executable alone, copied without the library beside it: it says what is missing and
// fails, instead of showing nothing.
void TestStartup::missingProgramLibraryIsReported() {
    Desktop desktop;
    QVERIFY(desktop.Ready());
    ProgramRun run(desktop);
    run.WriteSettings({{u"title"_s, u"Alone"_s}});
    run.AllowWarning(u"^corvella: critical: the program's library cannot be loaded"_s);
    QVERIFY(QFile::remove(run.Folder() + u"/corvella-program.so"_s));
    run.Start();
    QCOMPARE(run.WaitForExit(), 1);
    const QString output = run.ErrorOutput();
    QVERIFY2(output.contains(u"corvella: critical: the program's library cannot be loaded ("_s +
                             run.Folder() + u"/corvella-program.so"_s),
             qPrintable(output));
    QVERIFY(desktop.SearchName(u"^Alone$"_s).isEmpty());
}

void TestStartup::noTrayHostEndsWithApplicationError() {
    Desktop::Options options;
    options.trayHost = false;
    Desktop desktop(options);
    QVERIFY(desktop.Ready());
    ProgramRun run(desktop);
    run.WriteSettings({{u"title"_s, u"标题"_s}});
    run.Start();

    const QString box = run.WaitForWindow(u"^Application Error$"_s);
    QVERIFY2(!box.isEmpty(), qPrintable(run.ErrorOutput()));
    QVERIFY(run.WaitForErrorOutput(u"notification icon."_s));
    const QString text = run.ErrorOutput();
    QVERIFY2(text.contains(QRegularExpression(
                 u"\\[Application Error\\] Exception EReadError in module corvella at "
                 "[0-9A-F]{16}\\.\\nError reading TrayIcon1.Visible: Cannot create shell "
                 "notification icon\\.\\n"_s)),
             qPrintable(text));
    // The main window is never shown.
    QVERIFY(run.WaitForWindow(u"^标题$"_s, 500).isEmpty());
    run.Dismiss(box);
    QCOMPARE(run.WaitForExit(), 1);
}

void TestStartup::terminationSignalEndsCleanly_data() {
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

// Ended by a signal as a logout ends it: exit code 0, the icon gone from the tray, and a
// cookie the page set a second before is there on the next start.
void TestStartup::terminationSignalEndsCleanly() {
    QFETCH(int, signal);
    Desktop desktop;
    QVERIFY(desktop.Ready());
    PageServer server;
    server.SetPage(u"/main"_s, "<!doctype html><script>if (document.cookie.includes('sid=')) "
                               "fetch('/cookie?' + document.cookie); else { document.cookie = "
                               "'sid=kept; max-age=864000; path=/'; fetch('/set') }</script>");
    server.SetPage(u"/set"_s, "");
    server.SetPage(u"/cookie"_s, "");
    ProgramRun run(desktop);
    QVERIFY(!run.StartOn(server.Url(u"/main"_s), u"Signal"_s).isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return server.Requested(u"/set"_s); }, 30000));
    QVERIFY(!desktop.TrayIconWindow(u"corvella"_s).isEmpty());
    // The cookie set a second before the signal, as the test says: no settling wait.
    QTest::qWait(1000);
    ::kill(static_cast<pid_t>(run.Process().processId()), signal);
    QCOMPARE(run.WaitForExit(), 0);
    QVERIFY(desktop.TrayIconWindow(u"corvella"_s).isEmpty());

    run.Start();
    QVERIFY2(QTest::qWaitFor([&] { return server.Requested(u"/cookie?sid=kept"_s); }, 30000),
             qPrintable(server.Requests().join(u' ')));
}

// Every variable the program and the engine add to the environment is added while the program
// has one thread: from its start through a page's load to its end. Added later, it can move
// the table a thread is reading (a crash at start in the D-Bus thread).
void TestStartup::environmentGrowsOnlyBeforeThreads() {
    Desktop desktop;
    QVERIFY(desktop.Ready());
    PageServer server;
    ProgramRun run(desktop);
    const QString log = run.Folder() + u"/environment.log"_s;
    run.SetEnvironment(u"LD_PRELOAD"_s, QStringLiteral(CORVELLA_ENVIRONMENT_WATCH));
    run.SetEnvironment(u"CORVELLA_ENVIRONMENT_LOG"_s, log);
    QVERIFY(StartOnLoadedPage(run, server, u"Environment"_s));
    const QString pid = QString::number(run.Process().processId());
    run.Process().terminate();
    QCOMPARE(run.WaitForExit(), 0);

    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList added, late;
    for (const QString& line : QString::fromLocal8Bit(file.readAll()).split(u'\n')) {
        const QStringList fields = line.split(u' ');
        if (fields.size() != 3 || fields[0] != pid)
            continue; // the engine's own processes
        added << fields[2];
        if (fields[1] != u"1")
            late << u"%1 (%2 threads)"_s.arg(fields[2], fields[1]);
    }
    // The watch saw the program's own additions, so it would have seen the others.
    QVERIFY2(!added.isEmpty(), qPrintable(run.ErrorOutput()));
    QVERIFY2(late.isEmpty(), qPrintable(late.join(u", "_s)));
}

// The keyring's library (with GIO) and libcrypto take milliseconds to load: a page that keeps
// no sign-in, on a deployment that trusts no certificates of its own, loads neither.
void TestStartup::keyringAndCryptoLibrariesWaitForUse() {
    Desktop desktop;
    QVERIFY(desktop.Ready());
    PageServer server;
    ProgramRun run(desktop);
    QVERIFY(StartOnLoadedPage(run, server, u"Libraries"_s));
    QFile maps(u"/proc/%1/maps"_s.arg(run.Process().processId()));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    // The maps are those of the program proper (they hold its library).
    QVERIFY(mapped.contains("/corvella-program.so"));
    QStringList waiting{u"/libsecret-1.so"_s, u"/libcrypto.so"_s};
    // GIO too, unless the engine links it itself (Qt 6.8's does), which no program can wait for.
    QProcess ldd;
    ldd.start(u"ldd"_s,
              {QLibraryInfo::path(QLibraryInfo::LibrariesPath) + u"/libQt6WebEngineCore.so.6"_s});
    QVERIFY(ldd.waitForFinished());
    if (!ldd.readAllStandardOutput().contains("libgio-2.0.so"))
        waiting << u"/libgio-2.0.so"_s;
    for (const QString& library : std::as_const(waiting))
        QVERIFY2(!mapped.contains(library.toUtf8()), qPrintable(library));
    run.Process().terminate();
    QCOMPARE(run.WaitForExit(), 0);
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
