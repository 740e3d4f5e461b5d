// The page's menu in the real program on the test desktop: what an app's user needs, in the
// user's language, the first item doing what it says; and the spelling suggestions it offers
// in a field.
#include "platform/literals/StringLiterals.h"
#include "support/BrowserReading.h"
#include "support/BrowserSession.h"
#include "support/PageReader.h"

#include <QTest>

namespace {

// Right-clicks the page's element and returns the items of the menu that opened, as the
// program reports them; the menu stays open.
QString OpenMenu(BrowserSession& s, qsizetype* seen) {
    s.desktop.X(u"xdotool"_s,
                {u"mousemove"_s, u"--window"_s, s.window, u"30"_s, u"60"_s, u"click"_s, u"3"_s});
    const QString mark = u"page menu: "_s;
    if (!QTest::qWaitFor([&] { return s.run.ErrorOutput().indexOf(mark, *seen) >= 0; }, 10000))
        return {};
    const QString output = s.run.ErrorOutput();
    const qsizetype at = output.indexOf(mark, *seen) + mark.size();
    *seen = output.indexOf(u'\n', at);
    return output.mid(at, *seen - at);
}

} // namespace

class TestPageMenu : public QObject {
    Q_OBJECT
  private slots:
    void pageMenu_data();
    void pageMenu();
    void spelling_data();
    void spelling();
};

void TestPageMenu::pageMenu_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<bool>("developer"); // CORVELLA_DEVELOPER_MENU=1
    QTest::addColumn<QString>("items");
    const QByteArray link = "<a href='/linked'>a link</a>";
    QTest::newRow("link, Chinese")
        << u"zh_CN"_s << link << false
        << u"在浏览器中打开链接 | 复制链接地址 | 后退 | 前进 | 重新加载 | 打印..."_s;
    QTest::newRow("image")
        << u"en_US"_s
        << QByteArray("<img src='data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAf"
                      "FcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg=='>")
        << false << u"Save image... | Copy image | Back | Forward | Reload | Print..."_s;
    QTest::newRow("field, Chinese")
        << u"zh_CN"_s << QByteArray("<textarea></textarea>") << false
        << u"剪切 | 复制 | 粘贴 | 全选 | 后退 | 前进 | 重新加载 | 打印..."_s;
    // Only web addresses go to the desktop's browser, from the menu as from a window request.
    QTest::newRow("a link of another scheme")
        << u"en_US"_s << QByteArray("<a href='file:///etc/passwd'>a link</a>") << false
        << u"Copy link address | Back | Forward | Reload | Print..."_s;
    QTest::newRow("developer items asked for")
        << u"en_US"_s << link << true
        << u"Open link in browser | Copy link address | Back | Forward | Reload | Print... | "
           "View page source | Inspect"_s;
}

// The page's menu holds what an app's user needs, in the user's language, and no developer
// items unless asked for; its first item does what it says.
void TestPageMenu::pageMenu() {
    QFETCH(QString, language);
    QFETCH(QByteArray, element);
    QFETCH(bool, developer);
    QFETCH(QString, items);
    BrowserSession s;
    PageReader reader;
    ReadInLanguage(s, language, reader);
    if (developer)
        s.run.SetEnvironment(u"CORVELLA_DEVELOPER_MENU"_s, u"1"_s);
    QVERIFY(s.Start(PageWith(element)));
    QVERIFY(FocusPage(s, reader));
    qsizetype seen = 0;
    QCOMPARE(OpenMenu(s, &seen), items);
    // The first item, from the keyboard.
    s.desktop.X(u"xdotool"_s, {u"key"_s, u"Down"_s, u"Return"_s});
    if (element.startsWith("<a href='/")) {
        QVERIFY(QTest::qWaitFor([&] { return s.Opened().contains(u"/linked"_s); }, 10000));
        QVERIFY(!s.server.Requested(u"/linked"_s));
    }
    QVERIFY(s.Running());
}

void TestPageMenu::spelling_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("suggestion"); // for "helo", before the field's items
    QTest::addColumn<QString>("cut");        // the first of them
    QTest::newRow("English") << u"en_US"_s << u"hello"_s << u"Cut"_s;
    QTest::newRow("Chinese, no dictionary") << u"zh_CN"_s << QString() << u"剪切"_s;
}

// A misspelt word in a field gets suggestions where there is a dictionary for the user's
// language; without one, the field and its menu work as before, and nothing is said.
void TestPageMenu::spelling() {
    QFETCH(QString, language);
    QFETCH(QString, suggestion);
    QFETCH(QString, cut);
    BrowserSession s;
    PageReader reader;
    ReadInLanguage(s, language, reader);
    QVERIFY(s.Start(PageWith("<textarea spellcheck=true></textarea>")));
    if (language == u"en_US")
        QVERIFY(s.run.WaitForErrorOutput(u"spelling: en-US"_s));
    QVERIFY(FocusPage(s, reader));
    s.desktop.X(u"xdotool"_s,
                {u"mousemove"_s, u"--window"_s, s.window, u"200"_s, u"150"_s, u"click"_s, u"1"_s});
    QVERIFY(QTest::qWaitFor(
        [&] {
            return reader.Evaluate(u"document.activeElement.tagName"_s, u"/main"_s) ==
                   QVariant(u"TEXTAREA"_s);
        },
        10000));
    s.desktop.X(u"xdotool"_s, {u"type"_s, u"helo wrold "_s});
    QVERIFY(QTest::qWaitFor(
        [&] {
            return reader.Evaluate(u"document.querySelector('textarea').value"_s, u"/main"_s) ==
                   QVariant(u"helo wrold "_s);
        },
        10000));
    // The engine checks what was typed a moment later.
    qsizetype seen = 0;
    QString items;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     items = OpenMenu(s, &seen);
                     s.desktop.X(u"xdotool"_s, {u"key"_s, u"Escape"_s});
                     const QStringList list = items.split(u" | "_s);
                     return suggestion.isEmpty() ? list.first() == cut
                                                 : list.indexOf(suggestion) >= 0 &&
                                                       list.indexOf(suggestion) < list.indexOf(cut);
                 },
                 15000),
             qPrintable(items));
    QCOMPARE(s.run.ErrorOutput().contains(u"spelling: "_s), language == u"en_US");
    QVERIFY2(!s.run.ErrorOutput().contains(u"dictionar"_s, Qt::CaseInsensitive),
             qPrintable(s.run.ErrorOutput()));
}

QTEST_MAIN(TestPageMenu)
#include "tst_pagemenu.moc"
