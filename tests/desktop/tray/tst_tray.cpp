// The tray icon, minimise-to-tray and exit, driven as a user would on a desktop with a window
// manager (openbox) and a tray host (trayer).
#include "support/ProgramRun.h"

#include <QDebug>
#include <QTest>

namespace {

struct Session {
    Desktop desktop;
    ProgramRun run{desktop};
    QString window;
    QString icon;

    bool Start(const QString& title = u"托盘测试"_qs) {
        if (!desktop.Ready())
            return false;
        run.WriteSettings(
            {{u"title"_qs, title}, {u"width"_qs, u"640"_qs}, {u"height"_qs, u"480"_qs}});
        run.Start();
        window = run.WaitForWindow(u"^"_qs + title + u"$"_qs);
        (void)QTest::qWaitFor(
            [&] { return !(icon = desktop.TrayIconWindow(u"corvella"_qs)).isEmpty(); }, 10000);
        return !window.isEmpty() && !icon.isEmpty();
    }
    bool Shown() const {
        return desktop.IsViewable(window) && desktop.ClientList().contains(window);
    }
    bool Hidden() const {
        return !desktop.IsViewable(window) && !desktop.ClientList().contains(window);
    }
    void Minimize() { desktop.X(u"xdotool"_qs, {u"windowminimize"_qs, window}); }
    void ClickIcon(int button, int repeat = 1) {
        desktop.X(u"xdotool"_qs, {u"mousemove"_qs, u"--window"_qs, icon, u"10"_qs, u"10"_qs,
                                  u"click"_qs, u"--repeat"_qs, QString::number(repeat),
                                  u"--delay"_qs, u"80"_qs, QString::number(button)});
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
    QVERIFY(!s.desktop.Property(s.window, u"_NET_WM_STATE"_qs).contains(u"HIDDEN"_qs));
    QCOMPARE(s.desktop.Geometry(s.window).topLeft(), before.topLeft());

    // And the round trip works again.
    s.Minimize();
    QVERIFY(QTest::qWaitFor([&] { return s.Hidden(); }, 10000));
    s.ClickIcon(1);
    QVERIFY(QTest::qWaitFor([&] { return s.Shown(); }, 10000));
    QVERIFY2(!s.run.ErrorOutput().contains(u"corvella: ["_qs), qPrintable(s.run.ErrorOutput()));
}

void TestTray::clickOnShownWindowBringsItToFront() {
    Session s;
    QVERIFY2(s.Start(), qPrintable(s.run.ErrorOutput()));
    QProcess cover;
    cover.setProcessEnvironment(s.desktop.Environment());
    cover.start(u"xmessage"_qs, {u"-geometry"_qs, u"1200x900+0+0"_qs, u"cover"_qs});
    QVERIFY(
        QTest::qWaitFor([&] { return !s.desktop.SearchName(u"^xmessage$"_qs).isEmpty(); }, 10000));
    QVERIFY(QTest::qWaitFor([&] { return s.desktop.ActiveWindow() != s.window; }, 5000));

    s.ClickIcon(1);
    QVERIFY(QTest::qWaitFor([&] { return s.desktop.ActiveWindow() == s.window; }, 10000));
    // Above the window that covered it (panels may stay above both).
    const QString stacking = s.desktop.Property(u"-root"_qs, u"_NET_CLIENT_LIST_STACKING"_qs);
    const QString coverId = s.desktop.SearchName(u"^xmessage$"_qs).value(0);
    auto hex = [](const QString& id) { return u"0x"_qs + QString::number(id.toULongLong(), 16); };
    QVERIFY2(stacking.indexOf(hex(s.window)) > stacking.indexOf(hex(coverId)),
             qPrintable(stacking));
    cover.kill();
    cover.waitForFinished();
}

void TestTray::exitFromMenuWhileHidden() {
    Session s;
    // What the program received of the clicks, for a failure's message.
    s.run.SetEnvironment(u"QT_LOGGING_RULES"_qs, u"qt.qpa.input.events=true"_qs);
    QVERIFY2(s.Start(), qPrintable(s.run.ErrorOutput()));
    s.Minimize();
    QVERIFY(QTest::qWaitFor([&] { return s.Hidden(); }, 10000));

    s.ClickIcon(3);
    const QString pointer = s.desktop.X(u"xdotool"_qs, {u"getmouselocation"_qs});
    // The menu opens as a small pop-up window of the program.
    QString menu;
    auto menuShown = [&] {
        menu = s.desktop.ShownMenu(u"corvella"_qs, {s.icon, s.window});
        return !menu.isEmpty();
    };
    if (!QTest::qWaitFor(menuShown, 10000)) {
        // Told apart: a click that never reached the program (its input log has no press
        // before the second click's), or a program that does not answer clicks.
        s.ClickIcon(3);
        const bool second = QTest::qWaitFor(menuShown, 5000);
        QFAIL(
            qPrintable(u"no menu after a right click with the pointer at %1 over the icon %2; "
                       u"a second click %3; the program %4 and wrote:\n%5"_qs.arg(
                           pointer, QDebug::toString(s.desktop.Geometry(s.icon)),
                           second ? u"opened it"_qs : u"did not either"_qs,
                           s.run.Process().state() == QProcess::Running ? u"runs"_qs : u"ended"_qs,
                           s.run.ErrorOutput())));
    }
    s.desktop.X(u"xdotool"_qs,
                {u"mousemove"_qs, u"--window"_qs, menu, u"15"_qs, u"10"_qs, u"click"_qs, u"1"_qs});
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
    QVERIFY(s.desktop.TrayIconWindow(u"corvella"_qs).isEmpty());
}

void TestTray::closeEndsProgram() {
    Session s;
    s.run.SetEnvironment(u"QT_LOGGING_RULES"_qs, u"corvella.forms.debug=true"_qs);
    QVERIFY2(s.Start(), qPrintable(s.run.ErrorOutput()));
    QVERIFY(s.desktop.Activate(s.window));
    s.desktop.X(u"xdotool"_qs, {u"key"_qs, u"alt+F4"_qs});
    // Told apart when it fails: the key that did not close the window, or the program that
    // did not end.
    QVERIFY2(s.run.WaitForErrorOutput(u"main form closed"_qs),
             qPrintable(u"no close reached the program; active window "_qs +
                        s.desktop.ActiveWindow() + u", the program's "_qs + s.window));
    QCOMPARE(s.run.WaitForExit(), 0);
}

void TestTray::trayHostRestartBringsIconBack() {
    Session s;
    QVERIFY2(s.Start(), qPrintable(s.run.ErrorOutput()));
    s.desktop.StopTrayHost();
    QVERIFY(
        QTest::qWaitFor([&] { return s.desktop.TrayIconWindow(u"corvella"_qs).isEmpty(); }, 5000));
    s.desktop.StartTrayHost();
    QVERIFY(QTest::qWaitFor(
        [&] { return !(s.icon = s.desktop.TrayIconWindow(u"corvella"_qs)).isEmpty(); }, 10000));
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
    run.WriteSettings({{u"title"_qs, u"Iconic"_qs}});
    run.SetEnvironment(u"CORVELLA_SHOW"_qs, u"minimized"_qs);
    run.Start();
    QString window;
    QVERIFY(QTest::qWaitFor(
        [&] {
            window = desktop.SearchName(u"^Iconic$"_qs).value(0);
            return !window.isEmpty() && desktop.ClientList().contains(window);
        },
        30000));
    QTRY_VERIFY_WITH_TIMEOUT(
        desktop.Property(window, u"_NET_WM_STATE"_qs).contains(u"_NET_WM_STATE_HIDDEN"_qs), 5000);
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

    s.desktop.X(u"xdotool"_qs,
                {u"mousemove"_qs, u"--window"_qs, s.icon, u"10"_qs, u"10"_qs, u"mousedown"_qs,
                 u"1"_qs, u"mousemove"_qs, u"600"_qs, u"300"_qs, u"mouseup"_qs, u"1"_qs});
    s.ClickIcon(2);
    QTest::qWait(1500); // nothing comes: it stays hidden
    QVERIFY(s.Hidden());

    s.ClickIcon(1);
    QVERIFY(QTest::qWaitFor([&] { return s.Shown(); }, 10000));
}

QTEST_GUILESS_MAIN(TestTray)
#include "tst_tray.moc"
