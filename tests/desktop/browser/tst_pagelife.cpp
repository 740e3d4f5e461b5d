// A page's life in the real program: its renderer killed and started again, the browser's
// keys and mouse buttons, full screen, and site notifications on the desktop's notification
// service.
#include "platform/literals/StringLiterals.h"
#include "support/BrowserSession.h"
#include "support/ScreenReader.h"
#include "support/SessionBus.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QTest>
#include <csignal>

namespace {

// The renderer processes of the program: the engine forks them from its zygote, so they are
// the program's descendants whose parent is a zygote.
QList<qint64> Renderers(qint64 program) {
    // A snapshot of each process and its parent, taken in one pass so that the walk below needs no
    // further reads. Processes that start later are not in it.
    QHash<qint64, qint64> parent;
    for (const QString& entry : QDir(u"/proc"_s).entryList(QDir::Dirs)) {
        // Names such as "self" or "sys" convert to 0 and are passed over. A process may end
        // between the listing and the open; the open then fails and it is passed over too.
        QFile stat(u"/proc/"_s + entry + u"/stat"_s);
        if (entry.toLongLong() <= 0 || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The command name stands in parentheses and may itself hold spaces or a ')', so the split
        // starts two characters after the last ')'. From "812 (a b) S 640 ..." that leaves "S 640
        // ...", where field 0 is the state and field 1 the parent, 640.
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        parent.insert(entry.toLongLong(), fields.value(1).toLongLong());
    }
    // Arguments in cmdline are separated by NUL bytes, so this looks through the raw bytes. A
    // process that has gone meanwhile cannot be read and counts as no zygote.
    auto isZygote = [](qint64 pid) {
        QFile cmdline(u"/proc/%1/cmdline"_s.arg(pid));
        return cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("--type=zygote");
    };
    QList<qint64> found;
    for (auto it = parent.cbegin(); it != parent.cend(); ++it) {
        // Climbs from the parent until it meets the program or runs out: a parent missing from the
        // snapshot gives 0, which ends the loop as process 1 does. With 900 under 850 under the
        // program 800, up goes 850, 800 and stops.
        qint64 up = it.value();
        while (up > 1 && up != program)
            up = parent.value(up, 0);
        // The zygote test is on the direct parent, not on the process itself. It comes second so
        // that cmdline is read only for the program's descendants.
        if (up == program && isZygote(it.value()))
            found << it.key();
    }
    return found;
}

// The program says so: a warning the test expects.
bool KillRenderers(BrowserSession& s) {
    // Allowed before the kill, as the warning may come at once afterwards. The text is a regular
    // expression, hence the escaped parentheses.
    s.run.AllowWarning(u"^corvella: warning: the page's renderer ended abnormally \\(killed\\)"_s);
    // The list is complete before the first signal, so a renderer started in answer to a kill is
    // not killed in the same call.
    const QList<qint64> renderers = Renderers(s.run.Process().processId());
    // SIGKILL cannot be caught, so the renderer gets no chance to end in an orderly way. The
    // result is not looked at: one that has already gone needs no signal.
    for (qint64 pid : renderers)
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    // False when there was no renderer to kill. The caller then fails here instead of waiting for
    // a reload that nothing set off.
    return !renderers.isEmpty();
}

// A page that tells the server it painted.
const QByteArray Painted = "<script>requestAnimationFrame(() => requestAnimationFrame("
                           "() => fetch('/painted')))</script>";

} // namespace

// A notification service of the test's own on a private session bus: records each Notify and
// sends the signals a user's click or close would.
class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
  public:
    // What the tests compare from one Notify call. Notify fills it by position, so the order of
    // the fields has to stay in step with the braces there.
    struct Shown {
        QString app, summary, body;
        QStringList actions;
        QVariantMap hints;
    };
    explicit NotificationService(QDBusConnection bus) : bus_(bus) {
        // The object is exported before the name is taken, so whoever finds the name on the bus
        // also finds the object behind it. Only slots are exported: Emit stays out of reach of the
        // bus.
        bus_.registerObject(u"/org/freedesktop/Notifications"_s, this,
                            QDBusConnection::ExportAllSlots);
        bus_.registerService(u"org.freedesktop.Notifications"_s);
    }
    // In order of arrival; the entry at index i has the id i + 1, which the tests rely on when
    // they send signals for a notification.
    QList<Shown> shown;
    QList<uint> closedByPage;
    // Read again at each GetCapabilities call, so a test can replace the list after construction.
    // Without "body-markup" the service declares that it shows the body as plain text.
    QStringList capabilities{u"actions"_s, u"body"_s};
    // The types in the arguments become the signal's D-Bus signature, so ids have to be passed as
    // unsigned (1u, not 1) to match what a client listens for.
    void Emit(const QString& name, const QVariantList& arguments) {
        QDBusMessage signal = QDBusMessage::createSignal(u"/org/freedesktop/Notifications"_s,
                                                         u"org.freedesktop.Notifications"_s, name);
        signal.setArguments(arguments);
        bus_.send(signal);
    }

