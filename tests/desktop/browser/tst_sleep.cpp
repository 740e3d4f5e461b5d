// A site hidden in the tray sleeps, in the real program on pages from a local server: its
// timers stop after the "sleep" time (shortened here to seconds, written as a fraction of a
// minute) and go on where they were when it is shown; a page that plays sound stays awake; a
// page whose count the tray shows, or whose site may notify, is woken for a moment each
// period, and a message that comes while it sleeps reaches the tray or the desktop within it; under
// memory pressure (the program's CORVELLA_MEMORY_PRESSURE file in place of the kernel's) the
// sleeping page gives its renderer back and comes back at its address, signed in, at its zoom.
// Asleep past the "release" time (shortened too), a page gives its renderer back by itself
// and comes back with what the engine keeps (the text typed into a field of its document, its
// scroll position), unless it holds text the engine would not put back or counts its messages.
#include "platform/literals/StringLiterals.h"
#include "support/BrowserSession.h"
#include "support/NotificationService.h"
#include "support/SessionBus.h"
#include "support/StatusNotifierWatcher.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace {

// A page whose one-second timer reports its count to the server as /tick?N, with the page's
// zoom in percent as devicePixelRatio gives it: /tick?N&zoom=110. Its first frame after it
// is shown again asks for /shown, after it loaded for /painted.
const QByteArray Ticking =
    "<script>let n = 0; setInterval(() => fetch('/tick?' + (++n) + "
    "'&zoom=' + Math.round(devicePixelRatio * 100)), 1000);"
    "document.onvisibilitychange = () => document.hidden || "
    "requestAnimationFrame(() => fetch('/shown'));"
    "onload = () => requestAnimationFrame(() => fetch('/painted'));</script>";

// The highest count the page reported, 0 before any.
int LastTick(const PageServer& server) {
    int last = 0;
    for (const QString& request : server.Requests())
        if (request.startsWith(u"/tick?"))
            last = std::max(last, request.section(u'?', 1).section(u'&', 0, 0).toInt());
    return last;
}

int Ticks(const PageServer& server) {
    return int(server.Requests().filter(QRegularExpression(u"^/tick\\?"_s)).size());
}

// How many lines the program wrote that contain `text` ("the hidden page sleeps").
int Said(ProgramRun& run, const QString& text) {
    return int(run.ErrorOutput().count(text));
}

// A tall page whose one field (`field`, its `make` making it when that is not empty) is where
// the test clicks. Twice a second it reports /state?n=N&scroll=Y&stored=LS&text=T: its count N
// (1 for a new document), how far it is scrolled, what its local and session storage hold
// ("-" for nothing) and what its field holds. After each input of the user (which brings the
// field into view) it stores "L" and "S" there and scrolls down 1500 pixels, past the field.
QByteArray FieldPage(const QByteArray& field, const QByteArray& make) {
    return PageWith(field + "<div style='height:5000px'></div>",
                    "<script>let n = 0; onload = () => {" + make +
                        "}; const f = () => document.querySelector('textarea, [contenteditable]');"
                        "setInterval(() => fetch('/state?n=' + (++n) + '&scroll=' + "
                        "Math.round(scrollY) + '&stored=' + (localStorage.k || '-') + "
                        "(sessionStorage.k || '-') + '&text=' + (f() ? f().value ?? "
                        "f().textContent : '')), 500);"
                        "addEventListener('input', () => { localStorage.k = 'L'; "
                        "sessionStorage.k = 'S'; setTimeout(() => scrollTo(0, 1500)); });"
                        "</script>");
}

// The page's reports since the `from`th request: "N scroll stored text" each.
QStringList States(const PageServer& server, qsizetype from = 0) {
    QStringList states;
    const QStringList requests = server.Requests();
    for (qsizetype i = from; i < requests.size(); ++i)
        if (const QString& r = requests[i]; r.startsWith(u"/state?"))
            states << u"%1 %2 %3 %4"_s.arg(r.section(u"n="_s, 1).section(u'&', 0, 0),
                                           r.section(u"scroll="_s, 1).section(u'&', 0, 0),
                                           r.section(u"stored="_s, 1).section(u'&', 0, 0),
                                           r.section(u"text="_s, 1));
    return states;
}

