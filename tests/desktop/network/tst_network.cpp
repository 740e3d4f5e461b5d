// A page that cannot be loaded because of the network, on the real program: a page of the
// program's own in place of the engine's, tries again by itself (backing off) until the
// server is back, also while hidden in the tray; HTTP errors are pages; Esc stops a load.
#include "platform/literals/StringLiterals.h"
#include "support/PageReader.h"
#include "support/PageServer.h"
#include "support/ProgramRun.h"
#include "support/TestClock.h"

#include <QTest>

namespace {

// A page that tells the server it was shown (also when it comes back from the history), and
// then that it has drawn a frame (the engine takes no input before).
QByteArray ShownPage(const QByteArray& name) {
    return "<!doctype html><html><head><title>" + name +
           "</title></head><body><script>addEventListener('pageshow', () => { fetch('/got?" + name +
           "'); requestAnimationFrame(() => requestAnimationFrame(() => fetch('/drawn?" + name +
           "'))) });</script><a href='LINK' style='position:absolute;left:0;top:0;"
           "width:400px;height:200px;display:block'>next</a></body></html>";
}

int Count(const QStringList& requests, const QString& path) {
    return static_cast<int>(requests.count(path));
}

struct Session {
    Desktop desktop;
    PageServer server;
    ProgramRun run{desktop};
    QString window;

    bool Start(const QString& address, const QString& colors = QString()) {
        if (!desktop.Ready())
            return false;
        QList<std::pair<QString, QString>> settings = {{u"title"_s, u"Network"_s},
                                                       {u"width"_s, u"700"_s},
                                                       {u"height"_s, u"500"_s},
                                                       {u"u"_s, address}};
        if (!colors.isEmpty())
            settings.append({u"colors"_s, colors});
        run.WriteSettings(settings);
        run.Start();
        window = run.WaitForWindow(u"^Network$"_s);
        return !window.isEmpty();
    }
    // Waits for the program to report its n-th failed try (warnings the test expects).
    bool Failures(int n, int ms = 40000) {
        run.AllowWarning(
            u"^corvella: warning: \\S+ could not be loaded \\(net::ERR_\\w+\\); trying again"_s);
        return QTest::qWaitFor(
            [&] { return run.ErrorOutput().count(u"could not be loaded"_s) >= n; }, ms);
    }
    // The colour of the page at a point of the window (our page's background is #f4f4f4).
    QRgb PageColour(int x, int y) {
        const QRect r = desktop.Geometry(window);
        return desktop.Screenshot().pixel(r.left() + x, r.top() + y);
    }
};

} // namespace

class TestNetwork : public QObject {
    Q_OBJECT
  private slots:
    void recoversWhenTheServerComesBack_data();
    void recoversWhenTheServerComesBack();
    void tryAgainAtOnceFromTheKeyboard();
    void nameNotFoundIsTriedAgain();
    void backAfterRecoveryIsNotTheFailure();
    void httpErrorsAreNotTried_data();
    void httpErrorsAreNotTried();
    void escapeStopsALoad();
    void ownPageColours_data();
    void ownPageColours();
};

void TestNetwork::recoversWhenTheServerComesBack_data() {
    QTest::addColumn<QString>("down"); // how the server fails: refuses or cuts connections
    QTest::addColumn<bool>("inTray");
    QTest::newRow("connection refused") << "refuse" << false;
    QTest::newRow("connection cut") << "cut" << false;
    QTest::newRow("refused, hidden in the tray") << "refuse" << true;
}