  public slots:
    // QtDBus derives the method's signature from these parameters, so the unnamed ones (the id to
    // replace, the icon, the timeout) must stay although nothing reads them.
    uint Notify(const QString& app, uint, const QString&, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& hints, int) {
        shown << Shown{app, summary, body, actions, hints};
        // The size after appending is the id: 1 for the first, 2 for the second, never 0. The id
        // to replace is ignored, so a replacement would appear as a further entry.
        return static_cast<uint>(shown.size());
    }
    void CloseNotification(uint id) { closedByPage << id; }
    QStringList GetCapabilities() { return capabilities; }

  private:
    // A QDBusConnection is a handle: this copy and the one in the test stand for the same
    // connection.
    QDBusConnection bus_;
};

// Qt Test runs a slot once for each row of the slot with the same name plus "_data". Each run
// builds its own BrowserSession, so no requests or windows carry over from one row to the next.
class TestPageLife : public QObject {
    Q_OBJECT
  private slots:
    void killedRendererIsLoadedAgain();
    void rendererKilledEveryTimeEndsOnOurPage();
    void keys_data();
    void keys();
    void fullScreen_data();
    void fullScreen();
    void fullScreenSaysHowToLeave_data();
    void fullScreenSaysHowToLeave();
    void notifications();
    void notificationText_data();
    void notificationText();
    void notificationsWithoutService_data();
    void notificationsWithoutService();
};

void TestPageLife::killedRendererIsLoadedAgain() {
    BrowserSession s;
    s.server.SetPage(u"/painted"_s, "");
    QVERIFY(s.Start(PageWith("", Painted)));
    // Waiting for the first paint makes sure there is a renderer with the page in it before it is
    // killed.
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requests().count(u"/painted"_s) == 1; }, 20000));
    QVERIFY(KillRenderers(s));
    // The page asks for /painted once per load, so a second request can only come from a page that
    // was loaded and drawn again.
    QVERIFY2(QTest::qWaitFor([&] { return s.server.Requests().count(u"/painted"_s) == 2; }, 20000),
             qPrintable(s.run.ErrorOutput()));
    // One request for the start and one for the reload; more would mean that a single kill caused
    // several loads.
    QCOMPARE(s.server.Requests().count(u"/main"_s), 2);
    QVERIFY(
        s.run.ErrorOutput().contains(u"renderer ended abnormally (killed); loading it again"_s));
}

// Killed as soon as it comes back: after the retries, our page, whose button tries again; the
// window still minimises to the tray.
void TestPageLife::rendererKilledEveryTimeEndsOnOurPage() {
    BrowserSession s;
    s.server.SetPage(u"/painted"_s, "");
    QVERIFY(s.Start(PageWith("", Painted)));
    // Load 1 is the start, loads 2 to 4 are the retries. Each round waits until its load has
    // painted, so the kill hits the new renderer and not the one already dying.
    for (int load = 1; load <= 4; ++load) {
        QVERIFY(QTest::qWaitFor([&] { return s.server.Requests().count(u"/painted"_s) == load; },
                                20000));
        QVERIFY(KillRenderers(s));
    }
    QVERIFY2(s.run.WaitForErrorOutput(u"stopped retrying"_s), qPrintable(s.run.ErrorOutput()));
    QTest::qWait(3000); // nothing more comes: no fifth load
    // One request for each of the four loads: the last kill brought no further one.
    QCOMPARE(s.server.Requests().count(u"/main"_s), 4);

    // Our page's link is the first thing Tab reaches.
    s.Key(s.window, u"Tab"_s);
    // Return follows the link that has the focus, which makes the fifth load. Its renderer is left
    // alone, so the page stays.
    s.Key(s.window, u"Return"_s);
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requests().count(u"/painted"_s) == 5; }, 20000));
    QVERIFY(s.desktop.HideToTray(s.window));
    QVERIFY(s.Running());
}