void WritePressure(const QString& file, const char* some) {
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write(QByteArray("some avg10=") + some +
                  " avg60=0.00 avg300=0.00 total=10\nfull avg10=0.00 avg60=0.00 "
                  "avg300=0.00 total=0\n");
}

} // namespace

class TestSleep : public QObject {
    Q_OBJECT
  public slots:
    void launcherUpdate(const QString&, const QVariantMap& properties) {
        counts_ << properties.value(u"count"_s).toInt();
    }

  private slots:
    void init() { counts_.clear(); }
    void timersStopWhileAsleep_data();
    void timersStopWhileAsleep();
    void messageWhileAsleep_data();
    void messageWhileAsleep();
    void discardedComesBackSignedIn();
    void releasedAfterLongSleep_data();
    void releasedAfterLongSleep();
    void pressureFileThatWouldBlock();

  private:
    QList<int> counts_;
};

void TestSleep::timersStopWhileAsleep_data() {
    QTest::addColumn<QString>("sleep");
    QTest::addColumn<QByteArray>("more"); // more of the page
    QTest::addColumn<bool>("sleeps");
    QTest::newRow("asleep after three seconds") << u"0.05"_s << QByteArray() << true;
    QTest::newRow("0: never") << u"0"_s << QByteArray() << false;
    // A tone, started by the click the test gives the page (the engine plays sound only after
    // the user's gesture); it reports when it plays.
    QTest::newRow("a page that plays sound stays awake")
        << u"0.05"_s
        << QByteArray("<button id=b>play</button><script>b.onclick = () => {"
                      "const a = new AudioContext(), o = a.createOscillator();"
                      "o.connect(a.destination); o.start(); a.resume().then(() => "
                      "fetch('/playing?' + a.state)); };</script>")
        << false;
}

// The page's timer runs while shown and for the sleep time hidden, then stops; shown again it
// goes on from its count (the same document, not a new one).
void TestSleep::timersStopWhileAsleep() {
    QFETCH(QString, sleep);
    QFETCH(QByteArray, more);
    QFETCH(bool, sleeps);
    BrowserSession s;
    s.run.AddSetting(u"sleep"_s, sleep);
    QVERIFY(s.Start(PageWith(more, Ticking)));
    QVERIFY(QTest::qWaitFor([&] { return LastTick(s.server) >= 2; }, 20000));
    if (!more.isEmpty()) {
        QVERIFY(s.ClickControl());
        QVERIFY2(QTest::qWaitFor([&] { return s.server.Requested(u"/playing?running"_s); }, 10000),
                 qPrintable(s.server.Requests().join(u' ')));
    }
    // The window as the desktop showed it, its page painted.
    const auto picture = [&] { return s.desktop.Screenshot().copy(s.desktop.Geometry(s.window)); };
    const QImage shownBefore = picture();
    QVERIFY(s.desktop.HideToTray(s.window));
    const int atHide = LastTick(s.server);
    if (sleeps) {
        QVERIFY(
            QTest::qWaitFor([&] { return Said(s.run, u"the hidden page sleeps"_s) == 1; }, 20000));
        // It ran hidden until it slept.
        QVERIFY2(LastTick(s.server) >= atHide + 2,
                 qPrintable(u"%1 then %2"_s.arg(atHide).arg(LastTick(s.server))));
        const int asleep = Ticks(s.server);
        // Five of its seconds: one report on its way as it froze at most.
        QVERIFY(!QTest::qWaitFor([&] { return Ticks(s.server) > asleep + 1; }, 5000));
        const int last = LastTick(s.server);
        const int shown = s.server.Requests().count(u"/shown"_s);
        QElapsedTimer restoring;
        restoring.start();
        QVERIFY(s.desktop.RestoreFromTray(s.window));
        const qint64 onScreen = restoring.elapsed();
        QVERIFY(
            QTest::qWaitFor([&] { return s.server.Requests().count(u"/shown"_s) > shown; }, 10000));
        qInfo("the frozen page's first frame %lld ms after the tray click (the window on "
              "screen after %lld ms)",
              restoring.elapsed(), onScreen);
        // Shown again as it was: what the hidden window gave back is made again, all of it.
        QVERIFY(QTest::qWaitFor([&] { return picture() == shownBefore; }, 10000));
        QVERIFY(QTest::qWaitFor([&] { return LastTick(s.server) > last; }, 10000));
        // The next count of the same document.
        QCOMPARE(s.server.Requests().filter(u"/tick?%1&"_s.arg(last + 1)).size(), 1);
        QCOMPARE(s.server.Requests().filter(u"/tick?1&"_s).size(), 1);
    } else {
        // Twice the sleep time and more, running all along.
        QVERIFY2(QTest::qWaitFor([&] { return LastTick(s.server) >= atHide + 8; }, 20000),
                 qPrintable(s.run.ErrorOutput()));
        QVERIFY2(Said(s.run, u"the hidden page sleeps"_s) == 0, qPrintable(s.run.ErrorOutput()));
    }
}