void TestNetwork::recoversWhenTheServerComesBack() {
    QFETCH(QString, down);
    QFETCH(bool, inTray);
    Session s;
    s.server.SetPage(u"/main"_s, ShownPage("main"));
    if (down == u"refuse")
        s.server.GoDown();
    else
        s.server.SetCutting(true);
    QVERIFY(s.Start(s.server.Url(u"/main"_s)));
    QVERIFY2(s.Failures(1), qPrintable(s.run.ErrorOutput()));
    // Our page, not the engine's.
    QTRY_COMPARE_WITH_TIMEOUT(s.PageColour(20, 20), qRgb(0xf4, 0xf4, 0xf4), 5000);
    if (inTray)
        QVERIFY(s.desktop.HideToTray(s.window));
    // Tried again by itself, less often each time.
    const int failures = down == u"cut" ? 3 : 2;
    QVERIFY2(s.Failures(failures), qPrintable(s.run.ErrorOutput()));
    QVERIFY(s.run.ErrorOutput().contains(u"trying again in 2 s"_s));
    QVERIFY(s.run.ErrorOutput().contains(u"trying again in 4 s"_s));
    if (down == u"cut") {
        // The schedule as the server saw it.
        const QList<qint64> at = s.server.ConnectionTimes();
        QCOMPARE(at.size(), 3);
        const qint64 first = at[1] - at[0], second = at[2] - at[1];
        QVERIFY2(first >= 1500 && second >= first * 3 / 2,
                 qPrintable(u"%1 ms, then %2 ms"_s.arg(first).arg(second)));
    }

    // Back up: the page comes without any input, at the try that is due next.
    const int next = down == u"cut" ? 8000 : 4000;
    const qint64 up = TestClock();
    if (down == u"refuse")
        QVERIFY(s.server.ComeUp());
    else
        s.server.SetCutting(false);
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/got?main"_s); }, next + 5000));
    qInfo("page requested %lld ms after the server came back", TestClock() - up);
    const int tries = static_cast<int>(s.run.ErrorOutput().count(u"could not be loaded"_s));
    QTest::qWait(5000); // nothing more comes: no more tries
    QCOMPARE(s.run.ErrorOutput().count(u"could not be loaded"_s), tries);
    if (inTray)
        QVERIFY(s.desktop.RestoreFromTray(s.window));
    QTRY_VERIFY_WITH_TIMEOUT(s.PageColour(20, 20) != qRgb(0xf4, 0xf4, 0xf4), 5000);
}

// Tab reaches "Try again", Return loads the address at once, not when the next try is due.
void TestNetwork::tryAgainAtOnceFromTheKeyboard() {
    Session s;
    PageReader reader;
    s.run.SetEnvironment(reader.Environment().first, reader.Environment().second);
    s.server.SetCutting(true);
    const QString address = s.server.Url(u"/main"_s);
    QVERIFY(s.Start(address));
    QVERIFY(s.Failures(3)); // the next try is 8 s away
    // Our page for that failure, with its link.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return reader.Evaluate(u"document.getElementById('retry') !== null"_s, address)
                .toBool();
        },
        5000));
    const int before = s.server.Connections();
    QVERIFY(s.desktop.Activate(s.window));
    // Into the page, away from the link, then from the keyboard once the page has it.
    s.desktop.X(u"xdotool"_s,
                {u"mousemove"_s, u"--window"_s, s.window, u"600"_s, u"400"_s, u"click"_s, u"1"_s});
    QVERIFY(QTest::qWaitFor(
        [&] { return reader.Evaluate(u"document.hasFocus()"_s, address).toBool(); }, 5000));
    s.desktop.X(u"xdotool"_s, {u"key"_s, u"Tab"_s, u"Return"_s});
    QVERIFY(QTest::qWaitFor([&] { return s.server.Connections() > before; }, 4000));
}

void TestNetwork::nameNotFoundIsTriedAgain() {
    Session s;
    QVERIFY(s.Start(u"http://corvella-test.invalid/"_s));
    QVERIFY2(s.Failures(2), qPrintable(s.run.ErrorOutput()));
    QVERIFY(s.run.ErrorOutput().contains(u"ERR_NAME_NOT_RESOLVED"_s));
}

