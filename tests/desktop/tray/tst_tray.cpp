// The tray icon, minimise-to-tray and exit, driven as a user would on a desktop with a window
// manager (openbox) and a tray host (trayer).
#include "platform/literals/StringLiterals.h"
#include "support/ProgramRun.h"

#include <QDebug>
#include <QTest>

namespace {

struct Session {
    Desktop desktop;
    ProgramRun run{desktop};
    QString window;
    QString icon;

    bool Start(const QString& title = u"托盘测试"_s) {
        if (!desktop.Ready())
            return false;
        run.WriteSettings({{u"title"_s, title}, {u"width"_s, u"640"_s}, {u"height"_s, u"480"_s}});
        run.Start();
        window = run.WaitForWindow(u"^"_s + title + u"$"_s);
        (void)QTest::qWaitFor(
            [&] { return !(icon = desktop.TrayIconWindow(u"corvella"_s)).isEmpty(); }, 10000);
        return !window.isEmpty() && !icon.isEmpty();
    }
    bool Shown() const {
        return desktop.IsViewable(window) && desktop.ClientList().contains(window);
    }
    bool Hidden() const {
        return !desktop.IsViewable(window) && !desktop.ClientList().contains(window);
    }
    void Minimize() { desktop.X(u"xdotool"_s, {u"windowminimize"_s, window}); }
    void ClickIcon(int button, int repeat = 1) {
        desktop.X(u"xdotool"_s,
                  {u"mousemove"_s, u"--window"_s, icon, u"10"_s, u"10"_s, u"click"_s, u"--repeat"_s,
                   QString::number(repeat), u"--delay"_s, u"80"_s, QString::number(button)});
    }
};

} // namespace

class TestTray : public QObject {
    Q_OBJECT
  private slots:
    void minimiseHidesAndClickRestores_data();
    void minimiseHidesAndClickRestores();
    void clickOnShownWindowBringsItToFront();
    void exitFromMenuWhileHidden();
    void closeEndsProgram();
    void trayHostRestartBringsIconBack();
    void startedMinimisedStaysOnTaskbar();
    void onlyALeftClickOverTheIconRestores();
};

void TestTray::minimiseHidesAndClickRestores_data() {
    QTest::addColumn<int>("clicks");
    QTest::newRow("single click") << 1;
    QTest::newRow("double click") << 2;
}

void TestTray::minimiseHidesAndClickRestores() {
    QFETCH(int, clicks);
    Session s;
    QVERIFY2(s.Start(), qPrintable(s.run.ErrorOutput()));
    const QRect before = s.desktop.Geometry(s.window);

    s.Minimize();
    // Hidden, and gone from the window manager's list (the taskbar).
    QVERIFY(QTest::qWaitFor([&] { return s.Hidden(); }, 10000));

    s.ClickIcon(1, clicks);
    QVERIFY(QTest::qWaitFor([&] { return s.Shown(); }, 10000));
    // It stays restored: not minimised again, at its last position.
    QTest::qWait(1500); // nothing more comes
    QVERIFY(s.Shown());
    QVERIFY(!s.desktop.Property(s.window, u"_NET_WM_STATE"_s).contains(u"HIDDEN"_s));
    QCOMPARE(s.desktop.Geometry(s.window).topLeft(), before.topLeft());

    // And the round trip works again.
    s.Minimize();
    QVERIFY(QTest::qWaitFor([&] { return s.Hidden(); }, 10000));
    s.ClickIcon(1);
    QVERIFY(QTest::qWaitFor([&] { return s.Shown(); }, 10000));
    QVERIFY2(!s.run.ErrorOutput().contains(u"corvella: ["_s), qPrintable(s.run.ErrorOutput()));
}

void TestTray::clickOnShownWindowBringsItToFront() {
    Session s;
    QVERIFY2(s.Start(), qPrintable(s.run.ErrorOutput()));
    QProcess cover;
    cover.setProcessEnvironment(s.desktop.Environment());
    cover.start(u"xmessage"_s, {u"-geometry"_s, u"1200x900+0+0"_s, u"cover"_s});
    QVERIFY(
        QTest::qWaitFor([&] { return !s.desktop.SearchName(u"^xmessage$"_s).isEmpty(); }, 10000));
    QVERIFY(QTest::qWaitFor([&] { return s.desktop.ActiveWindow() != s.window; }, 5000));

    s.ClickIcon(1);
    QVERIFY(QTest::qWaitFor([&] { return s.desktop.ActiveWindow() == s.window; }, 10000));
    // Above the window that covered it (panels may stay above both).
    const QString stacking = s.desktop.Property(u"-root"_s, u"_NET_CLIENT_LIST_STACKING"_s);
    const QString coverId = s.desktop.SearchName(u"^xmessage$"_s).value(0);
    auto hex = [](const QString& id) { return u"0x"_s + QString::number(id.toULongLong(), 16); };
    QVERIFY2(stacking.indexOf(hex(s.window)) > stacking.indexOf(hex(coverId)),
             qPrintable(stacking));
    cover.kill();
    cover.waitForFinished();
}

