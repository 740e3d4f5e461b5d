// A hidden page's sleep over time, as the program's part applies the rules: when it freezes,
// wakes and is discarded, under memory pressure and without; the "sleep" key; and when the
// kernel's figures say memory is short.
#include "platform/browser/logic/MemoryPressure.h"
#include "platform/browser/logic/SleepRules.h"

#include "platform/literals/StringLiterals.h"
#include "settings/SleepSetting.h"

#include <QTest>
#include <algorithm>

using namespace SleepRules;

namespace {

// Times are milliseconds since the page was hidden, except the two fields in minutes. Each From/To
// pair is a half-open window: 4000 to 9000 holds at 4000 and no longer at 9000. The default -1
// means the thing does not happen. Rows fill the fields by position or by designators, so both
// kinds of row depend on the order of declaration.
struct Life {
    double minutes = 0;
    bool wakes = false;
    qint64 busyUntil = 0;                // the engine keeps the page active until then
    qint64 shortFrom = -1, shortTo = -1; // memory is short then
    qint64 soundFrom = -1, soundTo = -1; // the page plays sound then
    double release = 0;                  // minutes asleep before the renderer goes
    qint64 typedFrom = -1, typedTo = -1; // it holds text a load would lose then
    qint64 heldFrom = -1, heldTo = -1;   // a download or box holds it awake then
};

// The page hidden at 0, looked at as the program looks (at each NextLook, at least 100 ms
// apart) until `until`: each step taken from `from` on, as "F@3" (frozen at 3 s), "W" woken,
// "D" discarded.
QString Simulate(const Life& life, qint64 from, qint64 until) {
    const Timing timing = For(life.minutes, life.release);
    Page page;
    page.hiddenFor = 0;
    page.wakes = life.wakes;
    // Hiding counts as the first change, hence changedAt 0. In the other two, -1 means that their
    // clock is not running.
    qint64 changedAt = 0, shortSince = -1, asleepAt = -1;
    QStringList steps;
    // The clock moves only at the end of the body, by what NextLook answers, so an event in the
    // life is noticed at the next look and not when it starts. A download from 6 s on therefore
    // gives "W@8" in its row.
    for (qint64 now = 0; now <= until;) {
        page.hiddenFor = now;
        page.sinceChange = now - changedAt;
        page.engineAllows = now >= life.busyUntil;
        page.held = now >= life.heldFrom && now < life.heldTo;
        // -1 stands for no sound since the page was hidden, 0 for sound playing now, otherwise the
        // silence since it ended. With sound from 1000 to 12000 the value is 30000 at 42 s, where
        // that row expects the freeze. A start below 0 also gives -1, so sound from before the
        // hiding does not count.
        page.sinceSound = life.soundFrom < 0 || now < life.soundFrom ? -1
                          : now < life.soundTo                       ? 0
                                                                     : now - life.soundTo;
        page.typed = life.typedFrom >= 0 && now >= life.typedFrom && now < life.typedTo;
        page.asleepFor = asleepAt < 0 ? -1 : now - asleepAt;
        page.pressureFor = -1;
        // Pressure is read only in the frozen state. The first short reading starts the clock,
        // later ones keep it, and one reading that is not short sets it back to -1. While the page
        // is awake shortSince stays as it was, so the short wakes of a waking page do not restart
        // the wait.
        if (page.state == State::Frozen) {
            const bool isShort = life.shortFrom >= 0 && now >= life.shortFrom && now < life.shortTo;
            shortSince = !isShort ? -1 : shortSince < 0 ? now : shortSince;
            page.pressureFor = shortSince < 0 ? -1 : now - shortSince;
        }
        const Step step = Decide(timing, page);
        // Step::None would also come out as "D" here, but the letter is used only once a step was
        // taken.
        const char* letter = step == Step::Freeze ? "F" : step == Step::Wake ? "W" : "D";
        if (step != Step::None) {
            page.state = step == Step::Freeze ? State::Frozen
                         : step == Step::Wake ? State::Active
                                              : State::Discarded;
            page.woken = step == Step::Wake;
            // A wake ends the sleep, so the release time counts anew from the next freeze. Frozen
            // at 3 s, woken at 8 s and frozen at 10 s with a release of 6 s, the page goes at 16 s
            // and not at 9 s.
            if (step == Step::Wake)
                asleepAt = -1;
            else if (step == Step::Freeze && asleepAt < 0)
                asleepAt = now;
            if (step != Step::Discard)
                changedAt = now;
            // Earlier steps still change the state and are only left out of the list, so a row can
            // start late in a life without spelling out a day of wakes.
            if (now >= from)
                steps << u"%1@%2"_s.arg(QLatin1StringView(letter)).arg(now / 1000.0);
        }
        // The step may have moved changedAt or asleepAt. Both ages are worked out again so that
        // NextLook judges the new state by its own times and not by those of the state just left.
        page.sinceChange = now - changedAt;
        page.asleepFor = asleepAt < 0 ? -1 : now - asleepAt;
        const qint64 next = NextLook(timing, page);
        // A negative answer means there is nothing more to wait for, which ends the run before
        // `until`.
        if (next < 0)
            break;
        // Without the lower bound an answer of 0 would keep the loop at the same moment for good.
        now += std::max<qint64>(next, 100);
    }
    return steps.join(u' ');
}

} // namespace

