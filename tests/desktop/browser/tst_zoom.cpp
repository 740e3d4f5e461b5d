// Zoom in the real program on the test desktop: the user's zoom of a site is kept for its next
// run, from the first frame of its pages, and Ctrl with the wheel over a frame zooms the page
// only for a frame of its own.
#include "platform/literals/StringLiterals.h"
#include "support/BrowserReading.h"
#include "support/BrowserSession.h"
#include "support/PageReader.h"

#include <QTest>
#include <cmath>
#include <utility>

namespace {

// A page that notes its zoom at its second frame. The engine hands a new document's renderer
// the view's zoom as the document commits, which on a busy machine now and then reaches it just
// after its first frame was begun; the engine's interface has no way to set it sooner.
const QByteArray ZoomPage = "<!doctype html><html><head><title>Zoom</title><script>"
                            "requestAnimationFrame(() => requestAnimationFrame("
                            "  () => window.earlyZoom = devicePixelRatio))"
                            "</script></head>"
                            "<body style='margin:0;height:2000px'>text</body></html>";

// The zoom a page of `address` has, and had at its second frame; 0 while there is no such page.
std::pair<double, double> ZoomOf(const PageReader& reader, const QString& address) {
    const QVariant now = reader.Evaluate(u"devicePixelRatio"_s, address, 3000);
    const QVariant first = reader.Evaluate(u"window.earlyZoom"_s, address, 3000);
    if (!now.isValid() || !first.isValid())
        return {0, 0};
    return {now.toDouble(), first.toDouble()};
}

bool Near(double a, double b) {
    return std::abs(a - b) < 0.01;
}

// The page of `address` is at `zoom` and was from its start; says what it was when not.
bool Zoomed(const PageReader& reader, const QString& address, double zoom) {
    const auto [now, first] = ZoomOf(reader, address);
    if (Near(now, zoom) && Near(first, zoom))
        return true;
    qWarning("%s: %g, at its second frame %g; expected %g", qPrintable(address), now, first, zoom);
    return false;
}

} // namespace

class TestZoom : public QObject {
    Q_OBJECT
  private slots:
    void zoom_data();
    void zoom();
    void zoomOverFrames_data();
    void zoomOverFrames();
};

void TestZoom::zoom_data() {
    QTest::addColumn<QString>("start");      // the deployment's "zoom"
    QTest::addColumn<QStringList>("steps");  // "key:<keys>" or "wheel:<up|down>", in run 1
    QTest::addColumn<double>("chosen");      // the zoom after them
    QTest::addColumn<double>("otherHost");   // of another host, in run 2
    QTest::addColumn<double>("otherFolder"); // of the same host in another deployment
    QTest::newRow("Ctrl+plus twice")
        << QString() << QStringList{u"key:ctrl+plus"_s, u"key:ctrl+equal"_s} << 1.25 << 1.0 << 1.0;
    QTest::newRow("Ctrl+minus") << QString() << QStringList{u"key:ctrl+minus"_s} << 0.9 << 1.0
                                << 1.0;
    QTest::newRow("Ctrl+wheel") << QString() << QStringList{u"wheel:up"_s} << 1.1 << 1.0 << 1.0;
    QTest::newRow("starting zoom") << u"150"_s << QStringList() << 1.5 << 1.5 << 1.0;
    QTest::newRow("the user's choice over it")
        << u"150%"_s << QStringList{u"wheel:down"_s} << 1.25 << 1.5 << 1.0;
    QTest::newRow("Ctrl+0 goes back to it")
        << u"150"_s << QStringList{u"key:ctrl+plus"_s, u"key:ctrl+0"_s} << 1.5 << 1.5 << 1.0;
}

