#include "platform/core/Exceptions.h"
#include "platform/core/StrToInt.h"
#include "platform/literals/StringLiterals.h"

#include <QTest>

class TestStrToInt : public QObject {
    Q_OBJECT
  private slots:
    void convert_data();
    void convert();
    void errorMessage();
};

void TestStrToInt::convert_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("plain") << "838" << true << 838;
    QTest::newRow("leading spaces") << "  12" << true << 12;
    QTest::newRow("plus") << "+5" << true << 5;
    QTest::newRow("minus") << "-5" << true << -5;
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("max") << "2147483647" << true << 2147483647;
    QTest::newRow("min") << "-2147483648" << true << int(-2147483648LL);
    QTest::newRow("leading zeros") << "000012" << true << 12;
    QTest::newRow("$hex") << "$7FFFFFFF" << true << 2147483647;
    QTest::newRow("x hex") << "x1f" << true << 31;
    QTest::newRow("X hex") << "XFF" << true << 255;
    QTest::newRow("0x hex") << "0x10" << true << 16;
    QTest::newRow("0X hex") << "0X10" << true << 16;
    QTest::newRow("negative hex") << "-$10" << true << -16;
    QTest::newRow("32-bit hex wraps") << "$FFFFFFFF" << true << -1;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("only spaces") << "   " << false << 0;
    QTest::newRow("trailing space") << "12 " << false << 0;
    QTest::newRow("trailing newline") << "12\n" << false << 0;
    QTest::newRow("tab before") << "\t12" << false << 0;
    QTest::newRow("two signs") << "+-1" << false << 0;
    QTest::newRow("space after sign") << "- 1" << false << 0;
    QTest::newRow("overflow") << "2147483648" << false << 0;
    QTest::newRow("underflow") << "-2147483649" << false << 0;
    QTest::newRow("hex too long") << "$100000000" << false << 0;
    QTest::newRow("bare $") << "$" << false << 0;
    QTest::newRow("bare 0x") << "0x" << false << 0;
    QTest::newRow("hex digit in decimal") << "12a" << false << 0;
    QTest::newRow("decimal point") << "1.5" << false << 0;
    QTest::newRow("full-width digits") << "８３８" << false << 0;
    QTest::newRow("garbled text") << "\u001D\u9591" << false << 0;
}

void TestStrToInt::convert() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    const auto result = TryStrToInt(text);
    QCOMPARE(result.has_value(), ok);
    if (ok)
        QCOMPARE(*result, value);
}

void TestStrToInt::errorMessage() {
    try {
        StrToInt(u"12 "_s);
        QFAIL("no error raised");
    } catch (const EConvertError& e) {
        QCOMPARE(e.Message(), u"''12 '' is not a valid integer value"_s);
        QCOMPARE(QByteArray(e.ClassName()), QByteArray("EConvertError"));
    }
}

QTEST_APPLESS_MAIN(TestStrToInt)
#include "tst_strtoint.moc"