void TestPageLife::keys_data() {
    QTest::addColumn<QByteArray>("script");
    // Steps: "key:<keys>", "click:<button>" (on the page, with "ctrl+" to hold Ctrl),
    // "wait:<request>" (one made after the step before; a page says it is shown with
    // /shown?<its name>).
    QTest::addColumn<QStringList>("steps");
    // The last two columns are the verdict: after the steps, this request must have been made
    // exactly so many times. Starting the browser asks for /main once, so 1 means "not reloaded"
    // and 2 means "reloaded once".
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("times");
    const QByteArray none;
    // The page reports the keys it receives and its zoom.
    QTest::newRow("typing reaches the page")
        << none << QStringList{u"key:a"_s, u"key:F4"_s} << u"/key?F4"_s << 1;
    // Waiting for /key?r proves that the key has arrived before /main is counted; otherwise the
    // row could pass with the key still on its way.
    QTest::newRow("typed key is not the program's")
        << none << QStringList{u"key:r"_s, u"wait:/key?r"_s} << u"/main"_s << 1;
    QTest::newRow("F5") << none << QStringList{u"key:F5"_s} << u"/main"_s << 2;
    QTest::newRow("Ctrl+R") << none << QStringList{u"key:ctrl+r"_s} << u"/main"_s << 2;
    QTest::newRow("Ctrl+F5") << none << QStringList{u"key:ctrl+F5"_s} << u"/main"_s << 2;
    QTest::newRow("Ctrl+Shift+R") << none << QStringList{u"key:ctrl+shift+r"_s} << u"/main"_s << 2;
    // The row's listener is added to the page's own, so the key is still reported as /key?F5 while
    // its default action is cancelled.
    QTest::newRow("F5 the page takes")
        << QByteArray("addEventListener('keydown', e => { if (e.key == 'F5') e.preventDefault() })")
        << QStringList{u"key:F5"_s, u"wait:/key?F5"_s} << u"/main"_s << 1;
    QTest::newRow("Ctrl+plus") << none << QStringList{u"key:ctrl+plus"_s} << u"/zoom?1.1"_s << 1;
    QTest::newRow("Ctrl+minus") << none << QStringList{u"key:ctrl+minus"_s} << u"/zoom?0.9"_s << 1;
    // The page reports zoom only when it changes. Without the wait, Ctrl+0 could come before the
    // zoom to 1.1 was reported. The expected /zoom?1 is compared whole, so /zoom?1.1 does not
    // count for it.
    QTest::newRow("Ctrl+0") << none
                            << QStringList{u"key:ctrl+plus"_s, u"wait:/zoom?1.1"_s, u"key:ctrl+0"_s}
                            << u"/zoom?1"_s << 1;
    // The X server reports the wheel as buttons; 4 is one notch up.
    QTest::newRow("Ctrl+wheel") << none << QStringList{u"click:ctrl+4"_s} << u"/zoom?1.1"_s << 1;
    // Each step waits for the page it leads to, as a key sent during a navigation could be lost or
    // act on the wrong page. /second is asked for by the click and again by going forward, hence
    // 2.
    QTest::newRow("Alt+Left, Alt+Right")
        << none
        << QStringList{u"click:1"_s, u"wait:/shown?second"_s, u"key:alt+Left"_s,
                       u"wait:/shown?main"_s, u"key:alt+Right"_s}
        << u"/second"_s << 2;
    // Buttons 8 and 9 are the side buttons for back and forward; the steps and the count are
    // otherwise those of the row above.
    QTest::newRow("mouse back and forward")
        << none
        << QStringList{u"click:1"_s, u"wait:/shown?second"_s, u"click:8"_s, u"wait:/shown?main"_s,
                       u"click:9"_s}
        << u"/second"_s << 2;
}

