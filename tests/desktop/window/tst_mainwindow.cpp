// The main window against the real program: settings applied to caption, sizes and status
// bar, centring, the embedded browser really showing a page, and the bad-size error path.
#include "platform/literals/StringLiterals.h"
#include "support/PageServer.h"
#include "support/ProgramRun.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QUrlQuery>
#include <QtGlobal>

namespace {

// Reports its viewport size once loaded and painted.
const QByteArray kSizePage = R"(<!DOCTYPE html><html><body style="margin:0;background:#3c8d2f">
<script>onload = () => requestAnimationFrame(() => requestAnimationFrame(() => {
  new Image().src = '/beacon?w=' + innerWidth + '&h=' + innerHeight; }));</script>
</body></html>)";

// The size page's background, and the colour in the middle of a window.
const QColor kPageColour(0x3c, 0x8d, 0x2f);

QColor CentreColour(const Desktop& desktop, const QString& window) {
    return QColor(desktop.Screenshot().pixel(desktop.Geometry(window).center()));
}

QSize BeaconSize(const PageServer& server) {
    for (const QString& r : server.Requests()) {
        if (!r.startsWith(u"/beacon"_s))
            continue;
        const QUrlQuery q(r.section(u'?', 1));
        return QSize(q.queryItemValue(u"w"_s).toInt(), q.queryItemValue(u"h"_s).toInt());
    }
    return QSize();
}

// True when the progress bar no longer covers its spot in the status bar: the pixel in the
// middle of the bar matches empty status-panel background beyond it.
bool ProgressBarHidden(const Desktop& desktop, const QString& window) {
    const QRect client = desktop.Geometry(window);
    const QImage shot = desktop.Screenshot();
    const int y = client.top() + client.height() - 9;
    return shot.pixel(client.left() + 427, y) == shot.pixel(client.left() + 560, y);
}

// A GL driver in the process: Mesa's (a *_dri.so) or a GLX vendor library.
bool GlDriverLoaded(qint64 pid) {
    QFile maps(u"/proc/%1/maps"_s.arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    static const QRegularExpression driver(uR"((_dri\.so|/libGLX_[^/]*\.so[.0-9]*)$)"_s);
    for (const QByteArray& line : maps.readAll().split('\n'))
        if (driver.match(QString::fromUtf8(line).trimmed()).hasMatch())
            return true;
    return false;
}

// The program on a desktop of its own, with a server whose page reports its size.
struct SizePageRun {
    Desktop desktop;
    PageServer server;
    ProgramRun run{desktop};

    SizePageRun() { server.SetPage(u"/"_s, kSizePage); }
    bool Ready() const { return desktop.Ready(); }
};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
  private slots:
    void settingsApplied_data();
    void settingsApplied();
    void centredInsideWorkArea();
    void badHeightReportsAndKeepsDesign();
    void pageLoadEndsWithBarHidden_data();
    void pageLoadEndsWithBarHidden();
    void pageShownWithEitherCompositing_data();
    void pageShownWithEitherCompositing();
};

void TestMainWindow::settingsApplied_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("height");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<QSize>("outer");
    QTest::addColumn<QSize>("browser");
    QTest::newRow("defaults") << QString() << QString() << QString() << "Corvella"
                              << QSize(838, 580) << QSize(850, 560);
    QTest::newRow("chinese caption, smaller") << "我的网站"
                                              << "700"
                                              << "500"
                                              << "我的网站" << QSize(700, 500) << QSize(712, 480);
    QTest::newRow("hex width, leading spaces") << "Site"
                                               << "$3E8"
                                               << "  600"
                                               << "Site" << QSize(1000, 600) << QSize(1012, 580);
}