void TestSleep::messageWhileAsleep_data() {
    QTest::addColumn<bool>("counter"); // else the site is allowed to notify
    QTest::newRow("the tray's count (counter=1)") << true;
    QTest::newRow("a notification (allowed to notify)") << false;
}

// A deployment that shows the site's count on the tray, or whose site may notify: its sleeping
// page is woken for a moment each period (three seconds with this sleep time), so a message
// the server announces while it sleeps reaches the tray's count or the desktop's
// notifications within a period; between moments it is frozen.
void TestSleep::messageWhileAsleep() {
    QFETCH(bool, counter);
    SessionBus bus;
    QDBusConnection connection = bus.Connect(u"dock"_s);
    StatusNotifierWatcher watcher{connection};
    NotificationService notifications(connection);
    QVERIFY(bus.Ready() && watcher.Serve());
    QVERIFY(connection.connect(QString(), QString(), u"com.canonical.Unity.LauncherEntry"_s,
                               u"Update"_s, this, SLOT(launcherUpdate(QString, QVariantMap))));
    BrowserSession s;
    s.run.SetEnvironment(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.Address());
    if (counter)
        s.run.AddSetting(u"counter"_s, u"1"_s);
    s.run.AddSetting(u"sleep"_s, u"0.05"_s);
    // The moments it is woken for are said for debugging.
    s.run.SetEnvironment(u"QT_LOGGING_RULES"_s,
                         u"qt.webenginecontext.info=false;corvella.browser.debug=true"_s);
    s.server.SetPage(u"/count"_s, "0");
    // The site asks its server every second, as a mail page polls, and says what is new in its
    // title and, where allowed, in a notification.
    QVERIFY(s.Start(
        PageWith("<button onclick='Notification.requestPermission()'>allow</button>",
                 "<script>let told = false; setInterval(() => fetch('/count').then(r => r.text())"
                 ".then(t => { document.title = (t > 0 ? '(' + t + ') ' : '') + 'Mail';"
                 "if (t > 0 && !told && Notification.permission == 'granted') {"
                 "told = true; new Notification('New mail', {body: t + ' new'}); } }), 1000);"
                 "</script>")));
    QVERIFY(QTest::qWaitFor([&] { return !watcher.itemService.isEmpty(); }, 20000));
    const QByteArray plain =
        StatusNotifierWatcher::IconBytes(watcher.ItemProperty(u"IconPixmap"_s));
    QVERIFY(!plain.isEmpty());
    if (!counter) {
        QVERIFY(s.ClickControl());
        QVERIFY(s.Answer(u"^Permission$"_s, {u"alt+a"_s}));
    }
    QVERIFY(s.desktop.HideToTray(s.window));
    // Asleep again after a moment awake: the message comes while it sleeps.
    QVERIFY(QTest::qWaitFor([&] { return Said(s.run, u"the page sleeps again"_s) >= 1; }, 20000));
    s.server.SetPage(u"/count"_s, "4");
    QElapsedTimer announced;
    announced.start();
    const int woken = Said(s.run, u"the sleeping page wakes for a moment"_s);
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     return counter ? counts_.contains(4)
                                    : !notifications.shown.isEmpty() &&
                                          notifications.shown.constLast().body == u"4 new"_s;
                 },
                 15000),
             qPrintable(s.run.ErrorOutput()));
    qInfo("the message reached the desktop %lld ms after the server announced it",
          announced.elapsed());
    // The tray's icon carries the count too (the launcher's and the badge come together).
    if (counter)
        QVERIFY(QTest::qWaitFor(
            [&] {
                return StatusNotifierWatcher::IconBytes(watcher.ItemProperty(u"IconPixmap"_s)) !=
                       plain;
            },
            10000));
    // Within a period: in the next moment it was woken for.
    QVERIFY2(Said(s.run, u"the sleeping page wakes for a moment"_s) - woken == 1,
             qPrintable(s.run.ErrorOutput()));
    // Asleep again after its moment.
    const int frozen = Said(s.run, u"the page sleeps again"_s);
    QVERIFY(
        QTest::qWaitFor([&] { return Said(s.run, u"the page sleeps again"_s) > frozen; }, 10000));
    QCOMPARE(watcher.ActivateItem(), QString());
    QVERIFY(QTest::qWaitFor([&] { return s.desktop.IsViewable(s.window); }, 10000));
}

