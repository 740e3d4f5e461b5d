// The main window on two monitors side by side (one X screen split into two monitors, the
// left one primary, the tray host's panel only on the right one).
#include "platform/literals/StringLiterals.h"
#include "support/ProgramRun.h"

#include <QTest>

namespace {

struct TwoMonitors {
    Desktop desktop{[] {
        Desktop::Options options;
        options.screen = u"2560x1024"_s;
        // The panel at the top right: on the right monitor only.
        options.trayArguments = {u"--edge"_s,        u"top"_s,   u"--align"_s,           u"right"_s,
                                 u"--SetDockType"_s, u"true"_s,  u"--SetPartialStrut"_s, u"true"_s,
                                 u"--widthtype"_s,   u"pixel"_s, u"--width"_s,           u"120"_s,
                                 u"--heighttype"_s,  u"pixel"_s, u"--height"_s,          u"40"_s};
        return options;
    }()};
    ProgramRun run{desktop};
    QString window;

    bool Ready() {
        if (!desktop.Ready())
            return false;
        // The left one takes the screen's output, and with it the primary role.
        desktop.X(u"xrandr"_s,
                  {u"--setmonitor"_s, u"left"_s, u"1280/338x1024/270+0+0"_s, u"screen"_s});
        desktop.X(u"xrandr"_s,
                  {u"--setmonitor"_s, u"right"_s, u"1280/338x1024/270+1280+0"_s, u"none"_s});
        desktop.X(u"xrandr"_s, {u"--output"_s, u"screen"_s, u"--primary"_s});
        return desktop.X(u"xrandr"_s, {u"--listmonitors"_s}).contains(u"Monitors: 2"_s);
    }
    bool Start(int width, int height) {
        run.WriteSettings({{u"title"_s, u"Two"_s},
                           {u"width"_s, QString::number(width)},
                           {u"height"_s, QString::number(height)}});
        run.Start();
        window = run.WaitForWindow(u"^Two$"_s);
        return !window.isEmpty();
    }
    // The window's frame once the window manager has finished moving it: the frame no
    // longer moves (nothing more comes) for 300 ms.
    QRect SettledFrame() const {
        QRect last = desktop.FrameGeometry(window);
        for (int i = 0; i < 20; ++i) {
            QTest::qWait(300);
            const QRect now = desktop.FrameGeometry(window);
            if (now == last)
                break;
            last = now;
        }
        return last;
    }
};

} // namespace

class TestMonitors : public QObject {
    Q_OBJECT
  private slots:
    void centredOnPrimary();
    void widerThanWorkAreaClampsToLeftEdge();
    void restoredOnTheMonitorItWasOn_data();
    void restoredOnTheMonitorItWasOn();
};

void TestMonitors::centredOnPrimary() {
    TwoMonitors m;
    QVERIFY2(m.Ready(), qPrintable(m.desktop.X(u"xrandr"_s, {u"--listmonitors"_s})));
    QVERIFY(m.Start(600, 400));
    QTRY_COMPARE_WITH_TIMEOUT(m.desktop.FrameGeometry(m.window).center(), QPoint(639, 511), 5000);
}

void TestMonitors::widerThanWorkAreaClampsToLeftEdge() {
    TwoMonitors m;
    QVERIFY(m.Ready());
    QVERIFY(m.Start(1600, 400));
    // Its width once the program has fitted it to the window manager's frame.
    QTRY_COMPARE_WITH_TIMEOUT(m.desktop.FrameGeometry(m.window).width(), 1600, 5000);
    QCOMPARE(m.desktop.FrameGeometry(m.window).left(), 0);
}

void TestMonitors::restoredOnTheMonitorItWasOn_data() {
    QTest::addColumn<bool>("secondStart"); // brought back by another start, not a tray click
    QTest::newRow("tray click") << false;
    QTest::newRow("second start, with the focus") << true;
}

void TestMonitors::restoredOnTheMonitorItWasOn() {
    QFETCH(bool, secondStart);
    TwoMonitors m;
    QVERIFY(m.Ready());
    QVERIFY(m.Start(600, 400));
    // Placed by the program (centred on the primary monitor) before the user moves it.
    QTRY_COMPARE_WITH_TIMEOUT(m.desktop.FrameGeometry(m.window).center(), QPoint(639, 511), 5000);
    m.desktop.X(u"xdotool"_s, {u"windowmove"_s, m.window, u"1700"_s, u"300"_s});
    QVERIFY(
        QTest::qWaitFor([&] { return m.desktop.FrameGeometry(m.window).left() >= 1280; }, 5000));
    const QRect before = m.SettledFrame();
    QVERIFY(m.desktop.HideToTray(m.window));
    if (secondStart) {
        std::unique_ptr<QProcess> again = m.run.StartAnother();
        QVERIFY(QTest::qWaitFor([&] { return again->state() == QProcess::NotRunning; }, 20000));
        QCOMPARE(again->exitCode(), 0);
        QVERIFY(QTest::qWaitFor([&] { return m.desktop.IsViewable(m.window); }, 10000));
        QTRY_COMPARE_WITH_TIMEOUT(m.desktop.ActiveWindow(), m.window, 5000);
    } else {
        QVERIFY(m.desktop.RestoreFromTray(m.window));
    }
    // Back where it was, once the window manager has put it there.
    QTRY_COMPARE_WITH_TIMEOUT(m.desktop.FrameGeometry(m.window), before, 5000);
}

QTEST_GUILESS_MAIN(TestMonitors)
#include "tst_monitors.moc"