void TestPageLife::keys() {
    QFETCH(QByteArray, script);
    QFETCH(QStringList, steps);
    QFETCH(QString, request);
    QFETCH(int, times);
    BrowserSession s;
    s.server.SetPage(u"/key"_s, "");
    s.server.SetPage(u"/zoom"_s, "");
    s.server.SetPage(u"/shown"_s, "");
    // This page only says that it is shown. It uses pageshow, which also fires when a page comes
    // back from the history without a fresh load.
    s.server.SetPage(u"/second"_s, "<!doctype html><title>Second</title><body>second<script>"
                                   "addEventListener('pageshow', () => fetch('/shown?second'))"
                                   "</script></body>");
    // A resize is reported only if devicePixelRatio changed with it, so a mere change of window
    // size sends nothing. The rounding turns a ratio such as 1.10000002 into 1.1, the text the
    // rows expect.
    QVERIFY(s.Start(PageWith("<a href='/second'>next</a>",
                             "<script>addEventListener('keydown', e => fetch('/key?' + e.key));"
                             "addEventListener('pageshow', () => fetch('/shown?main'));"
                             "let zoom = devicePixelRatio; addEventListener('resize', () => {"
                             "if (devicePixelRatio == zoom) return; zoom = devicePixelRatio;"
                             "fetch('/zoom?' + Math.round(zoom * 100) / 100) });" +
                                 script + "</script>")));
    // Clicked once where nothing is, so that the page has the keyboard.
    QVERIFY(s.PointAt(600, 400));
    s.desktop.X(u"xdotool"_s, {u"click"_s, u"1"_s});
    qsizetype mark = 0; // the requests made before the last key or click
    for (const QString& step : steps) {
        const QString what = step.section(u':', 1);
        // Taken before the key or click, so that an answer that comes at once still lies behind
        // the mark. A "wait:" leaves it alone. In the back and forward rows this keeps the
        // /shown?main of the first load from satisfying the wait for the return to that page.
        if (!step.startsWith(u"wait:"))
            mark = s.server.Requests().size();
        if (step.startsWith(u"key:")) {
            s.desktop.X(u"xdotool"_s, {u"key"_s, what});
        } else if (step.startsWith(u"click:")) {
            const bool ctrl = what.startsWith(u"ctrl+");
            // Ctrl is held by a press of its own around the click and let go afterwards; left
            // down, it would change the meaning of whatever follows.
            if (ctrl)
                s.desktop.X(u"xdotool"_s, {u"keydown"_s, u"ctrl"_s});
            // The position is relative to the window and has to lie on the page's link for the
            // rows that click button 1. The last part after '+' is the button: "ctrl+4" gives 4,
            // "1" gives 1.
            s.desktop.X(u"xdotool"_s, {u"mousemove"_s, u"--window"_s, s.window, u"100"_s, u"120"_s,
                                       u"click"_s, what.section(u'+', -1)});
            if (ctrl)
                s.desktop.X(u"xdotool"_s, {u"keyup"_s, u"ctrl"_s});
        } else {
            QVERIFY2(QTest::qWaitFor([&] { return s.server.Requests().mid(mark).contains(what); },
                                     20000),
                     qPrintable(step + u" "_s + s.server.Requests().join(u' ')));
        }
    }
    // Uses >= so that one request too many ends the wait as well, and the comparison below then
    // names the real count. Where one /main is expected this returns at once, and the pause that
    // follows is what would let an unwanted reload show.
    QVERIFY2(QTest::qWaitFor([&] { return s.server.Requests().count(request) >= times; }, 10000),
             qPrintable(s.server.Requests().join(u' ')));
    QTest::qWait(1500); // nothing more comes
    QCOMPARE(s.server.Requests().count(request), times);
}

