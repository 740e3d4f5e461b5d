// A window's outer and client sizes as frames come and go: a dimension set as an outer size
// keeps it, the others keep their client size, and a window is never smaller than 1 x 1.
#include "platform/forms/FormGeometry.h"

#include <QTest>

class TestFormGeometry : public QObject {
    Q_OBJECT
  private slots:
    void sizes_data();
    void sizes();
    void unchangedFrameIsNoChange();
};

void TestFormGeometry::sizes_data() {
    QTest::addColumn<QSize>("outer");  // set as outer size when valid
    QTest::addColumn<QSize>("client"); // else set as client size
    QTest::addColumn<QMargins>("skin");
    QTest::addColumn<QMarginsF>("system");
    QTest::addColumn<QSize>("expectedOuter");
    QTest::addColumn<QSize>("expectedClient");
    QTest::addColumn<QSize>("expectedWindow");
    const QMarginsF openbox(1, 20, 1, 1);
    QTest::newRow("outer size, window manager's frame")
        << QSize(838, 580) << QSize() << QMargins() << openbox << QSize(838, 580) << QSize(836, 559)
        << QSize(836, 559);
    QTest::newRow("outer size, skin's frame drawn by the window")
        << QSize(838, 580) << QSize() << QMargins(4, 30, 4, 4) << QMarginsF() << QSize(838, 580)
        << QSize(830, 546) << QSize(838, 580);
    // 1, 20, 1, 1 device pixels at a scale of 1.5.
    QTest::newRow("outer size, a scaled frame's fractions")
        << QSize(500, 400) << QSize() << QMargins() << QMarginsF(0.67, 13.33, 0.67, 0.67)
        << QSize(500, 400) << QSize(499, 386) << QSize(499, 386);
    QTest::newRow("client size grows the outer size")
        << QSize() << QSize(832, 554) << QMargins() << openbox << QSize(834, 575) << QSize(832, 554)
        << QSize(832, 554);
    QTest::newRow("outer size smaller than the frame: one pixel left")
        << QSize(0, 10) << QSize() << QMargins() << openbox << QSize(0, 10) << QSize(1, 1)
        << QSize(1, 1);
}

void TestFormGeometry::sizes() {
    QFETCH(QSize, outer);
    QFETCH(QSize, client);
    QFETCH(QMargins, skin);
    QFETCH(QMarginsF, system);
    FormGeometry geometry;
    if (outer.isValid()) {
        geometry.SetOuterWidth(outer.width());
        geometry.SetOuterHeight(outer.height());
    } else {
        geometry.SetClientSize(client);
    }
    // Frames arrive after the sizes, as they do from a skin and a window manager.
    geometry.SetSkinFrame(skin);
    geometry.SetSystemFrame(system);
    QTEST(geometry.Outer(), "expectedOuter");
    QTEST(geometry.Client(), "expectedClient");
    QTEST(geometry.Window(), "expectedWindow");
    // The frame going again (the window withdrawn) gives the first sizes back.
    geometry.SetSystemFrame(QMarginsF());
    geometry.SetSystemFrame(system);
    QTEST(geometry.Outer(), "expectedOuter");
    QTEST(geometry.Client(), "expectedClient");
}

void TestFormGeometry::unchangedFrameIsNoChange() {
    FormGeometry geometry;
    geometry.SetClientSize(QSize(100, 100));
    QVERIFY(geometry.SetSystemFrame(QMarginsF(1, 20, 1, 1)));
    QVERIFY(!geometry.SetSystemFrame(QMarginsF(1, 20, 1, 1)));
    QCOMPARE(geometry.SystemFrame(), QMargins(1, 20, 1, 1));
}

QTEST_APPLESS_MAIN(TestFormGeometry)
#include "tst_formgeometry.moc"