class TestSleepRules : public QObject {
    Q_OBJECT
  private slots:
    void sleep_data();
    void sleep();
    void pressureGrace_data();
    void pressureGrace();
    void sleepSetting_data();
    void sleepSetting();
    void memoryShort_data();
    void memoryShort();
};

void TestSleepRules::sleep_data() {
    QTest::addColumn<Life>("life");
    QTest::addColumn<qint64>("from"); // ms
    QTest::addColumn<qint64>("until");
    QTest::addColumn<QString>("steps");
    const qint64 minute = 60 * 1000, day = 24 * 60 * minute;
    QTest::newRow("asleep after the sleep time, and stays")
        << Life{0.05} << 0LL << 60000LL << u"F@3"_s;
    QTest::newRow("never") << Life{0} << 0LL << 2 * day << QString();
    QTest::newRow("the engine keeps it awake (audio) for a while")
        << Life{0.05, false, 8000} << 0LL << 60000LL << u"F@8"_s;
    QTest::newRow("sound: awake until it has been silent a while")
        << Life{0.05, false, 0, -1, -1, 1000, 12000} << 0LL << 60000LL << u"F@42"_s;
    QTest::newRow("asleep the release time: the renderer goes")
        << Life{.minutes = 10, .release = 30} << 0LL << day << u"F@600 D@2400"_s;
    QTest::newRow("release 0: kept asleep for days")
        << Life{.minutes = 10} << 0LL << 3 * day << u"F@600"_s;
    QTest::newRow("typed text a load would lose keeps the renderer")
        << Life{.minutes = 0.05, .release = 0.1, .typedFrom = 0, .typedTo = day} << 0LL << 60000LL
        << u"F@3"_s;
    // The release time is over at 9 s, but the text holds the renderer until 20 s. The look that
    // finds it gone comes at 23 s.
    QTest::newRow("the text sent (gone) while asleep: the renderer goes")
        << Life{.minutes = 0.05, .release = 0.1, .typedFrom = 0, .typedTo = 20000} << 0LL << 60000LL
        << u"F@3 D@23"_s;
    QTest::newRow("sound after it was hidden keeps the renderer")
        << Life{.minutes = 0.05, .soundFrom = 0, .soundTo = 2000, .release = 0.1} << 0LL
        << 5 * minute << u"F@32"_s;
    QTest::newRow("sound before it was hidden does not")
        << Life{.minutes = 0.05, .soundFrom = -5000, .soundTo = -1000, .release = 0.1} << 0LL
        << minute << u"F@3 D@9"_s;
    QTest::newRow("held awake a while (a download): asleep again, the release time again")
        << Life{.minutes = 0.05, .release = 0.1, .heldFrom = 6000, .heldTo = 10000} << 0LL << minute
        << u"F@3 W@8 F@10 D@16"_s;
    QTest::newRow("woken once a period for a moment")
        << Life{0.05, true} << 0LL << 12000LL << u"F@3 W@5 F@6 W@8 F@9 W@11 F@12"_s;
    // The page sleeps 50 s and is awake 10 s in each minute. In the row before, with a sleep time
    // of 3 s, it is 2 s asleep and 1 s awake.
    QTest::newRow("woken each minute for ten seconds")
        << Life{10, true} << 0LL << 12 * minute + 30000 << u"F@600 W@650 F@660 W@710 F@720"_s;
    // No single sleep lasts longer than 50 s, so the 30 minutes of release are not reached even
    // after a day.
    QTest::newRow("a waking page is kept through the release time")
        << Life{.minutes = 10, .wakes = true, .release = 30} << day - minute << day + 2 * minute
        << u"F@86340 W@86390 F@86400 W@86450 F@86460 W@86510 F@86520"_s;
    QTest::newRow("memory short: discarded after the wait")
        << Life{0.05, false, 0, 4000, day} << 0LL << 60000LL << u"F@3 D@13"_s;
    QTest::newRow("memory short for a moment only")
        << Life{0.05, false, 0, 7000, 9000} << 0LL << 60000LL << u"F@3"_s;
    // Memory is short from 4 s on and is seen so by the look at 5 s at the latest. The wakes at 5
    // s and 8 s do not clear that, and the page is discarded at 11 s instead of being woken a
    // third time.
    QTest::newRow("memory short: a waking page too, once frozen")
        << Life{0.05, true, 0, 4000, day} << 0LL << 60000LL << u"F@3 W@5 F@6 W@8 F@9 D@11"_s;
    QTest::newRow("memory short: typed text goes too") << Life{.minutes = 0.05,
                                                               .shortFrom = 4000,
                                                               .shortTo = day,
                                                               .release = 30,
                                                               .typedFrom = 0,
                                                               .typedTo = day}
                                                       << 0LL << 60000LL << u"F@3 D@13"_s;
}

