// The organisation's word on what a site may ask for, in the real program: its policy files
// (in an /etc of the test's own) allow or block a permission for the deployment's own sites
// without a question, hold over an answer the user gave before, and cannot be changed from the
// deployment's dat.ini.
#include "platform/literals/StringLiterals.h"
#include "support/BrowserSession.h"
#include "support/NotificationService.h"
#include "support/PolicyFolder.h"
#include "support/SessionBus.h"

#include <QDBusConnection>
#include <QTest>

namespace {

// A page whose control asks for `what` (notifications, the screen or the camera) and reports
// the outcome at /asked?<outcome>.
QByteArray Asking(const QByteArray& what) {
    if (what == "notifications")
        return PageWith("<button onclick=\"Notification.requestPermission().then(p => {"
                        "fetch('/asked?' + p); if (p == 'granted') new Notification('Mail');"
                        "})\">ask</button>");
    const QByteArray call =
        what == "screen" ? "getDisplayMedia({video: true})" : "getUserMedia({video: true})";
    return PageWith("<button onclick=\"navigator.mediaDevices." + call +
                    ".then(() => fetch('/asked?granted'), e => fetch('/asked?' + e.name))\">"
                    "ask</button>");
}

// This desktop has no camera: the engine's own stand-in gives the page one, a switch the
// program keeps only while the organisation manages nothing. The engine refuses a camera it
// does not have before it asks, so the managed cases ask for the screen.
const QString FakeCamera = u"--use-fake-device-for-media-stream"_s;

} // namespace

class TestPermissions : public QObject {
    Q_OBJECT
  private slots:
    void organisationsWord_data();
    void organisationsWord();
    void managedBlockHoldsOverAnEarlierAllow_data();
    void managedBlockHoldsOverAnEarlierAllow();
};

void TestPermissions::organisationsWord_data() {
    QTest::addColumn<QString>("level");     // of the policy file: managed or recommended
    QTest::addColumn<QByteArray>("policy"); // its lines
    QTest::addColumn<QString>("datIni");    // a line of the deployment's dat.ini, key=value
    QTest::addColumn<QByteArray>("what");   // what the page asks for
    QTest::addColumn<QString>("answer");    // the user's keys in the box; none: no box
    QTest::addColumn<QString>("outcome");   // what the page gets
    QTest::newRow("managed notifications=allow: no question")
        << u"managed"_s << QByteArray("notifications=allow\n") << QString()
        << QByteArray("notifications") << QString() << u"granted"_s;
    QTest::newRow("managed screen=block: no question")
        << u"managed"_s << QByteArray("screen=block\n") << QString() << QByteArray("screen")
        << QString() << u"NotAllowedError"_s;
    QTest::newRow("other sites may not ask: the deployment's own site still asks")
        << u"managed"_s << QByteArray("othersites=block\n") << QString() << QByteArray("screen")
        << u"alt+a"_s << u"granted"_s;
    // The deployment's dat.ini has no say: the keys are the organisation's alone.
    QTest::newRow("recommended ask, dat.ini's allow left out: asked")
        << u"recommended"_s << QByteArray("camera=ask\n") << u"camera=allow"_s
        << QByteArray("camera") << u"alt+d"_s << u"NotAllowedError"_s;
    QTest::newRow("recommended block, dat.ini's allow left out: refused")
        << u"recommended"_s << QByteArray("notifications=block\n") << u"notifications=allow"_s
        << QByteArray("notifications") << QString() << u"denied"_s;
}

