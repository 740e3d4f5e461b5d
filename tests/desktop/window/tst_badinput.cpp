// Bad input and faults against the real program: each case ends in its documented outcome,
// never in a crash or a hang.
#include "platform/literals/StringLiterals.h"
#include "support/PageServer.h"
#include "support/ProgramRun.h"

#include <QDirIterator>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <unistd.h>

namespace {

// Builds settings file bytes from raw pairs. Values go in exactly as given, so a row encodes a
// well-formed one itself and can leave another raw or empty: Ini({{"width", B64("0")}}) gives
// "[config]", then "width=MA==", each ended by CR LF.
QByteArray Ini(const QList<std::pair<QByteArray, QByteArray>>& raw) {
    QByteArray content = "[config]\r\n";
    for (const auto& [key, value] : raw)
        content += key + '=' + value + "\r\n";
    return content;
}

QByteArray B64(const QByteArray& bytes) {
    return bytes.toBase64();
}

// Little-endian UTF-16 behind its byte order mark: low byte first, so W (0x0057) becomes 57 00. It
// works on code units, so a surrogate pair comes out as two correct units.
QByteArray Utf16(const QString& text) {
    QByteArray out("\xFF\xFE");
    for (QChar c : text)
        out.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return out;
}

// The main window: the program's largest viewable top-level window.
QString MainWindow(const Desktop& desktop) {
    QString best;
    int bestArea = 0;
    for (const QString& w : desktop.SearchInstance(u"^corvella$"_s)) {
        const QRect r = desktop.Geometry(w);
        // Starting from an area of 0, the >= lets a window of width 0 be chosen, which a plain >
        // would drop. On equal areas the later window wins. Windows 30 pixels high or less are not
        // considered, and with no candidate the result is empty.
        if (desktop.IsViewable(w) && r.width() * r.height() >= bestArea && r.height() > 30) {
            bestArea = r.width() * r.height();
            best = w;
        }
    }
    return best;
}

} // namespace

// Each test, and each row of settingsFile, makes its own Desktop first and then a ProgramRun on
// it, so no state passes between cases and the run is destroyed before its desktop.
class TestBadInput : public QObject {
    Q_OBJECT
  private slots:
    void settingsFile_data();
    void settingsFile();
    void windowManagerRestart();
    void serverGoesAwayMidLoad();
    void writesNothingOutsideBrowserStorage();
};

