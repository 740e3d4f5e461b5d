// The browser's window-free decisions: when a crashed page is loaded again, and zoom steps.
#include "platform/components/BrowserKeys.h"
#include "platform/components/RendererRecovery.h"

#include <QTest>

// Feeds tables of crash times and zoom factors to the two rules and compares the answers with what
// each row expects. A _data slot fills the rows that the slot of the same name fetches by column
// name, so the names and types in both must agree. Crash recovery is checked as a whole sequence,
// because an answer depends on the endings before it.
class TestBrowserLogic : public QObject {
    Q_OBJECT
  private slots:
    void recovery_data();
    void recovery();
    void zoomStep_data();
    void zoomStep();
};

void TestBrowserLogic::recovery_data() {
    QTest::addColumn<QList<qint64>>("endings"); // ms; -1 is "the user tries again"
    QTest::addColumn<QString>("actions");       // R reload, G give up, per ending
    QTest::newRow("one crash") << QList<qint64>{1000} << u"R"_qs;
    QTest::newRow("four in a row") << QList<qint64>{0, 5000, 10000, 15000} << u"RRRG"_qs;
    QTest::newRow("given up stays given up") << QList<qint64>{0, 1, 2, 3, 4} << u"RRRGG"_qs;
    QTest::newRow("spaced out, never given up")
        << QList<qint64>{0, 31000, 62000, 93000, 124000} << u"RRRRR"_qs;
    QTest::newRow("a pause starts the count afresh")
        << QList<qint64>{0, 1000, 2000, 40000, 41000, 42000} << u"RRRRRR"_qs;
    // Nine entries give eight letters: -1 calls Reset() and adds none. The fourth ending gives up,
    // and after the reset three more reloads are allowed.
    QTest::newRow("trying again starts afresh")
        << QList<qint64>{0, 1, 2, 3, -1, 4, 5, 6, 7} << u"RRRGRRRG"_qs;
}

void TestBrowserLogic::recovery() {
    QFETCH(QList<qint64>, endings);
    QFETCH(QString, actions);
    RendererRecovery recovery;
    QString got;
    for (qint64 at : endings) {
        if (at < 0) {
            recovery.Reset();
            continue;
        }
        got += recovery.Ended(at) == RendererRecovery::Action::Reload ? u'R' : u'G';
    }
    QCOMPARE(got, actions);
}

void TestBrowserLogic::zoomStep_data() {
    QTest::addColumn<qreal>("from");
    QTest::addColumn<bool>("in");
    QTest::addColumn<qreal>("to");
    QTest::newRow("in from 100 %") << 1.0 << true << 1.1;
    QTest::newRow("out from 100 %") << 1.0 << false << 0.9;
    // A factor between levels goes to the neighbouring level, not by a fixed amount: 1.17 goes up
    // to 1.25 and down to 1.1.
    QTest::newRow("in from between levels") << 1.17 << true << 1.25;
    QTest::newRow("out from between levels") << 1.17 << false << 1.1;
    QTest::newRow("in at the largest") << 5.0 << true << 5.0;
    QTest::newRow("out at the smallest") << 0.25 << false << 0.25;
}

void TestBrowserLogic::zoomStep() {
    QFETCH(qreal, from);
    QFETCH(bool, in);
    QFETCH(qreal, to);
    QCOMPARE(BrowserKeys::ZoomStep(from, in), to);
}

QTEST_APPLESS_MAIN(TestBrowserLogic)
#include "tst_browserlogic.moc"
