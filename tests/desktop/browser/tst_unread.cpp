// The site's unread count in the real program, heard as a dock hears it: over the tray icon and
// the launcher for a deployment that asks for it, from the page's title or its Badging API,
// holding through the load of the page's next document; a site's question that waits while
// the window is in the tray or behind another, told in the icon's tooltip; and nothing a page's
// script or another site's frame does otherwise reaches the badge or the zoom.
#include "platform/literals/StringLiterals.h"
#include "support/BrowserReading.h"
#include "support/BrowserSession.h"
#include "support/PageReader.h"
#include "support/SessionBus.h"
#include "support/StatusNotifierWatcher.h"

#include <QDBusConnection>
#include <QDirIterator>
#include <QProcess>
#include <QTest>
#include <utility>

namespace {

// A run on a session bus of the test's own, with a tray host on it, read through the engine's
// debugging protocol: where a test hears what a dock hears.
struct DockSession {
    SessionBus bus;
    QDBusConnection connection = bus.Connect(u"dock"_s);
    StatusNotifierWatcher watcher{connection};
    BrowserSession s;
    PageReader reader;

    DockSession() {
        s.run.SetEnvironment(reader.Environment().first, reader.Environment().second);
        s.run.SetEnvironment(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.Address());
    }
    // Serves the tray host, and hands what the launcher hears to `listener`'s
    // launcherUpdate(QString, QVariantMap).
    bool Ready(QObject* listener) {
        return bus.Ready() && watcher.Serve() &&
               connection.connect(QString(), QString(), u"com.canonical.Unity.LauncherEntry"_s,
                                  u"Update"_s, listener,
                                  SLOT(launcherUpdate(QString, QVariantMap)));
    }
};

} // namespace

class TestUnread : public QObject {
    Q_OBJECT
  public slots:
    // What a dock hears on the bus.
    void launcherUpdate(const QString& uri, const QVariantMap& properties) {
        launcher_ << std::pair(uri, properties);
    }

  private slots:
    // Each test hears its own run only.
    void init() { launcher_.clear(); }
    void unread_data();
    void unread();
    void countHoldsThroughALoad_data();
    void countHoldsThroughALoad();
    void questionWaitsForItsWindow_data();
    void questionWaitsForItsWindow();
    void pageScriptsCannotDriveTheProgram_data();
    void pageScriptsCannotDriveTheProgram();

  private:
    QList<std::pair<QString, QVariantMap>> launcher_;
};

void TestUnread::unread_data() {
    QTest::addColumn<QString>("counter"); // the deployment's key
    // Each step: a script the page runs, then the count the launcher and icon show ("-1": a
    // flag without a number; "none": no word at all).
    QTest::addColumn<QList<std::pair<QString, QString>>>("steps");
    auto title = [](const QString& text) { return u"document.title = '%1'"_s.arg(text); };
    QTest::newRow("title forms") << u"1"_s
                                 << QList<std::pair<QString, QString>>{
                                        {title(u"(3) Inbox"_s), u"3"_s},
                                        {title(u"Inbox (4)"_s), u"4"_s},
                                        {title(u"[5] Chat"_s), u"5"_s},
                                        {title(u"(99+) Mail"_s), u"100"_s},
                                        {title(u"Mail"_s), u"0"_s},
                                        {title(u"(2) Mail"_s), u"2"_s},
                                        {title(u"(0) Mail"_s), u"0"_s}};
    QTest::newRow("badge") << u"1"_s
                           << QList<std::pair<QString, QString>>{
                                  {u"navigator.setAppBadge(7)"_s, u"7"_s},
                                  {title(u"(2) Mail"_s), u"7"_s},
                                  {u"navigator.setAppBadge()"_s, u"-1"_s},
                                  {u"navigator.clearAppBadge()"_s, u"2"_s}};
    // A badge is its document's: the next one starts without it (its title counts again).
    QTest::newRow("badge, then another document")
        << u"1"_s
        << QList<std::pair<QString, QString>>{{u"navigator.setAppBadge(7)"_s, u"7"_s},
                                              {u"location.href = '/main?next'"_s, u"0"_s}};
    QTest::newRow("without the key")
        << QString()
        << QList<std::pair<QString, QString>>{
               {title(u"(3) Inbox"_s), u"none"_s},
               {u"navigator.setAppBadge && navigator.setAppBadge(3)"_s, u"none"_s}};
}

