/*
 * Checks the choice of an ANSI code page from a locale name and the conversion of text between
 * that code page and Unicode. The locale rows pass the name in, so they do not depend on the
 * machine; one test alone reads the process's environment. The conversion tests name their code
 * page too, and cover both directions, including what becomes of bytes or characters that have no
 * counterpart.
 */
#include "platform/core/AnsiCodePage.h"
#include "platform/literals/StringLiterals.h"

#include <QTest>

class TestCodePage : public QObject {
    Q_OBJECT
  private slots:
    void codePageForLocale_data();
    void codePageForLocale();
    void processCodePageFollowsEnvironment();
    void toDisplay_data();
    void toDisplay();
    void toAnsiNamesFirstUnmappable();
};

void TestCodePage::codePageForLocale_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<uint>("codePage");
    // A locale that names no language falls back to 936. Elsewhere the language decides, with the
    // territory for Chinese and the modifier for Serbian; the encoding after the dot does not, as
    // zh_CN.UTF-8 and zh_SG.GBK both give 936.
    QTest::newRow("empty") << "" << 936u;
    QTest::newRow("C") << "C" << 936u;
    QTest::newRow("C.UTF-8") << "C.UTF-8" << 936u;
    QTest::newRow("POSIX") << "POSIX" << 936u;
    QTest::newRow("PRC") << "zh_CN.UTF-8" << 936u;
    QTest::newRow("Singapore") << "zh_SG.GBK" << 936u;
    QTest::newRow("Taiwan") << "zh_TW.UTF-8" << 950u;
    QTest::newRow("Hong Kong") << "zh_HK" << 950u;
    QTest::newRow("Japanese") << "ja_JP.UTF-8" << 932u;
    QTest::newRow("Korean") << "ko_KR.EUC-KR" << 949u;
    QTest::newRow("Polish") << "pl_PL.UTF-8" << 1250u;
    QTest::newRow("Russian") << "ru_RU.UTF-8" << 1251u;
    QTest::newRow("Serbian Latin") << "sr_RS@latin" << 1250u;
    QTest::newRow("Serbian") << "sr_RS.UTF-8" << 1251u;
    QTest::newRow("English") << "en_US.UTF-8" << 1252u;
    QTest::newRow("German") << "de_DE" << 1252u;
    QTest::newRow("Greek") << "el_GR.UTF-8" << 1253u;
    QTest::newRow("Turkish") << "tr_TR.UTF-8" << 1254u;
    QTest::newRow("Hebrew") << "he_IL.UTF-8" << 1255u;
    QTest::newRow("Arabic") << "ar_EG.UTF-8" << 1256u;
    QTest::newRow("Lithuanian") << "lt_LT.UTF-8" << 1257u;
    QTest::newRow("Vietnamese") << "vi_VN" << 1258u;
    QTest::newRow("Thai") << "th_TH.UTF-8" << 874u;
}

void TestCodePage::codePageForLocale() {
    QFETCH(QString, locale);
    QFETCH(uint, codePage);
    QCOMPARE(CodePageForLocale(locale), codePage);
}

// The test runs with LANG=C and no LC_ALL or LC_CTYPE.
void TestCodePage::processCodePageFollowsEnvironment() {
    QCOMPARE(AnsiCodePage(), 936u);
}

// Where a letter that is also a hex digit follows a \x escape, the literal is split in two, since
// the escape would otherwise swallow it.
void TestCodePage::toDisplay_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<uint>("codePage");
    QTest::addColumn<QString>("text");
    QTest::newRow("GBK pairs") << QByteArray("\xC5\xE4\xD6\xC3") << 936u << u"配置"_s;
    QTest::newRow("936 maps 0x80 to euro") << QByteArray("\x80") << 936u << u"€"_s;
    QTest::newRow("big5") << QByteArray("\xA4\xA4\xA4\xE5") << 950u << u"中文"_s;
    QTest::newRow("shift-jis") << QByteArray("\x93\xFA\x96\x7B") << 932u << u"日本"_s;
    QTest::newRow("1251") << QByteArray("\xCF\xF0\xE8") << 1251u << u"При"_s;
    QTest::newRow("1252") << QByteArray("caf\xE9") << 1252u << u"café"_s;
    // Invalid sequences: a replacement character each, and the rest still converts.
    QTest::newRow("invalid lead, tail kept") << QByteArray("\xFF"
                                                           "ab")
                                             << 936u << u"\uFFFDab"_s;
    QTest::newRow("cut-off pair at end") << QByteArray("ab\xC5") << 936u << u"ab\uFFFD"_s;
    // 0x81 opens a pair that 0x20 cannot close. Only the 0x81 is replaced; the space is kept and
    // the pair after it is still read from its right start.
    QTest::newRow("bad pair in middle")
        << QByteArray("\xC5\xE4\x81\x20\xD6\xC3") << 936u << u"配\uFFFD 置"_s;
    QTest::newRow("undefined in 1253") << QByteArray("a\xAAz") << 1253u << u"a\uFFFDz"_s;
}

void TestCodePage::toDisplay() {
    QFETCH(QByteArray, bytes);
    QFETCH(uint, codePage);
    QFETCH(QString, text);
    QCOMPARE(AnsiToDisplay(bytes, codePage), text);
}

void TestCodePage::toAnsiNamesFirstUnmappable() {
    const AnsiConversion ok = DisplayToAnsi(u"配置 file"_s, 936);
    QCOMPARE(ok.bytes, QByteArray("\xC5\xE4\xD6\xC3 file"));
    QVERIFY(!ok.unmappable);

    const AnsiConversion bad = DisplayToAnsi(u"aпр😀"_s, 1252);
    // Neither Cyrillic letter nor the emoji exists in 1252, and the first of the three is the one
    // reported. The fallback 0 makes the comparison fail if nothing is reported.
    QCOMPARE(bad.unmappable.value_or(0), char32_t(U'п'));
    // The unmappable character leaves a "?" in its place. Only the start is compared, so the bytes
    // for the rest are left open.
    QVERIFY(bad.bytes.startsWith("a?"));
}

QTEST_APPLESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