void TestPageLife::fullScreen_data() {
    QTest::addColumn<bool>("pageLeaves");
    // The value is written into the page's script as true or false; with true the page leaves by
    // itself after 1.5 seconds.
    QTest::newRow("Esc") << false;
    QTest::newRow("the page leaves") << true;
}

// The page fills the screen; afterwards the window is exactly where and how it was.
void TestPageLife::fullScreen() {
    QFETCH(bool, pageLeaves);
    BrowserSession s;
    s.server.SetPage(u"/fs"_s, "");
    QVERIFY(s.Start(
        PageWith("<button onclick=\"document.documentElement.requestFullscreen()\">full</button>",
                 "<script>document.addEventListener('fullscreenchange', () => { fetch('/fs?' + "
                 "(document.fullscreenElement ? 'on' : 'off') + innerWidth + 'x' + innerHeight);"
                 "if (document.fullscreenElement && " +
                     QByteArray(pageLeaves ? "true" : "false") +
                     ") setTimeout(() => document.exitFullscreen(), 1500) })</script>")));
    const QRect before = s.desktop.FrameGeometry(s.window);
    // The screenshot covers the whole screen, so its size is the size the page has to reach.
    const QSize screen = s.desktop.Screenshot().size();
    QVERIFY(s.ClickControl());
    // On a 1280 by 800 screen this is /fs?on1280x800. The page sends its inner size, so any
    // toolbar or frame still taking up room would make the request differ.
    const QString on = u"/fs?on%1x%2"_s.arg(screen.width()).arg(screen.height());
    QVERIFY2(QTest::qWaitFor([&] { return s.server.Requested(on); }, 20000),
             qPrintable(s.server.Requests().join(u' ')));
    if (!pageLeaves) {
        // Esc, once the window that fills the screen is active and has the keyboard.
        QVERIFY(QTest::qWaitFor(
            [&] {
                // The active window is asked for afresh each time, since the one that fills the
                // screen need not be s.window. Both conditions matter: Esc goes to whichever
                // window has the input focus.
                const QString active = s.desktop.ActiveWindow();
                return s.desktop.Geometry(active).size() == screen &&
                       s.desktop.InputFocus() == active;
            },
            10000));
        s.desktop.X(u"xdotool"_s, {u"key"_s, u"Escape"_s});
    }
    // The page adds its size here as well, but that is not known beforehand, so only the start of
    // the request is given.
    QVERIFY2(QTest::qWaitFor([&] { return s.server.Requested(u"/fs?off"_s); }, 20000),
             qPrintable(s.server.Requests().join(u' ')));
    // Back where and how it was, once the window manager has put it there.
    QTRY_COMPARE_WITH_TIMEOUT(s.desktop.FrameGeometry(s.window), before, 5000);
    QVERIFY(s.desktop.IsViewable(s.window));
    // No second window with this title may be left over from full screen.
    QCOMPARE(s.Windows(u"^Browser$"_s).size(), 1);
}

void TestPageLife::fullScreenSaysHowToLeave_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("notice");
    // A locale that names no language has to give the English text.
    QTest::newRow("English") << "C.UTF-8"
                             << "Press Esc to leave full screen";
    QTest::newRow("zh_CN") << "zh_CN.UTF-8"
                           << "按 Esc 退出全屏";
    QTest::newRow("zh_TW") << "zh_TW.UTF-8"
                           << "按 Esc 離開全螢幕";
}