// A deployment that asks for it shows the site's unread count over its tray icon and its
// launcher; the tooltip stays the program's. Without the key nothing changes.
void TestUnread::unread() {
    QFETCH(QString, counter);
    using Steps = QList<std::pair<QString, QString>>;
    QFETCH(Steps, steps);
    DockSession dock;
    QVERIFY(dock.Ready(this));
    BrowserSession& s = dock.s;
    PageReader& reader = dock.reader;
    StatusNotifierWatcher& watcher = dock.watcher;
    if (!counter.isEmpty())
        s.run.AddSetting(u"counter"_s, counter);
    QVERIFY(s.Start("<!doctype html><title>Mail</title>Mail"));
    QVERIFY(QTest::qWaitFor([&] { return !watcher.itemService.isEmpty(); }, 20000));
    const QByteArray plain =
        StatusNotifierWatcher::IconBytes(watcher.ItemProperty(u"IconPixmap"_s));
    QVERIFY(!plain.isEmpty());
    for (const auto& [script, expected] : steps) {
        reader.Evaluate(script, u"/main"_s);
        if (expected == u"none") {
            QTest::qWait(1000); // nothing comes
            QCOMPARE(launcher_.size(), 0);
            QCOMPARE(StatusNotifierWatcher::IconBytes(watcher.ItemProperty(u"IconPixmap"_s)),
                     plain);
            continue;
        }
        const int count = expected.toInt();
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         return !launcher_.isEmpty() &&
                                launcher_.constLast().second.value(u"count-visible"_s).toBool() ==
                                    (count > 0) &&
                                launcher_.constLast().second.value(u"count"_s).toInt() ==
                                    std::max(count, 0) &&
                                launcher_.constLast().second.value(u"urgent"_s).toBool() ==
                                    (count < 0);
                     },
                     10000),
                 qPrintable(script));
        // The deployment's own desktop entry.
        QVERIFY2(launcher_.constLast().first.startsWith(u"application://corvella-"_s) &&
                     launcher_.constLast().first.endsWith(u".desktop"_s),
                 qPrintable(launcher_.constLast().first));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return (StatusNotifierWatcher::IconBytes(watcher.ItemProperty(u"IconPixmap"_s)) ==
                        plain) == (count == 0);
            },
            10000));
        QCOMPARE(StatusNotifierWatcher::ToolTipTitle(watcher.ItemProperty(u"ToolTip"_s)),
                 u"Corvella"_s);
    }
    // The icon still does what it did.
    QVERIFY(s.desktop.HideToTray(s.window));
    QCOMPARE(watcher.ActivateItem(), QString());
    QVERIFY(QTest::qWaitFor([&] { return s.desktop.IsViewable(s.window); }, 10000));
}

void TestUnread::countHoldsThroughALoad_data() {
    // The page, each of its documents telling the server at /shown once it shows its count.
    QTest::addColumn<QByteArray>("page");
    // The count shown before the reload; the counts the launcher hears from the reload to a
    // count of 3 set by script.
    QTest::addColumn<int>("before");
    QTest::addColumn<QList<int>>("after");
    // As a webmail writes it: once its first answer from the server is in.
    QTest::newRow("the count written a moment after the load")
        << QByteArray("<!doctype html><title>Inbox</title>Mail<script>onload = () => "
                      "setTimeout(() => { document.title = '(2) Inbox'; fetch('/shown'); }, "
                      "300)</script>")
        << 2 << QList<int>{3};
    // A badge is its document's: the next one's title counts, and the first one's title has
    // none to show meanwhile.
    QTest::newRow("the first document's badge, the next one's title")
        << QByteArray("<!doctype html><script>document.write('<title>' + (sessionStorage.seen ? "
                      "'(2) Inbox' : 'Inbox') + '</title>');</script>Mail<script>"
                      "if (!sessionStorage.seen) { sessionStorage.seen = 1; "
                      "navigator.setAppBadge(7).then(() => fetch('/shown')); } "
                      "else fetch('/shown');</script>")
        << 7 << QList<int>{2, 3};
}

// A page that loads again shows the count of its new document without a 0 in between: the one
// shown stays until the new document shows its own, as the dock hears it on the bus.
void TestUnread::countHoldsThroughALoad() {
    QFETCH(QByteArray, page);
    QFETCH(int, before);
    QFETCH(QList<int>, after);
    DockSession dock;
    QVERIFY(dock.Ready(this));
    BrowserSession& s = dock.s;
    s.run.AddSetting(u"counter"_s, u"1"_s);
    s.server.SetPage(u"/shown"_s, "");
    QVERIFY(s.Start(page));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return s.server.Requested(u"/shown"_s) && !launcher_.isEmpty() &&
                   launcher_.constLast().second.value(u"count"_s).toInt() == before;
        },
        20000));
    const qsizetype reload = launcher_.size();
    dock.reader.Evaluate(u"location.reload()"_s, u"/main"_s);
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requests().count(u"/shown"_s) == 2; }, 20000));
    // A count set after the new document showed its own: once it is heard, so is every word
    // before it (a sender's signals keep their order).
    dock.reader.Evaluate(u"document.title = '(3) Inbox'"_s, u"/main"_s);
    QVERIFY(QTest::qWaitFor(
        [&] {
            return !launcher_.isEmpty() &&
                   launcher_.constLast().second.value(u"count"_s).toInt() == 3;
        },
        20000));
    QList<int> counts;
    for (const auto& [uri, properties] : std::as_const(launcher_))
        counts << (properties.value(u"count-visible"_s).toBool()
                       ? properties.value(u"count"_s).toInt()
                       : 0);
    QVERIFY2(!counts.contains(0),
             qPrintable(QVariant::fromValue(counts).toStringList().join(u' ')));
    QCOMPARE(counts.mid(reload), after);
}