// The user zooms a page of the site; the next run shows the site's pages at that zoom from
// their first frame, and nothing else.
void TestZoom::zoom() {
    QFETCH(QString, start);
    QFETCH(QStringList, steps);
    QFETCH(double, chosen);
    QFETCH(double, otherHost);
    QFETCH(double, otherFolder);
    BrowserSession s;
    for (const QString& path : {u"/main"_s, u"/second"_s})
        s.server.SetPage(path, ZoomPage);
    PageReader reader;
    s.run.SetEnvironment(reader.Environment().first, reader.Environment().second);
    s.run.SetArguments(SitesOnThisMachine({u"*.example.com"_s}));
    if (!start.isEmpty())
        s.run.AddSetting(u"zoom"_s, start);
    const QString main = s.server.Url(u"/main"_s, u"app.example.com"_s);
    s.window = s.run.StartOn(main, u"Zoom"_s, QSize(700, 500));
    QVERIFY(!s.window.isEmpty());
    const double begin = start.isEmpty() ? 1.0 : start.remove(u'%').toDouble() / 100;
    std::pair<double, double> zoom;
    QVERIFY2(
        QTest::qWaitFor([&] { return Near((zoom = ZoomOf(reader, main)).first, begin); }, 20000),
        qPrintable(QString::number(zoom.first) + s.run.ErrorOutput()));
    QVERIFY2(Near(zoom.second, begin), qPrintable(QString::number(zoom.second)));

    QVERIFY(FocusPage(s, reader));
    for (const QString& step : steps) {
        const double before = ZoomOf(reader, main).first;
        const QString what = step.section(u':', 1);
        if (step.startsWith(u"key:")) {
            s.desktop.X(u"xdotool"_s, {u"key"_s, what});
        } else {
            s.desktop.X(u"xdotool"_s, {u"keydown"_s, u"ctrl"_s});
            s.desktop.X(u"xdotool"_s, {u"click"_s, what == u"up" ? u"4"_s : u"5"_s});
            s.desktop.X(u"xdotool"_s, {u"keyup"_s, u"ctrl"_s});
        }
        QVERIFY2(QTest::qWaitFor([&] { return !Near(ZoomOf(reader, main).first, before); }, 10000),
                 qPrintable(step));
    }
    QVERIFY2(Near(ZoomOf(reader, main).first, chosen),
             qPrintable(QString::number(ZoomOf(reader, main).first) + s.run.ErrorOutput()));

    // The next run: the host's pages at the chosen zoom from the start, another host's not.
    s.run.Process().terminate();
    QCOMPARE(s.run.WaitForExit(), 0);
    s.window = s.run.StartOn(main, u"Zoom"_s, QSize(700, 500));
    QVERIFY(!s.window.isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return ZoomOf(reader, main).first > 0; }, 20000));
    QVERIFY(Zoomed(reader, main, chosen));
    const QString second = s.server.Url(u"/second"_s, u"app.example.com"_s);
    reader.Evaluate(u"location.href = '%1'"_s.arg(second), main);
    QVERIFY(QTest::qWaitFor([&] { return ZoomOf(reader, second).first > 0; }, 20000));
    QVERIFY(Zoomed(reader, second, chosen));
    const QString other = s.server.Url(u"/main"_s, u"other.example.com"_s);
    reader.Evaluate(u"location.href = '%1'"_s.arg(other), second);
    QVERIFY(QTest::qWaitFor([&] { return ZoomOf(reader, other).first > 0; }, 20000));
    // Only once it is there: the engine gives another site's page a renderer of its own, where
    // it begins at 100 %.
    QVERIFY(QTest::qWaitFor([&] { return Near(ZoomOf(reader, other).first, otherHost); }, 10000));
    s.run.Process().terminate();
    QCOMPARE(s.run.WaitForExit(), 0);

    // Another deployment of the same user, on the same host, without a starting zoom.
    ProgramRun another(s.desktop);
    another.ShareSession(s.run);
    another.SetEnvironment(reader.Environment().first, reader.Environment().second);
    another.SetArguments(SitesOnThisMachine({u"*.example.com"_s}));
    QVERIFY(!another.StartOn(main, u"Zoom"_s, QSize(700, 500)).isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return ZoomOf(reader, main).first > 0; }, 20000));
    QVERIFY(Zoomed(reader, main, otherFolder));
}

void TestZoom::zoomOverFrames_data() {
    QTest::addColumn<QString>("frameHost");
    QTest::addColumn<double>("zoom"); // after a turn of Ctrl and the wheel over the frame
    QTest::newRow("a frame of the page's origin") << "app.example.com" << 1.1;
    QTest::newRow("a frame of another site") << "ads.example.net" << 1.0;
}

// Over a frame of its own, the page zooms as over itself; a frame of another site has no way to
// the program's zoom, and the engine's own zoom stays out.
void TestZoom::zoomOverFrames() {
    QFETCH(QString, frameHost);
    QFETCH(double, zoom);
    BrowserSession s;
    PageReader reader;
    s.run.SetEnvironment(reader.Environment().first, reader.Environment().second);
    s.run.SetArguments(SitesOnThisMachine({u"*.example.com"_s, u"*.example.net"_s}));
    s.host = u"app.example.com"_s;
    s.server.SetPage(u"/frame"_s, "<!doctype html><body style='height:2000px'>frame"
                                  "<script>requestAnimationFrame(() => requestAnimationFrame("
                                  "() => fetch('/frame-ready')))</script></body>");
    s.server.SetPage(u"/frame-ready"_s, "ready");
    const QString frame = s.server.Url(u"/frame"_s, frameHost);
    QVERIFY(s.Start("<!doctype html><title>Frames</title><body style='margin:0'><iframe src='" +
                    frame.toUtf8() +
                    "' style='border:0;width:400px;height:250px'></iframe></body>"));
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/frame-ready"_s); }, 20000));
    QVERIFY(FocusPage(s, reader));
    const QString main = s.server.Url(u"/main"_s, s.host);
    QCOMPARE(reader.Evaluate(u"devicePixelRatio"_s, main).toDouble(), 1.0);
    s.desktop.X(u"xdotool"_s, {u"mousemove"_s, u"--window"_s, s.window, u"150"_s, u"150"_s});
    s.desktop.X(u"xdotool"_s, {u"keydown"_s, u"ctrl"_s});
    s.desktop.X(u"xdotool"_s, {u"click"_s, u"4"_s});
    s.desktop.X(u"xdotool"_s, {u"keyup"_s, u"ctrl"_s});
    if (zoom == 1.0)
        QTest::qWait(1500); // nothing comes
    QVERIFY2(
        QTest::qWaitFor(
            [&] { return Near(reader.Evaluate(u"devicePixelRatio"_s, main).toDouble(), zoom); },
            10000),
        qPrintable(reader.Evaluate(u"devicePixelRatio"_s, main).toString()));
    // The page's world does not see the program's.
    QCOMPARE(reader.Evaluate(u"typeof window['\\u2063corvellaTurn']"_s, main),
             QVariant(u"undefined"_s));
}

QTEST_MAIN(TestZoom)
#include "tst_zoom.moc"