void TestMainWindow::settingsApplied() {
    QFETCH(QString, title);
    QFETCH(QString, width);
    QFETCH(QString, height);
    QFETCH(QString, shownTitle);
    QFETCH(QSize, outer);
    QFETCH(QSize, browser);
    SizePageRun s;
    QVERIFY(s.Ready());
    QList<std::pair<QString, QString>> values;
    if (!title.isNull())
        values << std::pair(u"title"_s, title);
    if (!width.isNull())
        values << std::pair(u"width"_s, width);
    if (!height.isNull())
        values << std::pair(u"height"_s, height);
    values << std::pair(u"p1"_s, u"公司"_s) << std::pair(u"u"_s, s.server.Url(u"/"_s));
    s.run.WriteSettings(values);
    s.run.Start();

    const QString window =
        s.run.WaitForWindow(u"^"_s + QRegularExpression::escape(shownTitle) + u"$"_s);
    QVERIFY2(!window.isEmpty(), qPrintable(s.run.ErrorOutput()));
    QVERIFY(QTest::qWaitFor([&] { return BeaconSize(s.server).isValid(); }, 30000));
    QCOMPARE(BeaconSize(s.server), browser);
    // The outer size, the window manager's frame included, is the configured one.
    QTRY_COMPARE_WITH_TIMEOUT(s.desktop.FrameGeometry(window).size(), outer, 5000);
    const QRect frame = s.desktop.FrameGeometry(window);
    QCOMPARE(frame.topLeft(), QPoint((1280 - outer.width()) / 2, (1024 - outer.height()) / 2));
    QVERIFY2(!s.run.ErrorOutput().contains(u"corvella: ["_s), qPrintable(s.run.ErrorOutput()));
}

// A panel at the top takes part of the screen: the window centres in what is left.
void TestMainWindow::centredInsideWorkArea() {
    Desktop::Options options;
    options.trayArguments = {u"--edge"_s,        u"top"_s,   u"--align"_s,           u"right"_s,
                             u"--SetDockType"_s, u"true"_s,  u"--SetPartialStrut"_s, u"true"_s,
                             u"--widthtype"_s,   u"pixel"_s, u"--width"_s,           u"120"_s,
                             u"--heighttype"_s,  u"pixel"_s, u"--height"_s,          u"40"_s};
    Desktop desktop(options);
    QVERIFY(desktop.Ready());
    QVERIFY(QTest::qWaitFor(
        [&] {
            return desktop.Property(u"-root"_s, u"_NET_WORKAREA"_s)
                .startsWith(u"0, 40, 1280, 984"_s);
        },
        10000));
    ProgramRun run(desktop);
    run.WriteSettings(
        {{u"title"_s, u"Centred"_s}, {u"width"_s, u"600"_s}, {u"height"_s, u"400"_s}});
    run.Start();
    const QString window = run.WaitForWindow(u"^Centred$"_s);
    QVERIFY2(!window.isEmpty(), qPrintable(run.ErrorOutput()));
    QTRY_COMPARE_WITH_TIMEOUT(desktop.FrameGeometry(window),
                              QRect(340, 40 + (984 - 400) / 2, 600, 400), 5000);
}

