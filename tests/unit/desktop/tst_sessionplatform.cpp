// Which window system the program asks Qt for, from the session's environment.
#include "platform/desktop/SessionPlatform.h"

#include <QTest>

class TestSessionPlatform : public QObject {
    Q_OBJECT
  private slots:
    void choice_data();
    void choice();
};

void TestSessionPlatform::choice_data() {
    QTest::addColumn<QString>("qpa");
    QTest::addColumn<QString>("waylandDisplay");
    QTest::addColumn<QString>("sessionType");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("X11 session") << ""
                                 << ""
                                 << "x11"
                                 << ":0"
                                 << "";
    QTest::newRow("Wayland with XWayland") << ""
                                           << "wayland-0"
                                           << "wayland"
                                           << ":0"
                                           << "xcb;wayland";
    QTest::newRow("Wayland socket only, XWayland") << ""
                                                   << "wayland-0"
                                                   << ""
                                                   << ":1"
                                                   << "xcb;wayland";
    QTest::newRow("session type only, XWayland") << ""
                                                 << ""
                                                 << "Wayland"
                                                 << ":1"
                                                 << "xcb;wayland";
    QTest::newRow("Wayland without XWayland") << ""
                                              << "wayland-0"
                                              << "wayland"
                                              << ""
                                              << "";
    QTest::newRow("the user's choice wins") << "wayland"
                                            << "wayland-0"
                                            << "wayland"
                                            << ":0"
                                            << "";
    QTest::newRow("the user's xcb") << "xcb"
                                    << ""
                                    << ""
                                    << ":0"
                                    << "";
    QTest::newRow("nothing at all") << ""
                                    << ""
                                    << ""
                                    << ""
                                    << "";
}

void TestSessionPlatform::choice() {
    QFETCH(QString, qpa);
    QFETCH(QString, waylandDisplay);
    QFETCH(QString, sessionType);
    QFETCH(QString, display);
    QFETCH(QString, chosen);
    QCOMPARE(SessionPlatform::For(qpa, waylandDisplay, sessionType, display), chosen);
}

QTEST_APPLESS_MAIN(TestSessionPlatform)
#include "tst_sessionplatform.moc"