// Each row streams its values in column order, and settingsFile fetches them by name and type. A
// plain literal is stored as a QString by Qt Test, so it fits the text columns, while the content
// column needs a real QByteArray.
void TestBadInput::settingsFile_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("title"); // caption shown at the end; empty: any
    QTest::addColumn<QString>("box");   // stderr line of an error box shown first
    // A fault the program reports of that value (ProgramWarnings), as a regular expression.
    QTest::addColumn<QString>("warning");

    QByteArray garbage(4096, '\0');
    // The fixed seed yields the same 4096 bytes on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (char& c : garbage)
        c = static_cast<char>(random.bounded(256));
    const QByteArray title = B64("Bad");

    QTest::newRow("empty file") << QByteArray() << "Corvella"
                                << "" << QString();
    QTest::newRow("binary garbage") << garbage << "Corvella"
                                    << "" << QString();
    // 10 << 20 is 10485760 bytes in one raw value. The title must still be read from a file of
    // that size.
    QTest::newRow("10 MB file") << Ini({{"title", title}, {"z", QByteArray(10 << 20, 'A')}})
                                << "Bad"
                                << "" << QString();
    QTest::newRow("only the section") << QByteArray("[config]") << "Corvella"
                                      << "" << QString();
    // V2lkZQ== is Base64 for Wide, so the expected caption appears only if the UTF-16 text was
    // decoded and the key found.
    QTest::newRow("UTF-16 file with BOM") << Utf16(u"[config]\r\ntitle=V2lkZQ==\r\n"_s) << "Wide"
                                          << "" << QString();
    // Base64 keeps the settings file itself plain ASCII; the bad bytes 81 20 FF appear only once
    // p1 has been decoded.
    QTest::newRow("bytes invalid in the code page")
        << Ini({{"title", title}, {"p1", B64("\x81\x20\xFF")}}) << "Bad"
        << "" << QString();
    // An empty expected title accepts any caption. The four quotes in the message are two on each
    // side of an empty value, as in ''300 '' further down.
    QTest::newRow("every key empty")
        << Ini({{"title", ""},
                {"width", ""},
                {"height", ""},
                {"p1", ""},
                {"p2", ""},
                {"p4", ""},
                {"u", ""}})
        << ""
        << "[Corvella] '''' is not a valid integer value." << QString();
    QTest::newRow("width 0") << Ini({{"title", title}, {"width", B64("0")}}) << "Bad"
                             << "" << QString();
    QTest::newRow("width -5") << Ini({{"title", title}, {"width", B64("-5")}}) << "Bad"
                              << "" << QString();
    QTest::newRow("width 99999") << Ini({{"title", title}, {"width", B64("99999")}}) << "Bad"
                                 << "" << QString();
    // $ marks hexadecimal, so this is 2147483647, far above the largest size Qt gives a widget.
    // Qt's complaint is therefore allowed, and no error box is expected.
    QTest::newRow("width $7FFFFFFF")
        << Ini({{"title", title}, {"width", B64("$7FFFFFFF")}}) << "Bad"
        << "" << u"^Qt warning: QWidget::setMinimumSize: .* The largest allowed size is"_s;
    // Together with the next row this fixes the number syntax: a space before the digits is
    // accepted, one after them is an error that quotes the value with its space.
    QTest::newRow("height with leading space")
        << Ini({{"title", title}, {"height", B64(" 300")}}) << "Bad"
        << "" << QString();
    QTest::newRow("height with trailing space")
        << Ini({{"title", title}, {"height", B64("300 ")}}) << "Bad"
        << "[Corvella] ''300 '' is not a valid integer value." << QString();
    // The address carries 102400 letters, which a+ in the pattern matches whatever their number.
    // The engine refuses port 1 itself, so nothing has to listen there.
    QTest::newRow("100 KB address")
        << Ini({{"title", title}, {"u", B64("http://127.0.0.1:1/" + QByteArray(100 * 1024, 'a'))}})
        << "Bad"
        << "" << u"http://127\\.0\\.0\\.1:1/a+ failed to load \\(net::ERR_UNSAFE_PORT"_s;
    QTest::newRow("javascript: address")
        << Ini({{"title", title}, {"u", B64("javascript:void(document.title='x')")}}) << "Bad"
        << "" << QString();
    QTest::newRow("file: address")
        << Ini({{"title", title}, {"u", B64("file:///etc/hostname")}}) << "Bad"
        << "" << QString();
    if (getuid() != 0) // root reads any file
        QTest::newRow("unreadable (mode 000)") << QByteArray("mode000") << "Corvella"
                                               << "" << QString();
}

