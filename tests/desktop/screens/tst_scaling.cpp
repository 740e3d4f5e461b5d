// The main window on scaled screens: 150 % and 200 % from the desktop's Xft.dpi, and
// QT_SCALE_FACTOR. Sizes in dat.ini are logical pixels, frame included; the window manager's
// frame is reported in device pixels.
#include "platform/literals/StringLiterals.h"
#include "support/PageServer.h"
#include "support/ProgramRun.h"

#include <QTemporaryFile>
#include <QTest>

class TestScaling : public QObject {
    Q_OBJECT
  private slots:
    void scaledWindow_data();
    void scaledWindow();
};

void TestScaling::scaledWindow_data() {
    QTest::addColumn<int>("dpi");        // Xft.dpi, 0 for none
    QTest::addColumn<QString>("factor"); // QT_SCALE_FACTOR, empty for none
    QTest::addColumn<bool>("skin");
    QTest::addColumn<qreal>("scale");
    QTest::newRow("Xft.dpi 144") << 144 << QString() << false << 1.5;
    QTest::newRow("Xft.dpi 192") << 192 << QString() << false << 2.0;
    QTest::newRow("QT_SCALE_FACTOR=2") << 0 << u"2"_s << false << 2.0;
    QTest::newRow("skin, Xft.dpi 144") << 144 << QString() << true << 1.5;
    QTest::newRow("skin, QT_SCALE_FACTOR=2") << 0 << u"2"_s << true << 2.0;
}

// Outer size = configured × scale in device pixels (within a pixel), centred in the work
// area, and the page sees the browser's logical size and the scale as its pixel ratio.
void TestScaling::scaledWindow() {
    QFETCH(int, dpi);
    QFETCH(QString, factor);
    QFETCH(bool, skin);
    QFETCH(qreal, scale);
    Desktop desktop;
    QVERIFY(desktop.Ready());
    if (dpi > 0) {
        QTemporaryFile resources;
        QVERIFY(resources.open());
        resources.write("Xft.dpi: " + QByteArray::number(dpi) + "\n");
        resources.close();
        desktop.X(u"xrdb"_s, {u"-merge"_s, resources.fileName()});
        QVERIFY(desktop.X(u"xrdb"_s, {u"-query"_s}).contains(QString::number(dpi)));
    }
    PageServer server;
    server.SetPage(u"/main"_s, "<!doctype html><body style='margin:0;background:#3c8d2f'>"
                               "<script>onload = () => fetch('/size?' + innerWidth + 'x' + "
                               "innerHeight + '@' + devicePixelRatio)</script>");
    server.SetPage(u"/size"_s, "");
    ProgramRun run(desktop);
    if (!factor.isEmpty())
        run.SetEnvironment(u"QT_SCALE_FACTOR"_s, factor);
    if (skin)
        run.InstallSkin();
    const QString window = run.StartOn(server.Url(u"/main"_s), u"Scaled"_s, QSize(500, 400));
    QVERIFY2(!window.isEmpty(), qPrintable(run.ErrorOutput()));
    const QString size = u"/size?512x380@%1"_s.arg(scale);
    QVERIFY2(QTest::qWaitFor([&] { return server.Requested(size); }, 30000),
             qPrintable(server.Requests().join(u' ')));
    // Its outer size once the window manager's frame is around it.
    QRect outer;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     outer = desktop.FrameGeometry(window);
                     return qAbs(outer.width() - 500 * scale) <= 1 &&
                            qAbs(outer.height() - 400 * scale) <= 1;
                 },
                 5000),
             qPrintable(u"%1x%2"_s.arg(outer.width()).arg(outer.height())));
    const QStringList area =
        desktop.Property(u"-root"_s, u"_NET_WORKAREA"_s).split(u", "_s).mid(0, 4);
    QCOMPARE(area.size(), 4);
    const QRect work(area[0].toInt(), area[1].toInt(), area[2].toInt(), area[3].toInt());
    QVERIFY2(qAbs(outer.center().x() - work.center().x()) <= 2 &&
                 qAbs(outer.center().y() - work.center().y()) <= 2,
             qPrintable(u"window %1,%2 in %3,%4 %5x%6"_s.arg(outer.x())
                            .arg(outer.y())
                            .arg(work.x())
                            .arg(work.y())
                            .arg(work.width())
                            .arg(work.height())));
    if (qEnvironmentVariableIsSet("CORVELLA_TEST_SHOTS"))
        desktop.Screenshot().copy(outer).save(qEnvironmentVariable("CORVELLA_TEST_SHOTS") + u"/"_s +
                                              QString::fromLatin1(QTest::currentDataTag()) +
                                              u".png"_s);
}

QTEST_GUILESS_MAIN(TestScaling)
#include "tst_scaling.moc"