void TestTray::exitFromMenuWhileHidden() {
    Session s;
    // What the program received of the clicks, for a failure's message.
    s.run.SetEnvironment(u"QT_LOGGING_RULES"_s, u"qt.qpa.input.events=true"_s);
    QVERIFY2(s.Start(), qPrintable(s.run.ErrorOutput()));
    s.Minimize();
    QVERIFY(QTest::qWaitFor([&] { return s.Hidden(); }, 10000));

    s.ClickIcon(3);
    const QString pointer = s.desktop.X(u"xdotool"_s, {u"getmouselocation"_s});
    // The menu opens as a small pop-up window of the program.
    QString menu;
    auto menuShown = [&] {
        menu = s.desktop.ShownMenu(u"corvella"_s, {s.icon, s.window});
        return !menu.isEmpty();
    };
    if (!QTest::qWaitFor(menuShown, 10000)) {
        // Told apart: a click that never reached the program (its input log has no press
        // before the second click's), or a program that does not answer clicks.
        s.ClickIcon(3);
        const bool second = QTest::qWaitFor(menuShown, 5000);
        QFAIL(qPrintable(u"no menu after a right click with the pointer at %1 over the icon %2; "
                         u"a second click %3; the program %4 and wrote:\n%5"_s.arg(
                             pointer, QDebug::toString(s.desktop.Geometry(s.icon)),
                             second ? u"opened it"_s : u"did not either"_s,
                             s.run.Process().state() == QProcess::Running ? u"runs"_s : u"ended"_s,
                             s.run.ErrorOutput())));
    }
    s.desktop.X(u"xdotool"_s,
                {u"mousemove"_s, u"--window"_s, menu, u"15"_s, u"10"_s, u"click"_s, u"1"_s});
    bool shownAgain = false;
    QVERIFY(QTest::qWaitFor(
        [&] {
            shownAgain = shownAgain || s.desktop.IsViewable(s.window);
            return s.run.Process().state() == QProcess::NotRunning;
        },
        10000));
    QCOMPARE(s.run.WaitForExit(), 0);
    QVERIFY(!shownAgain);
    // The icon is gone from the tray.
    QVERIFY(s.desktop.TrayIconWindow(u"corvella"_s).isEmpty());
}

void TestTray::closeEndsProgram() {
    Session s;
    s.run.SetEnvironment(u"QT_LOGGING_RULES"_s, u"corvella.forms.debug=true"_s);
    QVERIFY2(s.Start(), qPrintable(s.run.ErrorOutput()));
    QVERIFY(s.desktop.Activate(s.window));
    s.desktop.X(u"xdotool"_s, {u"key"_s, u"alt+F4"_s});
    // Told apart when it fails: the key that did not close the window, or the program that
    // did not end.
    QVERIFY2(s.run.WaitForErrorOutput(u"main form closed"_s),
             qPrintable(u"no close reached the program; active window "_s +
                        s.desktop.ActiveWindow() + u", the program's "_s + s.window));
    QCOMPARE(s.run.WaitForExit(), 0);
}

void TestTray::trayHostRestartBringsIconBack() {
    Session s;
    QVERIFY2(s.Start(), qPrintable(s.run.ErrorOutput()));
    s.desktop.StopTrayHost();
    QVERIFY(
        QTest::qWaitFor([&] { return s.desktop.TrayIconWindow(u"corvella"_s).isEmpty(); }, 5000));
    s.desktop.StartTrayHost();
    QVERIFY(QTest::qWaitFor(
        [&] { return !(s.icon = s.desktop.TrayIconWindow(u"corvella"_s)).isEmpty(); }, 10000));
    // Minimise-to-tray still works through the new icon.
    s.Minimize();
    QVERIFY(QTest::qWaitFor([&] { return s.Hidden(); }, 10000));
    s.ClickIcon(1);
    QVERIFY(QTest::qWaitFor([&] { return s.Shown(); }, 10000));
    QCOMPARE(s.run.Process().state(), QProcess::Running);
}

// The show command for a minimised start: minimised with a taskbar entry, not in the tray.
void TestTray::startedMinimisedStaysOnTaskbar() {
    Desktop desktop;
    QVERIFY(desktop.Ready());
    ProgramRun run(desktop);
    run.WriteSettings({{u"title"_s, u"Iconic"_s}});
    run.SetEnvironment(u"CORVELLA_SHOW"_s, u"minimized"_s);
    run.Start();
    QString window;
    QVERIFY(QTest::qWaitFor(
        [&] {
            window = desktop.SearchName(u"^Iconic$"_s).value(0);
            return !window.isEmpty() && desktop.ClientList().contains(window);
        },
        30000));
    QTRY_VERIFY_WITH_TIMEOUT(
        desktop.Property(window, u"_NET_WM_STATE"_s).contains(u"_NET_WM_STATE_HIDDEN"_s), 5000);
    QTest::qWait(1000); // nothing more comes: it stays on the task bar
    QVERIFY(desktop.ClientList().contains(window));
    QCOMPARE(run.Process().state(), QProcess::Running);
}

// A press that is released away from the icon, or another button, is not a click.
void TestTray::onlyALeftClickOverTheIconRestores() {
    Session s;
    QVERIFY2(s.Start(), qPrintable(s.run.ErrorOutput()));
    s.Minimize();
    QVERIFY(QTest::qWaitFor([&] { return s.Hidden(); }, 10000));

    s.desktop.X(u"xdotool"_s,
                {u"mousemove"_s, u"--window"_s, s.icon, u"10"_s, u"10"_s, u"mousedown"_s, u"1"_s,
                 u"mousemove"_s, u"600"_s, u"300"_s, u"mouseup"_s, u"1"_s});
    s.ClickIcon(2);
    QTest::qWait(1500); // nothing comes: it stays hidden
    QVERIFY(s.Hidden());

    s.ClickIcon(1);
    QVERIFY(QTest::qWaitFor([&] { return s.Shown(); }, 10000));
}

QTEST_GUILESS_MAIN(TestTray)
#include "tst_tray.moc"
