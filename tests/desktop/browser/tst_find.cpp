// Find in the page, in the real program on the test desktop: the bar counts the matches in the
// user's language and goes through them, Esc gives the page the keyboard back, and a page that
// takes Ctrl+F keeps it.
#include "platform/literals/StringLiterals.h"
#include "support/BrowserReading.h"
#include "support/BrowserSession.h"
#include "support/PageReader.h"

#include <QTest>

class TestFind : public QObject {
    Q_OBJECT
  private slots:
    void find_data();
    void find();
};

void TestFind::find_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("script"); // the page's own
    // "key:<keys>", "type:<text>", "saw:<line on standard error>", "got:<request>"
    QTest::addColumn<QStringList>("steps");
    const QByteArray none;
    QTest::newRow("matches counted")
        << u"en_US"_s << none
        << QStringList{u"key:ctrl+f"_s,       u"saw:find bar opened"_s, u"type:apple"_s,
                       u"saw:find: 1 of 5"_s, u"key:Return"_s,          u"saw:find: 2 of 5"_s,
                       u"key:F3"_s,           u"saw:find: 3 of 5"_s,    u"key:shift+Return"_s,
                       u"saw:find: 2 of 5"_s, u"key:shift+F3"_s,        u"saw:find: 1 of 5"_s};
    QTest::newRow("no match") << u"en_US"_s << none
                              << QStringList{u"key:F3"_s, u"saw:find bar opened"_s, u"type:pear"_s,
                                             u"saw:find: No match"_s};
    QTest::newRow("in Chinese") << u"zh_CN"_s << none
                                << QStringList{u"key:ctrl+f"_s, u"type:apple"_s,
                                               u"saw:find: 第 1 项，共 5 项"_s, u"type:x"_s,
                                               u"saw:find: 无匹配项"_s};
    QTest::newRow("Esc gives the page the keyboard")
        << u"en_US"_s << none
        << QStringList{u"key:ctrl+f"_s, u"type:apple"_s,          u"saw:find: 1 of 5"_s,
                       u"key:Escape"_s, u"saw:find bar closed"_s, u"type:q"_s,
                       u"got:/key?q"_s};
    QTest::newRow("a page that takes Ctrl+F")
        << u"en_US"_s
        << QByteArray("addEventListener('keydown', e => { if (e.ctrlKey && e.key == 'f') "
                      "e.preventDefault() })")
        << QStringList{u"key:ctrl+f"_s, u"got:/key?f"_s, u"type:z"_s, u"got:/key?z"_s};
}

// Find in the page: the bar counts the matches in the user's language, goes through them,
// closes with Esc; the window keeps its size; a page that takes Ctrl+F keeps it.
void TestFind::find() {
    QFETCH(QString, language);
    QFETCH(QByteArray, script);
    QFETCH(QStringList, steps);
    BrowserSession s;
    s.server.SetPage(u"/key"_s, "");
    PageReader reader;
    ReadInLanguage(s, language, reader);
    QVERIFY(s.Start("<!doctype html><html><head><title>Find</title><script>"
                    "addEventListener('keydown', e => fetch('/key?' + e.key));" +
                    script +
                    "</script></head><body>apple pie, apple tart, apple juice, apple cake "
                    "and an apple</body></html>"));
    const QRect before = s.desktop.FrameGeometry(s.window);
    QVERIFY(FocusPage(s, reader));
    qsizetype seen = 0; // what was said before is not looked at again
    for (const QString& step : steps) {
        const QString what = step.section(u':', 1);
        if (step.startsWith(u"key:"))
            s.desktop.X(u"xdotool"_s, {u"key"_s, what});
        else if (step.startsWith(u"type:"))
            s.desktop.X(u"xdotool"_s, {u"type"_s, what});
        else if (step.startsWith(u"saw:")) {
            QVERIFY2(QTest::qWaitFor([&] { return s.run.ErrorOutput().indexOf(what, seen) >= 0; },
                                     10000),
                     qPrintable(step + s.run.ErrorOutput().mid(seen)));
            seen = s.run.ErrorOutput().indexOf(what, seen) + what.size();
        } else
            QVERIFY2(QTest::qWaitFor([&] { return s.server.Requested(what); }, 10000),
                     qPrintable(step + s.server.Requests().join(u' ')));
    }
    if (!script.isEmpty())
        QVERIFY(!s.run.ErrorOutput().contains(u"find bar opened"_s));
    QCOMPARE(s.desktop.FrameGeometry(s.window), before);
}

QTEST_MAIN(TestFind)
#include "tst_find.moc"
