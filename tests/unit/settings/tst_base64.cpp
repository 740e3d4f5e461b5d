/*
 * Tests a Base64 decoder in three steps: the length it predicts, the bytes it writes and the text
 * it makes of them. Each table function fills rows that the function of the matching name reads
 * with QFETCH, so column names and types must agree. The length comes first, because the caller
 * allocates the output from it and the decoder then fills that buffer. Malformed input has fixed
 * results rather than an error, so the tables also hold odd lengths, stray = signs and characters
 * outside the alphabet.
 */
#include "platform/literals/StringLiterals.h"
#include "settings/Base64.h"

#include <QTest>

class TestBase64 : public QObject {
    Q_OBJECT
  private slots:
    void decodedLength_data();
    void decodedLength();
    void decodeInto_data();
    void decodeInto();
    void neverWritesPastLength();
    void decodeText_data();
    void decodeText();
};

void TestBase64::decodedLength_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<uint>("length");
    // The estimate counts three bytes for each whole group of four and one more when two or three
    // characters are left over. The length is that less the trailing = signs, and not below zero:
    // ten characters ending in ==== give 6 + 1 = 7, less 4 is 3.
    QTest::addColumn<uint>("estimate");
    QTest::newRow("empty") << QByteArray() << 0u << 0u;
    QTest::newRow("one char") << QByteArray("Q") << 0u << 0u;
    QTest::newRow("two chars") << QByteArray("QU") << 1u << 1u;
    QTest::newRow("two chars, last =") << QByteArray("Q=") << 0u << 1u;
    QTest::newRow("three chars") << QByteArray("QUI") << 1u << 1u;
    QTest::newRow("four, no pad") << QByteArray("QUJD") << 3u << 3u;
    QTest::newRow("four, one pad") << QByteArray("QUI=") << 2u << 3u;
    QTest::newRow("four, two pad") << QByteArray("QQ==") << 1u << 3u;
    QTest::newRow("four, three pad") << QByteArray("Q===") << 0u << 3u;
    QTest::newRow("six chars") << QByteArray("QUJDRE") << 4u << 4u;
    QTest::newRow("every trailing = counts") << QByteArray("QUJDRA====") << 3u << 7u;
    QTest::newRow("only =") << QByteArray("========") << 0u << 6u;
    QTest::newRow("= inside does not count") << QByteArray("QU=DREVG") << 6u << 6u;
}

void TestBase64::decodedLength() {
    QFETCH(QByteArray, input);
    QFETCH(uint, length);
    QFETCH(uint, estimate);
    const auto r = Base64DecodedLength(reinterpret_cast<const uint8_t*>(input.constData()),
                                       static_cast<uint32_t>(input.size()));
    QCOMPARE(r.length, length);
    QCOMPARE(r.estimate, estimate);
}

void TestBase64::decodeInto_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("bytes"); // what is written; unwritten bytes stay 0xEE
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("four chars give three") << QByteArray("QUJD") << QByteArray("ABC");
    QTest::newRow("one = gives two") << QByteArray("QUI=") << QByteArray("AB");
    QTest::newRow("two = give one") << QByteArray("QQ==") << QByteArray("A");
    // The length for two characters is 1, but only whole groups are decoded, so that byte keeps
    // its fill value.
    QTest::newRow("two chars write nothing") << QByteArray("QU") << QByteArray("\xEE");
    QTest::newRow("three chars write nothing") << QByteArray("QUI") << QByteArray("\xEE");
    QTest::newRow("six chars: leftover not decoded")
        << QByteArray("QUJDRE") << QByteArray("ABC\xEE");
    QTest::newRow("eight ending ==") << QByteArray("QUJDRA==") << QByteArray("ABCD");
    QTest::newRow("out-of-alphabet chars are 0") << QByteArray("-_ \x80") << QByteArray(3, '\0');
    // Q is 16, = counts as 0, J is 9 and D is 3, which gives 16 << 2 = 0x40, 9 >> 2 = 0x02 and (9
    // & 3) << 6 | 3 = 0x43.
    QTest::newRow("= inside is 0") << QByteArray("Q=JD") << QByteArray("\x40\x02\x43", 3);
    QTest::newRow("GBK bytes") << QByteArray("1tDOxA==") << QByteArray("\xD6\xD0\xCE\xC4");
}

void TestBase64::decodeInto() {
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, bytes);
    const auto* in = reinterpret_cast<const uint8_t*>(input.constData());
    const auto n = static_cast<uint32_t>(input.size());
    QByteArray out(Base64DecodedLength(in, n).length, '\xEE');
    // The count returned is the predicted length, even where leftover characters leave a byte
    // unwritten: QU returns 1 and writes nothing.
    QCOMPARE(Base64DecodeInto(in, n, reinterpret_cast<uint8_t*>(out.data())),
             static_cast<uint32_t>(out.size()));
    QCOMPARE(out, bytes);
}

// A guard region after the output must stay untouched for any input shape.
void TestBase64::neverWritesPastLength() {
    const QByteArray inputs[] = {"Q",        "QU",         "QUI",         "QUJD",  "QUJDR",
                                 "QUJDRE",   "QUJDREV",    "Q===",        "QQ==",  "====",
                                 "QUJD====", "QU==QU==QU", "QUJDREVGRw=", "=QUJD", "=="};
    // QUJD==== is the tight case: its first group holds three bytes, but the length is 6 - 4 = 2,
    // so the third must not be written.
    for (const QByteArray& input : inputs) {
        const auto* in = reinterpret_cast<const uint8_t*>(input.constData());
        const auto n = static_cast<uint32_t>(input.size());
        const uint32_t length = Base64DecodedLength(in, n).length;
        QByteArray buffer(length + 16, '\x5A');
        Base64DecodeInto(in, n, reinterpret_cast<uint8_t*>(buffer.data()));
        QCOMPARE(buffer.mid(length), QByteArray(16, '\x5A'));
    }
}

void TestBase64::decodeText_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("ascii") << QByteArray("ODM4") << u"838"_s;
    QTest::newRow("chinese in 936") << QByteArray("1tDOxA==") << u"中文"_s;
    // The byte the groups do not supply is zero, and the text ends there.
    QTest::newRow("six chars: trailing zero byte dropped") << QByteArray("ODM4OD") << u"838"_s;
    QTest::newRow("single char") << QByteArray("O") << QString();
    // The o is left over. Hell decodes to 1D E9 65, where 1D is a control character and E9 65
    // together are one character in code page 936.
    QTest::newRow("plain text comes out garbled, no error")
        << QByteArray("Hello") << u"\u001D\u9591"_s;
}

void TestBase64::decodeText() {
    QFETCH(QByteArray, input);
    QFETCH(QString, text);
    QCOMPARE(Base64DecodeText(input, 936), text);
}

QTEST_APPLESS_MAIN(TestBase64)
#include "tst_base64.moc"