void TestSleepRules::sleep() {
    QFETCH(Life, life);
    QFETCH(qint64, from);
    QFETCH(qint64, until);
    QFETCH(QString, steps);
    QCOMPARE(Simulate(life, from, until), steps);
}

// The wait shrinks in proportion to the time hidden: 10 s times the sleep time over the time
// hidden. A sleep time of 0.05 minutes is 3000 ms, so after 30000 ms hidden the wait is 10000 *
// 3000 / 30000 = 1000 ms. A page hidden for 0 ms gets the full 10 s.
void TestSleepRules::pressureGrace_data() {
    QTest::addColumn<double>("minutes");
    QTest::addColumn<qint64>("hiddenFor");
    QTest::addColumn<qint64>("grace");
    QTest::newRow("just asleep waits longest") << 10.0 << 600000LL << 10000LL;
    QTest::newRow("twice as long, half the wait") << 10.0 << 1200000LL << 5000LL;
    QTest::newRow("asleep a hundred times as long") << 10.0 << 60000000LL << 100LL;
    QTest::newRow("not yet hidden") << 10.0 << 0LL << 10000LL;
    QTest::newRow("short sleep, long hidden") << 0.05 << 30000LL << 1000LL;
}

// Each deployment reads the pressure by itself: the one that slept longest goes first.
void TestSleepRules::pressureGrace() {
    QFETCH(double, minutes);
    QFETCH(qint64, hiddenFor);
    QFETCH(qint64, grace);
    QCOMPARE(PressureGrace(For(minutes), hiddenFor), grace);
}

void TestSleepRules::sleepSetting_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("minutes"); // -1: refused
    QTest::newRow("empty: no number (the key's row holds the default)") << QString() << -1.0;
    QTest::newRow("never") << u"0"_s << 0.0;
    QTest::newRow("whole minutes, spaces") << u" 30 "_s << 30.0;
    QTest::newRow("seconds as a fraction") << u"0.05"_s << 0.05;
    // 7 * 24 * 60 = 10080 minutes is the longest time taken; the next row is one minute over it.
    QTest::newRow("a week") << u"10080"_s << 10080.0;
    QTest::newRow("over a week") << u"10081"_s << -1.0;
    QTest::newRow("negative") << u"-1"_s << -1.0;
    QTest::newRow("an exponent") << u"1e3"_s << -1.0;
    QTest::newRow("infinity") << u"inf"_s << -1.0;
    QTest::newRow("a word") << u"never"_s << -1.0;
    QTest::newRow("with a unit") << u"10m"_s << -1.0;
}