void TestPermissions::organisationsWord() {
    QFETCH(QString, level);
    QFETCH(QByteArray, policy);
    QFETCH(QString, datIni);
    QFETCH(QByteArray, what);
    QFETCH(QString, answer);
    QFETCH(QString, outcome);
    SessionBus bus;
    QVERIFY(bus.Ready());
    QDBusConnection connection = bus.Connect(u"notifications"_s);
    QVERIFY(connection.isConnected());
    NotificationService service(connection);
    BrowserSession s;
    s.run.SetEnvironment(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.Address());
    if (what == "camera")
        s.run.SetEnvironment(u"QTWEBENGINE_CHROMIUM_FLAGS"_s, FakeCamera);
    PolicyFolder etc;
    QVERIFY(etc.Write(level, policy));
    s.run.LayOverEtc(etc.Path());
    if (!datIni.isEmpty())
        s.run.AddSetting(datIni.section(u'=', 0, 0), datIni.section(u'=', 1));
    s.server.SetPage(u"/asked"_s, "");
    QVERIFY2(s.Start(Asking(what)), qPrintable(s.run.ErrorOutput()));
    QVERIFY(s.ClickControl());
    if (!answer.isEmpty())
        QVERIFY2(s.Answer(u"^Permission$"_s, {answer}), qPrintable(s.run.ErrorOutput()));
    QVERIFY2(QTest::qWaitFor([&] { return s.server.Requested(u"/asked?"_s); }, 20000),
             qPrintable(s.run.ErrorOutput()));
    QVERIFY2(s.server.Requested(u"/asked?"_s + outcome),
             qPrintable(s.server.Requests().join(u' ')));
    // Asked only where the user answered.
    QCOMPARE(s.run.ErrorOutput().count(u"[Permission]"_s), answer.isEmpty() ? 0 : 1);
    if (what == "notifications")
        QVERIFY(QTest::qWaitFor([&] { return service.shown.size() == (outcome == u"granted"); },
                                10000));
}

void TestPermissions::managedBlockHoldsOverAnEarlierAllow_data() {
    QTest::addColumn<QByteArray>("what"); // what the page asks for
    QTest::addColumn<QString>("refused"); // what the page gets when it is refused
    QTest::newRow("screen") << QByteArray("screen") << u"NotAllowedError"_s;
    // An engine of Qt 6.8 keeps this answer in the profile and gives it to the page in the
    // next run without asking anyone (it keeps none for the screen).
    QTest::newRow("notifications, kept by the engine")
        << QByteArray("notifications") << u"denied"_s;
}

// A user allowed the site a permission; the organisation then blocks it: the next run refuses
// it without a question.
void TestPermissions::managedBlockHoldsOverAnEarlierAllow() {
    QFETCH(QByteArray, what);
    QFETCH(QString, refused);
    SessionBus bus;
    QVERIFY(bus.Ready());
    QDBusConnection connection = bus.Connect(u"notifications"_s);
    QVERIFY(connection.isConnected());
    NotificationService service(connection);
    BrowserSession s;
    s.run.SetEnvironment(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.Address());
    s.server.SetPage(u"/asked"_s, "");
    QVERIFY(s.Start(Asking(what)));
    QVERIFY(s.ClickControl());
    QVERIFY(s.Answer(u"^Permission$"_s, {u"alt+a"_s}));
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/asked?granted"_s); }, 20000));
    // The page's notification is on show before the run ends.
    QVERIFY(
        QTest::qWaitFor([&] { return service.shown.size() == (what == "notifications"); }, 10000));
    s.run.Process().terminate();
    QVERIFY(s.run.Process().waitForFinished(20000));

    PolicyFolder etc;
    QVERIFY(etc.Write(u"managed"_s, what + "=block\n"));
    s.run.LayOverEtc(etc.Path());
    const int asked = s.server.Requests().count(u"/asked?granted"_s);
    const qsizetype shown = service.shown.size();
    QVERIFY2(s.Start(Asking(what)), qPrintable(s.run.ErrorOutput()));
    QVERIFY(s.ClickControl());
    QVERIFY2(QTest::qWaitFor([&] { return s.server.Requested(u"/asked?"_s + refused); }, 20000),
             qPrintable(s.server.Requests().join(u' ')));
    QCOMPARE(s.server.Requests().count(u"/asked?granted"_s), asked);
    QCOMPARE(service.shown.size(), shown);
    QVERIFY(s.Windows(u"^Permission$"_s).isEmpty());
}

QTEST_MAIN(TestPermissions)
#include "tst_permissions.moc"