// A page that failed and came back takes its own place in the history: Back goes to the page
// before it.
void TestNetwork::backAfterRecoveryIsNotTheFailure() {
    Session s;
    PageServer later;
    later.SetPage(u"/later"_s, ShownPage("later"));
    later.GoDown();
    s.server.SetPage(u"/start"_s,
                     ShownPage("start").replace("LINK", later.Url(u"/later"_s).toUtf8()));
    QVERIFY(s.Start(s.server.Url(u"/start"_s)));
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/drawn?start"_s); }, 20000));
    QVERIFY(s.desktop.Activate(s.window));
    s.desktop.X(u"xdotool"_s,
                {u"mousemove"_s, u"--window"_s, s.window, u"60"_s, u"60"_s, u"click"_s, u"1"_s});
    QVERIFY(s.Failures(1));
    QVERIFY(later.ComeUp());
    // Shown, and with it in the history.
    QVERIFY(QTest::qWaitFor([&] { return later.Requested(u"/got?later"_s); }, 20000));
    s.desktop.X(u"xdotool"_s, {u"key"_s, u"alt+Left"_s});
    QVERIFY2(
        QTest::qWaitFor([&] { return Count(s.server.Requests(), u"/got?start"_s) == 2; }, 10000),
        qPrintable(s.server.Requests().join(u' ') + u" | "_s + later.Requests().join(u' ') +
                   u" | "_s + s.run.ErrorOutput()));
}

void TestNetwork::httpErrorsAreNotTried_data() {
    QTest::addColumn<QByteArray>("status");
    QTest::newRow("404") << QByteArray("404 Not Found");
    QTest::newRow("500") << QByteArray("500 Internal Server Error");
}

void TestNetwork::httpErrorsAreNotTried() {
    QFETCH(QByteArray, status);
    Session s;
    PageServer::Response response;
    response.status = status;
    response.body = "<html><body><h1>The server's own page</h1><script>fetch('/got?own')"
                    "</script></body></html>";
    s.server.SetResponse(u"/main"_s, response);
    QVERIFY(s.Start(s.server.Url(u"/main"_s)));
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/got?own"_s); }, 20000));
    QTest::qWait(5000); // nothing more comes: no try again
    QCOMPARE(Count(s.server.Requests(), u"/main"_s), 1);
    QVERIFY(!s.run.ErrorOutput().contains(u"could not be loaded"_s));
}

// A server that stops in the middle of a page: Esc ends the load, and with it the connection.
void TestNetwork::escapeStopsALoad() {
    Session s;
    PageServer::Response slow;
    slow.body = "<html><body><h1>Half" + QByteArray(4096, ' ') + "</h1>the rest</body></html>";
    slow.stallAfter = 2000;
    slow.stalls = 1;
    s.server.SetResponse(u"/main"_s, slow);
    QVERIFY(s.Start(s.server.Url(u"/main"_s)));
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/main"_s); }, 20000));
    QTest::qWait(2000); // nothing comes: the program does not give up the load itself
    QCOMPARE(s.server.ClosedWhileStalled(), 0);
    QVERIFY(s.desktop.Activate(s.window));
    s.desktop.X(u"xdotool"_s, {u"key"_s, u"Escape"_s});
    QVERIFY(QTest::qWaitFor([&] { return s.server.ClosedWhileStalled() == 1; }, 10000));
    QVERIFY(!s.run.ErrorOutput().contains(u"could not be loaded"_s)); // stopped, not failed
}

QTEST_GUILESS_MAIN(TestNetwork)
#include "tst_network.moc"

void TestNetwork::ownPageColours_data() {
    QTest::addColumn<QString>("colors");
    QTest::addColumn<QRgb>("background");
    QTest::newRow("light") << u"light"_s << qRgb(0xf4, 0xf4, 0xf4);
    QTest::newRow("dark") << u"dark"_s << qRgb(0x1e, 0x1f, 0x22);
}

// The program's own page follows the colours the deployment asks the pages for.
void TestNetwork::ownPageColours() {
    QFETCH(QString, colors);
    QFETCH(QRgb, background);
    Session s;
    s.server.GoDown();
    QVERIFY(s.Start(s.server.Url(u"/main"_s), colors));
    QVERIFY2(s.Failures(1), qPrintable(s.run.ErrorOutput()));
    QTRY_COMPARE_WITH_TIMEOUT(s.PageColour(20, 20), background, 5000);
}