void TestBadInput::settingsFile() {
    QFETCH(QByteArray, content);
    QFETCH(QString, title);
    QFETCH(QString, box);
    QFETCH(QString, warning);
    Desktop desktop;
    QVERIFY(desktop.Ready());
    ProgramRun run(desktop);
    if (!warning.isEmpty())
        run.AllowWarning(warning);
    // The content mode000 is a marker, not file text. The file is written first and loses its
    // permissions afterwards; its title Hidden differs from the expected Corvella, so a program
    // that managed to read it would fail the row.
    if (content == "mode000") {
        run.WriteSettingsFile(Ini({{"title", B64("Hidden")}}));
        QFile::setPermissions(run.Folder() + u"/dat.ini"_s, QFileDevice::Permissions());
    } else {
        run.WriteSettingsFile(content);
    }
    run.Start();
    // The box is closed before the main window is looked for. In the row that accepts any caption,
    // a box still open could otherwise be taken for the main window.
    if (!box.isEmpty()) {
        QVERIFY2(run.WaitForErrorOutput(box), qPrintable(run.ErrorOutput()));
        const QString boxWindow = run.WaitForWindow(u"^Corvella$"_s);
        QVERIFY(!boxWindow.isEmpty());
        run.Dismiss(boxWindow);
    }
    // Found by its title when it has one (any size: a width of 0 is allowed).
    QString window;
    // Escaped and anchored, the title must match as a whole. The $ also matches before a final
    // newline, so a line end after the name printed by xdotool does no harm.
    const QRegularExpression name(u"^"_s + QRegularExpression::escape(title) + u"$"_s);
    QVERIFY(QTest::qWaitFor(
        [&] {
            // Looked up afresh at each poll, because the largest window can change while the
            // program starts.
            window = MainWindow(desktop);
            return !window.isEmpty() &&
                   (title.isEmpty() ||
                    name.match(desktop.X(u"xdotool"_s, {u"getwindowname"_s, window})).hasMatch());
        },
        30000));
    QVERIFY2(!window.isEmpty(), qPrintable(run.ErrorOutput()));
    // Still alive and answering: the window can be minimised to the tray.
    QTest::qWait(1500); // nothing more comes: it does not end
    QCOMPARE(run.Process().state(), QProcess::Running);
    desktop.X(u"xdotool"_s, {u"windowminimize"_s, window});
    QVERIFY(QTest::qWaitFor([&] { return !desktop.IsViewable(window); }, 10000));
    // Read after the minimising, so that errors caused by it count too. Rows with a box skip the
    // check, since they expect an error line; warnings start with "corvella: warning:" and do not
    // match.
    const QString output = run.ErrorOutput();
    if (box.isEmpty())
        QVERIFY2(!output.contains(u"corvella: ["_s), qPrintable(output));
}

void TestBadInput::windowManagerRestart() {
    Desktop desktop;
    QVERIFY(desktop.Ready());
    ProgramRun run(desktop);
    run.WriteSettings({{u"title"_s, u"WM"_s}});
    run.Start();
    const QString window = run.WaitForWindow(u"^WM$"_s);
    QVERIFY(!window.isEmpty());
    desktop.StopWindowManager();
    // No window manager holds the window any more: it is the root window's own again.
    static const QRegularExpression onRoot(uR"(Parent window id: \S+ \(the root window\))"_s);
    // Waiting for this keeps the new window manager from starting while the old one still holds
    // the window in its frame.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return onRoot.match(desktop.X(u"xwininfo"_s, {u"-id"_s, window, u"-tree"_s}))
                .hasMatch();
        },
        10000));
    desktop.StartWindowManager();
    QVERIFY(desktop.Ready());
    // Being in the client list shows that the new window manager has adopted a window that existed
    // before it. Only then are hiding and restoring tried.
    QVERIFY(QTest::qWaitFor([&] { return desktop.ClientList().contains(window); }, 10000));
    QVERIFY(desktop.HideToTray(window));
    QVERIFY(desktop.RestoreFromTray(window));
    QCOMPARE(run.Process().state(), QProcess::Running);
}

void TestBadInput::serverGoesAwayMidLoad() {
    Desktop desktop;
    QVERIFY(desktop.Ready());
    // Answers with the start of a page, then hangs up.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    bool served = false, cut = false;
    // The server lives in this process, so these handlers run only while the test's event loop
    // turns, as it does inside qWaitFor. The flags are captured by reference and tell the test how
    // far the exchange has come.
    connect(&server, &QTcpServer::newConnection, this, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
                socket->readAll();
                // The header promises 100000 bytes but only 22 follow, so the browser goes on
                // waiting for the rest until the connection is cut.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: "
                              "100000\r\n\r\n<html><body><p>partial");
                socket->flush();
                served = true;
                // The half second gives the partial page time to arrive before abort drops the
                // connection. With the socket as context, the timer is cancelled if the socket is
                // destroyed first.
                QTimer::singleShot(500, socket, [&cut, socket] {
                    socket->abort();
                    cut = true;
                });
            });
        }
    });
    ProgramRun run(desktop);
    run.WriteSettings({{u"title"_s, u"Cut"_s},
                       {u"u"_s, QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort())}});
    run.Start();
    QVERIFY(!run.WaitForWindow(u"^Cut$"_s).isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return served; }, 20000));
    QVERIFY(QTest::qWaitFor([&] { return cut; }, 10000));
    // From here on a further attempt to connect finds nobody listening.
    server.close();
    QTest::qWait(2500); // nothing more comes: it neither ends nor shows a box
    QCOMPARE(run.Process().state(), QProcess::Running);
    run.AllowWarning(u"failed to load \\(net::ERR_CONTENT_LENGTH_MISMATCH, "_s);
    QVERIFY2(!run.ErrorOutput().contains(u"corvella: ["_s), qPrintable(run.ErrorOutput()));
}