// Memory short while the site sleeps: its renderer goes; shown again, the site loads the
// address it was at, with its cookie and at the zoom the user chose for it.
void TestSleep::discardedComesBackSignedIn() {
    QTemporaryDir pressure;
    QVERIFY(pressure.isValid());
    const QString file = pressure.filePath(u"memory"_s);
    auto writePressure = [&](const char* some) {
        QFile out(file);
        return out.open(QIODevice::WriteOnly) &&
               out.write(QByteArray("some avg10=") + some +
                         " avg60=0.00 avg300=0.00 total=10\nfull avg10=0.00 avg60=0.00 "
                         "avg300=0.00 total=0\n") > 0;
    };
    QVERIFY(writePressure("0.00"));
    BrowserSession s;
    s.run.SetEnvironment(u"CORVELLA_MEMORY_PRESSURE"_s, file);
    s.run.AddSetting(u"sleep"_s, u"0.05"_s);
    // Signed in on the first page, which goes on to the inbox.
    PageServer::Response inbox;
    inbox.headers += "Cache-Control: no-store\r\n";
    inbox.body = "<!doctype html><title>Inbox</title>Inbox" + Ticking;
    s.server.SetResponse(u"/inbox"_s, inbox);
    QVERIFY(s.Start("<!doctype html><script>document.cookie = 'sid=s1gned; max-age=3600; "
                    "path=/'; location.href = '/inbox'</script>"));
    QVERIFY(QTest::qWaitFor([&] { return LastTick(s.server) >= 1; }, 20000));
    s.Key(s.window, u"ctrl+plus"_s);
    QVERIFY(QTest::qWaitFor([&] { return !s.server.Requests().filter(u"&zoom=110"_s).isEmpty(); },
                            10000));
    QVERIFY(s.desktop.HideToTray(s.window));
    QVERIFY(QTest::qWaitFor([&] { return Said(s.run, u"the hidden page sleeps"_s) == 1; }, 20000));
    QVERIFY(writePressure("42.00"));
    QVERIFY2(QTest::qWaitFor(
                 [&] { return Said(s.run, u"the sleeping page gives its renderer back"_s) == 1; },
                 30000),
             qPrintable(s.run.ErrorOutput()));
    QVERIFY(writePressure("0.00"));
    const int inboxLoads = s.server.Requests().count(u"/inbox"_s);
    const int mainLoads = s.server.Requests().count(u"/main"_s);
    const int painted = s.server.Requests().count(u"/painted"_s);
    QElapsedTimer restoring;
    restoring.start();
    QVERIFY(s.desktop.RestoreFromTray(s.window));
    QVERIFY(
        QTest::qWaitFor([&] { return s.server.Requests().count(u"/painted"_s) > painted; }, 20000));
    qInfo("the discarded page painted again %lld ms after the tray click", restoring.elapsed());
    // A new document at the inbox (its count starts again), signed in, at its zoom.
    QVERIFY2(
        QTest::qWaitFor([&] { return s.server.Requests().count(u"/inbox"_s) > inboxLoads; }, 20000),
        qPrintable(s.server.Requests().join(u' ')));
    QCOMPARE(s.server.Requests().count(u"/main"_s), mainLoads);
    QCOMPARE(s.server.Headers(u"/inbox"_s, "Cookie").constLast(), QByteArray("sid=s1gned"));
    // Its first count is the new document's, the old one's was before the user zoomed.
    QVERIFY2(QTest::qWaitFor([&] { return s.server.Requests().count(u"/tick?1&zoom=110"_s) == 1; },
                             10000),
             qPrintable(s.server.Requests().join(u' ')));
}

