// Names proposed from outside (a server's name for a download) made into plain file names.
#include "platform/core/FileNames.h"
#include "platform/literals/StringLiterals.h"

#include <QTest>

class TestFileNames : public QObject {
    Q_OBJECT
  private slots:
    void longNamesFit_data();
    void longNamesFit();
};

void TestFileNames::longNamesFit_data() {
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("ending"); // what the cut name still ends with
    QTest::newRow("300 ASCII bytes, extension kept") << QString(296, u'a') + u".txt"_s << ".txt";
    QTest::newRow("Chinese, 3 bytes a character")
        << QString(120, QChar(0x6587)) + u".pdf"_s << ".pdf";
    QTest::newRow("characters outside the BMP, never halved")
        << QString(100, QChar(0xD83D)).replace(QChar(0xD83D), u"\U0001F600"_s) << "";
    QTest::newRow("an extension too long to keep")
        << QString(300, u'b') + u"."_s + QString(40, u'c') << "";
}

void TestFileNames::longNamesFit() {
    QFETCH(QString, proposed);
    QFETCH(QString, ending);
    const QString name = SafeFileName(proposed);
    QVERIFY(name.toUtf8().size() <= 255);
    QVERIFY(name.toUtf8().size() > 200); // cut, not emptied
    QVERIFY(name.endsWith(ending));
    // Valid text: no lone surrogate left by the cut.
    QCOMPARE(QString::fromUtf8(name.toUtf8()), name);
    QVERIFY(!name.isEmpty() && !name.back().isHighSurrogate());
}

QTEST_APPLESS_MAIN(TestFileNames)
#include "tst_filenames.moc"