// The program's own files: none. The browser keeps its profile under the per-user data and
// cache folders; the GL stack may keep a shader cache.
void TestBadInput::writesNothingOutsideBrowserStorage() {
    Desktop desktop;
    QVERIFY(desktop.Ready());
    PageServer server;
    // The max-age makes the cookie persistent, so the browser has a reason to store it on disk.
    // The fetch comes after the assignment, so a request for /set proves that the script got past
    // it.
    server.SetPage(u"/"_s, "<html><body><script>document.cookie='a=1; max-age=99999';"
                           "fetch('/set')</script></body></html>");
    server.SetPage(u"/set"_s, "");
    ProgramRun run(desktop);
    run.SetEnvironment(u"QT_LOGGING_RULES"_s, u"corvella.forms.debug=true"_s);
    run.WriteSettings({{u"title"_s, u"Files"_s}, {u"u"_s, server.Url(u"/"_s)}});
    run.InstallSkin();
    QTemporaryDir cwd;
    // A working directory apart from the program's folder lets the scan below also catch files
    // written to a relative path.
    run.SetWorkingDirectory(cwd.path());
    QFile::copy(QStringLiteral(CORVELLA_SOURCE_DIR "/demo/System4-BLACK2.skn"),
                cwd.filePath(u"System4-BLACK2.skn"_s));
    run.Start();
    const QString window = run.WaitForWindow(u"^Files$"_s);
    QVERIFY(!window.isEmpty());
    // The page has set its cookie.
    QVERIFY(QTest::qWaitFor([&] { return server.Requested(u"/set"_s); }, 20000));
    // The key press goes to whichever window is active, so the program's window must be active
    // first.
    QVERIFY(desktop.Activate(window));
    desktop.X(u"xdotool"_s, {u"key"_s, u"alt+F4"_s});
    QVERIFY2(run.WaitForErrorOutput(u"main form closed"_s),
             qPrintable(u"no close reached the program; active window "_s + desktop.ActiveWindow() +
                        u", the program's "_s + window));
    // The scan starts only after the program has ended, so files written during shutdown are
    // included.
    QCOMPARE(run.WaitForExit(), 0);

    const QRegularExpression allowed(
        u"^(corvella|corvella-program\\.so|dat\\.ini|System4-BLACK2\\.skn|"
        "home/\\.local/share/corvella/.*|home/\\.cache/corvella/.*|"
        "home/\\.cache/mesa_shader_cache/.*|home/\\.cache/qtshadercache-[^/]*/.*)$"_s);
    QStringList unexpected;
    for (const QString& root : {run.Folder(), cwd.path()}) {
        // Hidden is needed to enter .local and .cache at all; System adds such entries as sockets
        // and broken links.
        QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = QDir(root).relativeFilePath(it.next());
            if (!allowed.match(path).hasMatch())
                unexpected << path;
        }
    }
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
    // The browser's storage is really there: a login would survive a restart.
    const QStringList sites =
        QDir(run.Home() + u"/.local/share/corvella"_s).entryList({u"corvella-*"_s}, QDir::Dirs);
    // Exactly one site folder is expected. A mismatch leaves the test here, so sites[0] below
    // exists.
    QCOMPARE(sites.size(), 1);
    QVERIFY(QDir(run.Home() + u"/.local/share/corvella/"_s + sites[0] + u"/QtWebEngine/browser"_s)
                .exists());
}

// The test itself needs no display, only the core application's event loop for its timers and
// sockets.
QTEST_GUILESS_MAIN(TestBadInput)
#include "tst_badinput.moc"