void TestSleep::releasedAfterLongSleep_data() {
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("make"); // the script that makes the field after load
    QTest::addColumn<bool>("counter");
    QTest::addColumn<bool>("pressure"); // memory is made short once it sleeps
    QTest::addColumn<bool>("releases");
    const QByteArray area = "<textarea></textarea>";
    const QByteArray made = "document.body.prepend(document.createElement('textarea'));";
    const QByteArray editable =
        "<div contenteditable style='position:absolute;left:0;top:40px;width:400px;"
        "height:200px;font-size:30px'></div>";
    QTest::newRow("a textarea of the document: given back, its text and scroll kept")
        << area << QByteArray() << false << false << true;
    QTest::newRow("a field a script made: kept") << QByteArray() << made << false << false << false;
    QTest::newRow("a contenteditable: kept") << editable << QByteArray() << false << false << false;
    QTest::newRow("a counting page (counter=1): kept")
        << area << QByteArray() << true << false << false;
    QTest::newRow("memory short: a field a script made, given back")
        << QByteArray() << made << false << true << true;
    QTest::newRow("memory short: a counting page, given back")
        << area << QByteArray() << true << true << true;
    // What the engine puts back of these is said, not asserted: measured for the README.
    QTest::newRow("memory short: a contenteditable, given back")
        << editable << QByteArray() << false << true << true;
    QTest::newRow("memory short: a field a script made two seconds after load, given back")
        << QByteArray() << "setTimeout(() => {" + made + "}, 2000);" << false << true << true;
}

