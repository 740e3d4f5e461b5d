// A webmail asleep in the tray for an hour, in the real program on a page of the test's own
// from a local server: a deployment that shows the site's count on the tray (counter=1) and
// whose site the organisation lets notify (managed notifications=allow) keeps its count and
// notifies while it sleeps, within the moments it is woken for, and keeps its renderer and its
// document all along, past its release time.
// The hour is simulated: the sleep key 0.05 (three seconds) makes the period of the moments
// three seconds where a sleep of a minute or more makes it a minute, so one period stands for
// one minute, and the page polls its server once a period as a webmail polls once a minute.
// The test's clock is the program's: the moments it woke the page for (a line each on standard
// error), sixty of them an hour (three minutes of the test).
#include "platform/literals/StringLiterals.h"
#include "support/BrowserSession.h"
#include "support/NotificationService.h"
#include "support/PolicyFolder.h"
#include "support/SessionBus.h"
#include "support/StatusNotifierWatcher.h"

#include <QDBusConnection>
#include <QTest>
#include <utility>

namespace {

// Each "minute" (three seconds) the page asks /mail how many messages are new, writes them in
// its title ("(N) Inbox", "Inbox" for none) and notifies of each new one ("N new"), as a
// webmail does; each answer it reports as /polled?N.
const QByteArray Webmail = PageWith(
    "Inbox", "<script>let seen = 0; const poll = () => fetch('/mail')"
             ".then(r => r.text()).then(t => { const n = Number(t);"
             "document.title = (n > 0 ? '(' + n + ') ' : '') + 'Inbox';"
             "if (n > seen && Notification.permission == 'granted')"
             "  new Notification('New mail', {body: n + ' new'});"
             "seen = n; fetch('/polled?' + n); });"
             "Notification.requestPermission().then(poll); setInterval(poll, 3000);</script>");

const QString Woken = u"the sleeping page wakes for a moment"_s;

} // namespace

class TestWebmail : public QObject {
    Q_OBJECT
  public slots:
    void launcherUpdate(const QString&, const QVariantMap& properties) {
        counts_ << (properties.value(u"count-visible"_s).toBool()
                        ? properties.value(u"count"_s).toInt()
                        : 0);
    }

  private slots:
    void anHourAsleep();

  private:
    QList<int> counts_;
};

// The server's mail through the hour, each change at its minute; the tray's count follows it
// and each new message is notified, within the next moment awake after the change.
void TestWebmail::anHourAsleep() {
    SessionBus bus;
    QDBusConnection connection = bus.Connect(u"dock"_s);
    StatusNotifierWatcher watcher{connection};
    NotificationService notifications(connection);
    QVERIFY(bus.Ready() && watcher.Serve());
    QVERIFY(connection.connect(QString(), QString(), u"com.canonical.Unity.LauncherEntry"_s,
                               u"Update"_s, this, SLOT(launcherUpdate(QString, QVariantMap))));
    PolicyFolder policies;
    QVERIFY(policies.Write(u"managed"_s, "notifications=allow\n"));
    BrowserSession s;
    s.run.LayOverEtc(policies.Path());
    s.run.SetEnvironment(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.Address());
    // The moments it is woken for are said for debugging: the test's clock.
    s.run.SetEnvironment(u"QT_LOGGING_RULES"_s,
                         u"qt.webenginecontext.info=false;corvella.browser.debug=true"_s);
    s.run.AddSetting(u"counter"_s, u"1"_s);
    s.run.AddSetting(u"sleep"_s, u"0.05"_s);
    // Six seconds: a page that neither counts nor may notify would give its renderer back
    // after two minutes of the hour.
    s.run.AddSetting(u"release"_s, u"0.1"_s);
    s.server.SetPage(u"/mail"_s, "0");
    s.server.SetPage(u"/polled"_s, "");
    QVERIFY(s.Start(Webmail));
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/polled?0"_s); }, 20000));
    QVERIFY(QTest::qWaitFor([&] { return !watcher.itemService.isEmpty(); }, 20000));
    const QByteArray plain =
        StatusNotifierWatcher::IconBytes(watcher.ItemProperty(u"IconPixmap"_s));
    QVERIFY(!plain.isEmpty());
    QVERIFY(s.desktop.HideToTray(s.window));
    QVERIFY2(s.run.WaitForErrorOutput(u"the hidden page sleeps"_s),
             qPrintable(s.run.ErrorOutput()));
    auto minute = [&] { return int(s.run.ErrorOutput().count(Woken)); };
    // The minute of the hour and the new messages on the server from then: two come, one
    // more, all read elsewhere, two, then three more.
    const QList<std::pair<int, int>> mail{{4, 2}, {15, 3}, {28, 0}, {40, 2}, {52, 5}};
    QStringList told;
    int last = 0;
    for (const auto& [at, count] : mail) {
        QVERIFY2(QTest::qWaitFor([&] { return minute() >= at; }, 60000),
                 qPrintable(s.run.ErrorOutput().right(2000)));
        const int before = minute();
        const qsizetype heard = counts_.size();
        s.server.SetPage(u"/mail"_s, QByteArray::number(count));
        if (count > std::exchange(last, count))
            told << u"%1 new"_s.arg(count);
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         return counts_.size() > heard && counts_.constLast() == count &&
                                (StatusNotifierWatcher::IconBytes(watcher.ItemProperty(
                                     u"IconPixmap"_s)) == plain) == (count == 0);
                     },
                     20000),
                 qPrintable(u"%1 at minute %2: heard %3"_s.arg(count).arg(at).arg(
                     QVariant::fromValue(counts_).toStringList().join(u' '))));
        QVERIFY(QTest::qWaitFor([&] { return notifications.shown.size() == told.size(); }, 5000));
        // In the next moment it was woken for, at the latest.
        QVERIFY2(minute() - before <= 1, qPrintable(u"%1 moments"_s.arg(minute() - before)));
    }
    QVERIFY2(QTest::qWaitFor([&] { return minute() >= 60; }, 60000),
             qPrintable(s.run.ErrorOutput().right(2000)));
    QStringList bodies;
    for (const NotificationService::Shown& shown : std::as_const(notifications.shown))
        bodies << shown.body;
    // Each new message once: the document went on all hour, it was never loaded again.
    QCOMPARE(bodies, told);
    QCOMPARE(s.server.Requests().count(u"/main"_s), 1);
    QVERIFY2(!s.run.ErrorOutput().contains(u"gives its renderer back"_s),
             qPrintable(s.run.ErrorOutput()));
    // Asleep between its moments: frozen again after each.
    QVERIFY2(s.run.ErrorOutput().count(u"the page sleeps again"_s) >= minute() - 1,
             qPrintable(s.run.ErrorOutput().right(2000)));
    QCOMPARE(watcher.ActivateItem(), QString());
    QVERIFY(QTest::qWaitFor([&] { return s.desktop.IsViewable(s.window); }, 10000));
}

QTEST_MAIN(TestWebmail)
#include "tst_webmail.moc"