void TestUnread::questionWaitsForItsWindow_data() {
    QTest::addColumn<bool>("inTheTray"); // else behind another program's window
    QTest::newRow("in the tray") << true;
    QTest::newRow("behind another window") << false;
}

// A site that asks for a permission while its window is in the tray, or while the user is in
// another program, asks nobody: the question waits (said on standard error; the icon's tooltip
// stays the program's title), and the box comes once the window is brought back (the icon's
// click) or to the front.
void TestUnread::questionWaitsForItsWindow() {
    QFETCH(bool, inTheTray);
    DockSession dock;
    QVERIFY(dock.Ready(this));
    BrowserSession& s = dock.s;
    StatusNotifierWatcher& watcher = dock.watcher;
    s.server.SetPage(u"/perm"_s, "");
    QVERIFY(s.Start("<!doctype html><title>Mail</title>Mail"));
    QVERIFY(QTest::qWaitFor([&] { return !watcher.itemService.isEmpty(); }, 20000));
    QProcess other;
    if (inTheTray) {
        QVERIFY(s.desktop.HideToTray(s.window));
    } else {
        other.setProcessEnvironment(s.desktop.Environment());
        other.start(u"xmessage"_s, {u"-geometry"_s, u"300x200+0+0"_s, u"another program"_s});
        QVERIFY(QTest::qWaitFor([&] { return !s.desktop.SearchName(u"^xmessage$"_s).isEmpty(); },
                                10000));
        QVERIFY(s.desktop.Activate(s.desktop.SearchName(u"^xmessage$"_s).value(0)));
        QVERIFY(s.desktop.IsViewable(s.window));
    }
    dock.reader.Evaluate(u"Notification.requestPermission().then(p => fetch('/perm?' + p)), 0"_s,
                         u"/main"_s);
    const QString question = s.server.Url(QString()) + u" wants to show notifications."_s;
    QVERIFY2(s.run.WaitForErrorOutput(
                 u"a question waits until its window is in front: "_s + question, 20000),
             qPrintable(s.run.ErrorOutput()));
    QCOMPARE(StatusNotifierWatcher::ToolTipTitle(watcher.ItemProperty(u"ToolTip"_s)),
             u"Corvella"_s);
    // Told, not asked: no box, and the page has no answer.
    QVERIFY(s.Windows(u"^Permission$"_s).isEmpty());
    QVERIFY(!s.run.ErrorOutput().contains(u"[Permission]"_s));
    QVERIFY(!s.server.Requested(u"/perm?"_s));
    if (inTheTray) {
        QCOMPARE(watcher.ActivateItem(), QString());
        QVERIFY(QTest::qWaitFor([&] { return s.desktop.IsViewable(s.window); }, 10000));
    } else {
        // As a click on it would; the box takes the keyboard from it at once (an activation
        // lost under load is asked again).
        bool asked = false;
        for (int i = 0; i < 10 && !asked; ++i) {
            s.desktop.X(u"xdotool"_s, {u"windowactivate"_s, u"--sync"_s, s.window});
            asked = QTest::qWaitFor([&] { return !s.Windows(u"^Permission$"_s).isEmpty(); }, 1000);
        }
        QVERIFY(asked);
    }
    QVERIFY2(s.Answer(u"^Permission$"_s, {u"alt+a"_s}), qPrintable(s.run.ErrorOutput()));
    QVERIFY(s.run.WaitForErrorOutput(u"[Permission] "_s + question));
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/perm?granted"_s); }, 20000));
    if (other.state() != QProcess::NotRunning) {
        other.kill();
        other.waitForFinished();
    }
}