// The user types into the page's field and the page scrolls; hidden, it sleeps, and once it
// has slept the release time it gives its renderer back, or keeps it. Shown again, a page
// given back is a new document with the text and the scroll the engine put back; one that
// kept its renderer goes on as the same document.
void TestSleep::releasedAfterLongSleep() {
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, make);
    QFETCH(bool, counter);
    QFETCH(bool, pressure);
    QFETCH(bool, releases);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString pressureFile = folder.filePath(u"memory"_s);
    WritePressure(pressureFile, "0.00");
    BrowserSession s;
    s.run.SetEnvironment(u"CORVELLA_MEMORY_PRESSURE"_s, pressureFile);
    s.run.AddSetting(u"sleep"_s, u"0.05"_s);
    s.run.AddSetting(u"release"_s, u"0.1"_s);
    if (counter)
        s.run.AddSetting(u"counter"_s, u"1"_s);
    QVERIFY(s.Start(FieldPage(field, make)));
    // Its field made (within three seconds of the load).
    QVERIFY(QTest::qWaitFor([&] { return States(s.server).size() >= 6; }, 20000));
    QVERIFY(s.ClickControl());
    s.desktop.X(u"xdotool"_s, {u"type"_s, u"--delay"_s, u"20"_s, u"keptwords"_s});
    QVERIFY2(QTest::qWaitFor(
                 [&] { return States(s.server).last().endsWith(u" 1500 LS keptwords"_s); }, 20000),
             qPrintable(States(s.server).join(u", "_s)));
    QVERIFY(s.desktop.HideToTray(s.window));
    QVERIFY(QTest::qWaitFor([&] { return Said(s.run, u"the hidden page sleeps"_s) == 1; }, 20000));
    const QString given = u"gives its renderer back"_s;
    if (pressure) {
        WritePressure(pressureFile, "42.00");
        QVERIFY2(
            QTest::qWaitFor(
                [&] { return Said(s.run, u"memory is short: the sleeping page "_s + given) == 1; },
                30000),
            qPrintable(s.run.ErrorOutput()));
        WritePressure(pressureFile, "0.00");
    } else if (releases) {
        QVERIFY2(QTest::qWaitFor(
                     [&] { return Said(s.run, u"asleep past release: the page "_s + given) == 1; },
                     30000),
                 qPrintable(s.run.ErrorOutput()));
    } else {
        // Twice the release time and more, the renderer kept.
        QVERIFY2(!QTest::qWaitFor([&] { return Said(s.run, given) > 0; }, 15000),
                 qPrintable(s.run.ErrorOutput()));
    }
    const QString before = States(s.server).last();
    const qsizetype from = s.server.Requests().size();
    QVERIFY(s.desktop.RestoreFromTray(s.window));
    QVERIFY(QTest::qWaitFor([&] { return States(s.server, from).size() >= 4; }, 20000));
    if (releases) {
        // A new document: its count begins again.
        QCOMPARE(States(s.server, from).first().section(u' ', 0, 0), u"1"_s);
        // What the engine put back (both, for a field of the document's own).
        const bool text = QTest::qWaitFor(
            [&] { return States(s.server, from).last().endsWith(u" keptwords"_s); }, 5000);
        const bool scroll = States(s.server, from).last().section(u' ', 1, 1) == u"1500"_s;
        const QString stored = States(s.server, from).last().section(u' ', 2, 2);
        qInfo("given back and shown again: the text %s, the scroll %s, local and session "
              "storage %s",
              text ? "kept" : "lost", scroll ? "kept" : "lost", qPrintable(stored));
        if (field.startsWith("<textarea"))
            QVERIFY2(text && scroll && stored == u"LS",
                     qPrintable(States(s.server, from).join(u", "_s)));
    } else {
        // The same document, going on from its count, its text and scroll as they were.
        const int last = before.section(u' ', 0, 0).toInt();
        QVERIFY2(States(s.server, from).first().section(u' ', 0, 0).toInt() > last,
                 qPrintable(before + u" then "_s + States(s.server, from).join(u", "_s)));
        QVERIFY2(States(s.server, from).last().endsWith(u" 1500 LS keptwords"_s),
                 qPrintable(States(s.server, from).join(u", "_s)));
    }
}

// A pressure file that is a FIFO nobody writes to is not waited for: the sleeping page's
// window still answers, and comes back from the tray with its page.
void TestSleep::pressureFileThatWouldBlock() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString fifo = folder.filePath(u"memory"_s);
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    BrowserSession s;
    s.run.SetEnvironment(u"CORVELLA_MEMORY_PRESSURE"_s, fifo);
    s.run.ExpectWarning(u"^corvella: warning: "_s + QRegularExpression::escape(fifo) +
                        u" is not a regular file"_s);
    s.run.AddSetting(u"sleep"_s, u"0.05"_s);
    QVERIFY(s.Start("<!doctype html><title>Main</title>" + Ticking));
    QVERIFY(QTest::qWaitFor([&] { return LastTick(s.server) >= 1; }, 20000));
    QVERIFY(s.desktop.HideToTray(s.window));
    QVERIFY(QTest::qWaitFor([&] { return Said(s.run, u"the hidden page sleeps"_s) == 1; }, 20000));
    // The program looks at the pressure while the page sleeps: it says it left the FIFO
    // unread (asserted after the window answered, which shows a hang first).
    const bool said = s.run.WaitForErrorOutput(fifo + u" is not a regular file"_s, 20000);
    const int shown = int(s.server.Requests().count(u"/shown"_s));
    QVERIFY(s.desktop.RestoreFromTray(s.window));
    QVERIFY2(QTest::qWaitFor([&] { return s.server.Requests().count(u"/shown"_s) > shown; }, 20000),
             qPrintable(s.run.ErrorOutput()));
    const int ticks = LastTick(s.server);
    QVERIFY(QTest::qWaitFor([&] { return LastTick(s.server) > ticks; }, 10000));
    QVERIFY2(said, qPrintable(s.run.ErrorOutput()));
}

QTEST_MAIN(TestSleep)
#include "tst_sleep.moc"