// Entering full screen, the page's screen comes with a notice of how to leave it, in the
// user's language.
void TestPageLife::fullScreenSaysHowToLeave() {
    QFETCH(QString, lang);
    QFETCH(QString, notice);
    BrowserSession s;
    // The reader is made ready and LANG is set before Start, because a process takes its
    // environment when it is started.
    ScreenReader screenReader(s.desktop.Display());
    QVERIFY(screenReader.Ready(s.run));
    s.run.SetEnvironment(u"LANG"_s, lang);
    s.server.SetPage(u"/fs"_s, "");
    QVERIFY(s.Start(
        PageWith("<button onclick=\"document.documentElement.requestFullscreen()\">full</button>",
                 "<script>document.addEventListener('fullscreenchange', () => fetch('/fs?' + "
                 "(document.fullscreenElement ? 'on' : 'off')))</script>")));
    QVERIFY(s.ClickControl());
    QVERIFY2(QTest::qWaitFor([&] { return s.server.Requested(u"/fs?on"_s); }, 20000),
             qPrintable(s.server.Requests().join(u' ')));
    // Receives the accessibility tree as text, so that a failure shows what was on the screen
    // instead of the notice.
    QString dump;
    QVERIFY2(
        screenReader.tree.WaitFor(
            [&](const AccessibleTree::Node& n) { return n.role == u"label" && n.name == notice; },
            &dump),
        qPrintable(notice + u"\nnot in\n"_s + dump));
}

// Allowed, shown on the desktop with title, body and the program icon; the service's close
// reaches the page, a click on the other brings the hidden window back and reaches the page.
void TestPageLife::notifications() {
    // Declared first and so destroyed last: the browser, the service and the connection are gone
    // before the bus they use.
    SessionBus bus;
    QVERIFY(bus.Ready());
    QDBusConnection connection = bus.Connect(u"notifications"_s);
    QVERIFY(connection.isConnected());
    // On the bus before the browser starts, so the program finds a service from its first look.
    NotificationService service(connection);
    BrowserSession s;
    // Points the program at the private bus; otherwise its notifications would go to the session's
    // own service and never reach this one.
    s.run.SetEnvironment(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.Address());
    for (const QString& path : {u"/clicked"_s, u"/closed"_s})
        s.server.SetPage(path, "");
    // Each click makes a notification with its own number. The tags differ as well, since a
    // notification with the tag of an earlier one would replace it.
    QVERIFY(s.Start(PageWith(
        "<button onclick=\"Notification.requestPermission().then(() => { const i = ++count;"
        "const n = new Notification('Title ' + i, {body: 'Body ' + i, tag: 't' + i});"
        "n.onclick = () => fetch('/clicked?' + i); n.onclose = () => fetch('/closed?' + i);"
        "})\">notify</button>",
        "<script>let count = 0;</script>")));
    QVERIFY(s.ClickControl());
    QVERIFY(s.Answer(u"^Permission$"_s, {u"alt+a"_s}));
    // The service lives in the test's own thread, so its slots run while qWaitFor processes
    // events. A wait that blocked the event loop would leave Notify unanswered.
    QVERIFY2(QTest::qWaitFor([&] { return service.shown.size() == 1; }, 20000),
             qPrintable(s.run.ErrorOutput()));
    // Permission has been given by now, so this click is not followed by an answer to a question.
    QVERIFY(s.ClickControl());
    QVERIFY(QTest::qWaitFor([&] { return service.shown.size() == 2; }, 20000));
    QCOMPARE(service.shown[0].summary, u"Title 1"_s);
    QCOMPARE(service.shown[0].body, u"Body 1"_s);
    QCOMPARE(service.shown[0].app, u"Corvella"_s);
    // "default" is the action a service invokes when the notification itself is clicked; without
    // it the click below would have nothing to name.
    QVERIFY(service.shown[0].actions.contains(u"default"_s));
    QVERIFY(service.shown[0].hints.contains(u"image-data"_s));

    // The id and then the reason: notification 2, and reason 2, dismissed by the user.
    service.Emit(u"NotificationClosed"_s, {2u, 2u});
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/closed?2"_s); }, 20000));

    QVERIFY(s.desktop.HideToTray(s.window));
    // Id 1 is the first notification, still open after the second was closed. The window is hidden
    // first, so that seeing it again can only be the effect of this click.
    service.Emit(u"ActionInvoked"_s, {1u, u"default"_s});
    QVERIFY(QTest::qWaitFor([&] { return s.desktop.IsViewable(s.window); }, 10000));
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/clicked?1"_s); }, 20000));
    // The click must reach only the notification it was meant for.
    QVERIFY(!s.server.Requested(u"/clicked?2"_s));
}