void TestUnread::pageScriptsCannotDriveTheProgram_data() {
    // What tries: the page's own script, or the script of a frame of another site; and how.
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("script");
    const QString marks = u"console.debug('\\u2063corvella-badge 7');"
                          "for (let i = 0; i < 3; ++i) console.debug('\\u2063corvella-zoom in');"
                          "console.debug('\\u2063corvella-opener ' + location.href);"_s;
    // The channel's transport, as the program's own script calls it (type 6: a method of the
    // program's object), for a badge and a step of the zoom.
    const QString channel =
        u"try { for (const [method, args] of [['badgeChanged', [7]], ['wheelTurned', ['in']]])"
        "  qt.webChannelTransport.send(JSON.stringify({type: 6, object: 'corvella', method, "
        "args, id: 1})); } catch (e) {}"_s;
    // The badge's event, on the frame's document and on the top one.
    const QString bridge =
        channel +
        u"for (const d of [document, (() => { try { return top.document; } catch (e) {} })()])"
        "  if (d) d.dispatchEvent(new CustomEvent('\\u2063corvella-badge', {detail: 7}));"_s;
    const QString turns =
        u"for (let i = 0; i < 3; ++i) document.body.dispatchEvent(new WheelEvent('wheel', "
        "{ctrlKey: true, deltaY: -120, bubbles: true, cancelable: true}));"_s;
    QTest::newRow("the page writes the old marks") << "page" << marks;
    QTest::newRow("the page turns the wheel by script") << "page" << turns;
    QTest::newRow("the page tries the channel") << "page" << channel;
    QTest::newRow("a frame of another site writes the old marks") << "frame" << marks;
    QTest::newRow("a frame of another site tries the channel") << "frame" << bridge;
    QTest::newRow("a frame of another site turns the wheel by script") << "frame" << turns;
}

// The program's own scripts reach the program through a channel in a script world of their own.
// The page's own script shares the document with them, so the page may set its own badge, as
// through the Badging API; but nothing it or a frame of another site writes, turns by script or
// sends reaches the channel or the zoom: the page's world has no transport to the channel, and
// a frame of another site cannot reach the top document.
void TestUnread::pageScriptsCannotDriveTheProgram() {
    QFETCH(QString, where);
    QFETCH(QString, script);
    DockSession dock;
    QVERIFY(dock.Ready(this));
    BrowserSession& s = dock.s;
    PageReader& reader = dock.reader;
    StatusNotifierWatcher& watcher = dock.watcher;
    // Another site's names too.
    s.run.SetArguments(SitesOnThisMachine({u"*.example.com"_s, u"*.example.net"_s}));
    s.run.AddSetting(u"counter"_s, u"1"_s);
    s.host = u"app.example.com"_s;
    const QString frame = s.server.Url(u"/frame"_s, u"ads.example.net"_s);
    s.server.SetPage(u"/frame"_s, "<!doctype html><body>ad<script>" +
                                      (where == u"frame" ? script.toUtf8() : QByteArray()) +
                                      "fetch('/frame-done')</script></body>");
    s.server.SetPage(u"/frame-done"_s, "done");
    QVERIFY(s.Start("<!doctype html><title>Mail</title><body style='height:2000px'>Mail"
                    "<iframe src='" +
                    frame.toUtf8() + "'></iframe></body>"));
    QVERIFY(QTest::qWaitFor([&] { return !watcher.itemService.isEmpty(); }, 20000));
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/frame-done"_s); }, 20000));
    const QByteArray plain =
        StatusNotifierWatcher::IconBytes(watcher.ItemProperty(u"IconPixmap"_s));
    QVERIFY(!plain.isEmpty());
    const QString main = s.server.Url(u"/main"_s, s.host);
    // The page's world has no way to the program.
    QCOMPARE(reader.Evaluate(u"typeof qt"_s, main), QVariant(u"undefined"_s));
    if (where == u"page")
        reader.Evaluate(script, main);
    QTest::qWait(1500); // nothing comes
    QCOMPARE(launcher_.size(), 0);
    QCOMPARE(StatusNotifierWatcher::IconBytes(watcher.ItemProperty(u"IconPixmap"_s)), plain);
    QCOMPARE(reader.Evaluate(u"devicePixelRatio"_s, main).toDouble(), 1.0);
    const QString storage = s.run.Home() + u"/.local/share/corvella"_s;
    QVERIFY(!QDirIterator(storage, {u"zoom.ini"_s}, QDir::Files, QDirIterator::Subdirectories)
                 .hasNext());
    // The page's own badge goes through, in the same run.
    reader.Evaluate(u"navigator.setAppBadge(3)"_s, main);
    QVERIFY(QTest::qWaitFor(
        [&] {
            return !launcher_.isEmpty() &&
                   launcher_.constLast().second.value(u"count"_s).toInt() == 3;
        },
        10000));
}

QTEST_MAIN(TestUnread)
#include "tst_unread.moc"