// A refusal is an empty optional, turned into -1 to fit the column; no accepted row is negative.
// The reason must be filled exactly when the text is refused, and 0 counts as accepted.
void TestSleepRules::sleepSetting() {
    QFETCH(QString, text);
    QFETCH(double, minutes);
    QString why;
    QCOMPARE(SleepSetting::Parse(text, &why).value_or(-1.0), minutes);
    QCOMPARE(why.isEmpty(), minutes >= 0);
}

void TestSleepRules::memoryShort_data() {
    QTest::addColumn<QByteArray>("pressure");
    QTest::addColumn<QByteArray>("meminfo");
    QTest::addColumn<bool>("isShort");
    const QByteArray quiet = "some avg10=0.00 avg60=0.00 avg300=0.00 total=0\n"
                             "full avg10=0.00 avg60=0.00 avg300=0.00 total=0\n";
    // Only the "some" average over 10 seconds varies. The other figures stay low, so the result
    // hangs on that one.
    auto stalled = [](const char* share) {
        return QByteArray("some avg10=") + share + " avg60=1.00 avg300=0.50 total=123456\n" +
               "full avg10=0.00 avg60=0.00 avg300=0.00 total=1000\n";
    };
    // MemFree stays at 1000 kB even in the rows with plenty available, so a rule that went by free
    // instead of available memory would fail them.
    auto meminfo = [](int totalKb, int availableKb) {
        return QByteArray("MemTotal:       %1 kB\nMemFree:         1000 kB\nMemAvailable:   %2 kB\n"
                          "Buffers:          10 kB\n")
            .replace("%1", QByteArray::number(totalKb))
            .replace("%2", QByteArray::number(availableKb));
    };
    const QByteArray plenty = meminfo(8000000, 4000000);
    QTest::newRow("quiet, plenty") << quiet << plenty << false;
    QTest::newRow("stalled 10 %") << stalled("10.00") << plenty << true;
    QTest::newRow("stalled just under") << stalled("9.99") << plenty << false;
    QTest::newRow("full stalls alone do not count")
        << QByteArray("some avg10=2.00 avg60=0 avg300=0 total=1\nfull avg10=50.00 avg60=0 "
                      "avg300=0 total=1\n")
        << plenty << false;
    // 320000 of 8000000 kB is 4 % and 480000 is 6 %, so the limit is tested from both sides
    // without being pinned to an exact figure.
    QTest::newRow("4 % available") << quiet << meminfo(8000000, 320000) << true;
    QTest::newRow("6 % available") << quiet << meminfo(8000000, 480000) << false;
    QTest::newRow("no pressure file: available decides")
        << QByteArray() << meminfo(8000000, 100000) << true;
    QTest::newRow("no MemAvailable (old kernel): pressure decides")
        << stalled("25.5") << QByteArray("MemTotal: 8000000 kB\nMemFree: 10 kB\n") << true;
    // Figures that cannot be read must not count as short, or pages would be discarded for no
    // reason.
    QTest::newRow("nothing readable") << QByteArray() << QByteArray() << false;
    QTest::newRow("garbage") << QByteArray("some avg10=lots\n") << QByteArray("MemTotal: x\n")
                             << false;
    QTest::newRow("a share over 100 is no reading") << stalled("250") << plenty << false;
}

void TestSleepRules::memoryShort() {
    QFETCH(QByteArray, pressure);
    QFETCH(QByteArray, meminfo);
    QFETCH(bool, isShort);
    QCOMPARE(MemoryPressure::Short(pressure, meminfo), isShort);
}

QTEST_APPLESS_MAIN(TestSleepRules)
#include "tst_sleeprules.moc"
