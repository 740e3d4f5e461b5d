// What a screen reader reads of the real program on the test desktop, through AT-SPI.
#include "platform/literals/StringLiterals.h"
#include "support/BrowserReading.h"
#include "support/BrowserSession.h"
#include "support/PageReader.h"
#include "support/ScreenReader.h"

#include <QTest>
#include <algorithm>

class TestScreenReader : public QObject {
    Q_OBJECT
  private slots:
    void screenReader();
};

// A screen reader finds the window by its caption, the status bar's four panels with their
// texts, the progress bar with its value, the find bar in the user's language and the page's
// own text.
void TestScreenReader::screenReader() {
    BrowserSession s;
    ScreenReader screenReader(s.desktop.Display());
    QVERIFY(screenReader.Ready(s.run));
    PageReader reader;
    ReadInLanguage(s, u"zh_CN"_s, reader);
    s.run.InstallSkin();
    QVERIFY(s.Start("<!doctype html><title>Page</title><h1>欢迎使用</h1><p>text</p>", u"读屏"_s));
    QList<AccessibleTree::Node> nodes;
    auto find = [&](const QString& role, const QString& name) {
        return std::find_if(nodes.cbegin(), nodes.cend(), [&](const AccessibleTree::Node& n) {
            return n.role == role && n.name.contains(name);
        });
    };
    QString dump;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     nodes = screenReader.tree.Read(u"corvella"_s);
                     dump.clear();
                     for (const AccessibleTree::Node& n : nodes)
                         dump += QString(n.depth * 2, u' ') + n.role + u": "_s + n.name + u'\n';
                     return find(u"heading"_s, u"欢迎使用"_s) != nodes.cend();
                 },
                 20000),
             qPrintable(dump));
    QVERIFY2(find(u"frame"_s, u"读屏"_s) != nodes.cend(), qPrintable(dump));
    // The skin's caption buttons by their names, in the user's language; no window of the
    // program's inner workings.
    QVERIFY2(find(u"push button"_s, u"最小化"_s) != nodes.cend(), qPrintable(dump));
    QVERIFY2(find(u"push button"_s, u"关闭"_s) != nodes.cend(), qPrintable(dump));
    QVERIFY2(find(u"frame"_s, u"Offscreen"_s) == nodes.cend(), qPrintable(dump));
    const auto bar = find(u"status bar"_s, QString());
    QVERIFY2(bar != nodes.cend(), qPrintable(dump));
    QStringList panels;
    for (auto it = bar + 1; it != nodes.cend() && it->depth > bar->depth; ++it)
        panels << it->name;
    QCOMPARE(panels,
             (QStringList{u"Brennholt"_s, u"QQ:80431562"_s, QString(), u"软件开发：Quillmark"_s}));
    const auto progress = find(u"progress bar"_s, u"进度"_s);
    QVERIFY2(progress != nodes.cend(), qPrintable(dump));
    QCOMPARE(progress->value, 100.0);
    // The find bar, once opened.
    QVERIFY(FocusPage(s, reader));
    s.desktop.X(u"xdotool"_s, {u"key"_s, u"ctrl+f"_s});
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     nodes = screenReader.tree.Read(u"corvella"_s);
                     return find(u"text"_s, u"要查找的文字"_s) != nodes.cend();
                 },
                 10000),
             qPrintable(dump));
}

QTEST_MAIN(TestScreenReader)
#include "tst_screenreader.moc"