void TestMainWindow::badHeightReportsAndKeepsDesign() {
    SizePageRun s;
    QVERIFY(s.Ready());
    s.run.WriteSettings({{u"title"_s, u"配置错误"_s},
                         {u"width"_s, u"700"_s},
                         {u"height"_s, u"abc"_s},
                         {u"p1"_s, u"never shown"_s},
                         {u"u"_s, s.server.Url(u"/"_s)}});
    s.run.Start();

    const QString box = s.run.WaitForWindow(u"^Corvella$"_s);
    QVERIFY2(!box.isEmpty(), qPrintable(s.run.ErrorOutput()));
    QVERIFY(s.run.WaitForErrorOutput(u"[Corvella] ''abc'' is not a valid integer value.\n"_s));
    s.run.Dismiss(box);

    // The caption was applied before the failing step; the size keeps its design value.
    const QString window = s.run.WaitForWindow(u"^配置错误$"_s);
    QVERIFY(!window.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(s.desktop.Geometry(window).size(), QSize(832, 554), 5000);
    QTest::qWait(2000); // nothing comes: no page is opened
    QVERIFY(s.server.Requests().isEmpty());
    QCOMPARE(s.run.Process().state(), QProcess::Running);
}

void TestMainWindow::pageLoadEndsWithBarHidden_data() {
    QTest::addColumn<QString>("address");
    QTest::newRow("page from a local server") << "server";
    QTest::newRow("empty address") << "";
    QTest::newRow("unreachable address") << "http://127.0.0.1:1/";
}

void TestMainWindow::pageLoadEndsWithBarHidden() {
    QFETCH(QString, address);
    SizePageRun s;
    QVERIFY(s.Ready());
    // The engine refuses that port, and the program says the page failed.
    if (address == u"http://127.0.0.1:1/")
        s.run.ExpectWarning(u"^corvella: warning: http://127\\.0\\.0\\.1:1/ failed to load "
                            "\\(net::ERR_UNSAFE_PORT"_s);
    const QString window =
        s.run.StartOn(address == u"server" ? s.server.Url(u"/"_s) : address, u"Load"_s);
    QVERIFY2(!window.isEmpty(), qPrintable(s.run.ErrorOutput()));
    QVERIFY(QTest::qWaitFor([&] { return ProgressBarHidden(s.desktop, window); }, 30000));
    if (address == u"server") {
        QVERIFY(QTest::qWaitFor([&] { return BeaconSize(s.server).isValid(); }, 30000));
        // The page itself is on screen: its background fills the middle of the window.
        QCOMPARE(CentreColour(s.desktop, window), kPageColour);
    }
    QCOMPARE(s.run.Process().state(), QProcess::Running);
    QVERIFY2(!s.run.ErrorOutput().contains(u"corvella: ["_s), qPrintable(s.run.ErrorOutput()));
}

// The test desktop's X server offers no direct rendering, so its only GL is Mesa's CPU
// rasteriser: the program composites the page in software there without loading any GL. With
// Qt's GL integration named by the user, the program asks that GL, finds the CPU rasteriser
// and composites in software all the same; Qt's own QT_QUICK_BACKEND still forces GL. The page
// must show every way.
void TestMainWindow::pageShownWithEitherCompositing_data() {
    QTest::addColumn<QString>("variable");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("engineGl");
    QTest::addColumn<bool>("glLoaded");
    QTest::newRow("display without direct rendering: software, no GL")
        << QString() << QString() << false << false;
    QTest::newRow("the user's GL integration: software, told by the renderer")
        << "QT_XCB_GL_INTEGRATION"
        << "xcb_glx" << false << true;
    QTest::newRow("forced GL") << "QT_QUICK_BACKEND"
                               << "rhi" << true << true;
}

void TestMainWindow::pageShownWithEitherCompositing() {
    QFETCH(QString, variable);
    QFETCH(QString, value);
    QFETCH(bool, engineGl);
    QFETCH(bool, glLoaded);
    SizePageRun s;
    QVERIFY(s.Ready());
    // The engine reports its GL set-up on this logging category.
    s.run.SetEnvironment(u"QT_LOGGING_RULES"_s, u"qt.webenginecontext.debug=true"_s);
    if (!variable.isEmpty())
        s.run.SetEnvironment(variable, value);
    const QString window = s.run.StartOn(s.server.Url(u"/"_s), u"Compositing"_s);
    QVERIFY2(!window.isEmpty(), qPrintable(s.run.ErrorOutput()));
    QVERIFY2(QTest::qWaitFor([&] { return BeaconSize(s.server).isValid(); }, 30000),
             qPrintable(s.run.ErrorOutput()));
    QCOMPARE(BeaconSize(s.server), QSize(850, 560));
    QTRY_COMPARE_WITH_TIMEOUT(CentreColour(s.desktop, window), kPageColour, 5000);
    // The engine's line that names its GL (Qt 6.8 renamed it).
    const QString glLine =
        QT_VERSION >= QT_VERSION_CHECK(6, 8, 0) ? u"Chromium GL Backend:"_s : u"GL Type:"_s;
    QVERIFY2(s.run.WaitForErrorOutput(glLine), qPrintable(s.run.ErrorOutput()));
    QCOMPARE(!s.run.ErrorOutput().contains(glLine + u" disabled"_s), engineGl);
    QCOMPARE(s.run.Process().state(), QProcess::Running);
    QCOMPARE(GlDriverLoaded(s.run.Process().processId()), glLoaded);
    // Without GL the engine's complaints about it are not in the output.
    QVERIFY2(!s.run.ErrorOutput().contains(u"graphics backend"_s), qPrintable(s.run.ErrorOutput()));
    QVERIFY2(!s.run.ErrorOutput().contains(u"OpenGL context"_s), qPrintable(s.run.ErrorOutput()));
    // Nor, in software, those of the engine's probe of the graphics card (Qt 6.8).
    if (!engineGl)
        for (const QString& probe :
             {u"QRhiGles2"_s, u"offscreen surface"_s, u"Vulkan instance"_s, u"GPU vendor"_s})
            QVERIFY2(!s.run.ErrorOutput().contains(probe), qPrintable(s.run.ErrorOutput()));
}

QTEST_GUILESS_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