void TestPageLife::notificationText_data() {
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<QString>("body");
    // Holds a tag, a bare '&' and a link with quotes. The page in the test below writes the same
    // text, so the two have to be changed together.
    const QString written = u"<b>3</b> new & <a href='https://example.org/'>see</a>"_s;
    QTest::newRow("a service that shows text as it is")
        << QStringList{u"actions"_s, u"body"_s} << written;
    // '<', '>' and '&' are replaced and the single quotes stay as they are: "<b>3</b>" becomes
    // "&lt;b&gt;3&lt;/b&gt;".
    QTest::newRow("a service that reads markup")
        << QStringList{u"actions"_s, u"body"_s, u"body-markup"_s}
        << u"&lt;b&gt;3&lt;/b&gt; new &amp; &lt;a href='https://example.org/'&gt;see&lt;/a&gt;"_s;
}

// What a page writes in a notification is shown as written: a service that reads markup gets
// the body escaped (no bold, no link), the title is plain text everywhere.
void TestPageLife::notificationText() {
    QFETCH(QStringList, capabilities);
    QFETCH(QString, body);
    SessionBus bus;
    QVERIFY(bus.Ready());
    QDBusConnection connection = bus.Connect(u"notifications"_s);
    QVERIFY(connection.isConnected());
    NotificationService service(connection);
    // Set before the program starts, so it gets this row's list whenever it asks.
    service.capabilities = capabilities;
    BrowserSession s;
    s.run.SetEnvironment(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.Address());
    QVERIFY(s.Start(PageWith(
        "<button onclick='notify()'>notify</button>",
        "<script>function notify() { Notification.requestPermission().then(() =>"
        " new Notification('<i>Title</i>',"
        " {body: \"<b>3</b> new & <a href='https://example.org/'>see</a>\"})); }</script>")));
    QVERIFY(s.ClickControl());
    QVERIFY(s.Answer(u"^Permission$"_s, {u"alt+a"_s}));
    QVERIFY2(QTest::qWaitFor([&] { return service.shown.size() == 1; }, 20000),
             qPrintable(s.run.ErrorOutput()));
    // The same in both rows: a title must arrive unescaped even at a service that reads markup in
    // the body.
    QCOMPARE(service.shown[0].summary, u"<i>Title</i>"_s);
    QCOMPARE(service.shown[0].body, body);
}

void TestPageLife::notificationsWithoutService_data() {
    QTest::addColumn<bool>("withBus");
    QTest::newRow("a session bus, no service") << true;
    QTest::newRow("no session bus") << false;
}

void TestPageLife::notificationsWithoutService() {
    QFETCH(bool, withBus);
    SessionBus bus;
    BrowserSession s;
    // No socket exists at this path, so connecting fails. Merely leaving the variable unset might
    // let a D-Bus library look for a bus in its usual place.
    s.run.SetEnvironment(u"DBUS_SESSION_BUS_ADDRESS"_s,
                         withBus ? bus.Address() : u"unix:path=/nonexistent"_s);
    s.server.SetPage(u"/after"_s, "");
    // The page asks for /after straight after creating the notification, so that request shows
    // that the script ran on without an error although nothing could display it.
    QVERIFY(s.Start(PageWith("<button onclick=\"Notification.requestPermission().then(() => {"
                             "const n = new Notification('Title', {body: 'Body'});"
                             "n.onclose = () => fetch('/closed'); fetch('/after') })\">"
                             "notify</button>")));
    QVERIFY(s.ClickControl());
    QVERIFY(s.Answer(u"^Permission$"_s, {u"alt+a"_s}));
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/after"_s); }, 20000));
    // The page learns that its notification is gone.
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/closed"_s); }, 20000));
    // A second try after the first one failed: the page must again get past creating the
    // notification, and the program must still be running.
    QVERIFY(s.ClickControl());
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requests().count(u"/after"_s) == 2; }, 20000));
    QVERIFY(s.Running());
}

// The test needs an event loop for D-Bus and its waits but opens no window itself, so it runs
// without a GUI application; the browser is a process of its own.
QTEST_GUILESS_MAIN(TestPageLife)
#include "tst_pagelife.moc"
