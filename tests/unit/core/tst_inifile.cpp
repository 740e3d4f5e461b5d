#include "platform/core/IniFile.h"
#include "platform/literals/StringLiterals.h"

#include <QTemporaryDir>
#include <QTest>

class TestIniFile : public QObject {
    Q_OBJECT
  private slots:
    void find_data();
    void find();
    void longValueReadWhole();
    void fileEncodings_data();
    void fileEncodings();
    void unreadableFileIsAbsent();
};

void TestIniFile::find_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "[config]\ntitle=abc\n"
                           << "title" << true << "abc";
    QTest::newRow("CRLF lines") << "[config]\r\ntitle=abc\r\nu=x\r\n"
                                << "u" << true << "x";
    QTest::newRow("key case") << "[config]\nTITLE=abc"
                              << "title" << true << "abc";
    QTest::newRow("section case") << "[CONFIG]\ntitle=abc"
                                  << "title" << true << "abc";
    QTest::newRow("spaces dropped") << "[ config ]\n  title \t=  a b  \n"
                                    << "title" << true << "a b";
    QTest::newRow("double quotes") << "[config]\ntitle=\" x \""
                                   << "title" << true << " x ";
    QTest::newRow("single quotes") << "[config]\ntitle='x'"
                                   << "title" << true << "x";
    QTest::newRow("unmatched quotes kept") << "[config]\ntitle=\"x'"
                                           << "title" << true << "\"x'";
    QTest::newRow("lone quote kept") << "[config]\ntitle=\""
                                     << "title" << true << "\"";
    QTest::newRow("empty value") << "[config]\ntitle=\n"
                                 << "title" << true << "";
    QTest::newRow("first key wins") << "[config]\ntitle=a\ntitle=b"
                                    << "title" << true << "a";
    QTest::newRow("first section wins") << "[config]\nu=a\n[config]\ntitle=b"
                                        << "title" << false << "";
    QTest::newRow("other section") << "[other]\ntitle=a\n[config]\nu=b"
                                   << "title" << false << "";
    QTest::newRow("comment line") << "[config]\n;title=a\ntitle=b"
                                  << "title" << true << "b";
    QTest::newRow("before any section") << "title=a\n[config]\n"
                                        << "title" << false << "";
    QTest::newRow("= in value kept") << "[config]\nu=aGk==\n"
                                     << "u" << true << "aGk==";
    QTest::newRow("no section") << ""
                                << "title" << false << "";
    QTest::newRow("line without =") << "[config]\ntitle\ntitle=x"
                                    << "title" << true << "x";
}

void TestIniFile::find() {
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(bool, found);
    QFETCH(QString, value);
    const auto result = FindIniValue(text, u"config"_s, key);
    QCOMPARE(result.has_value(), found);
    if (found)
        QCOMPARE(*result, value);
}

// The desktop's INI service cuts a value at 2047 characters; a long address must survive.
void TestIniFile::longValueReadWhole() {
    const QString value(5000, u'A');
    QCOMPARE(FindIniValue(u"[config]\nu="_s + value + u"\n"_s, u"config"_s, u"u"_s).value(), value);
}

void TestIniFile::fileEncodings_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("value");
    QTest::newRow("ANSI 936") << QByteArray("[config]\np1=\xC5\xE4\xD6\xC3\n") << u"配置"_s;
    QByteArray utf16("\xFF\xFE");
    for (QChar c : u"[config]\np1=配置\n"_s) {
        utf16.append(char(c.unicode() & 0xFF));
        utf16.append(char(c.unicode() >> 8));
    }
    QTest::newRow("UTF-16 with BOM") << utf16 << u"配置"_s;
}

void TestIniFile::fileEncodings() {
    QFETCH(QByteArray, content);
    QFETCH(QString, value);
    QTemporaryDir dir;
    QFile file(dir.filePath(u"dat.ini"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    QCOMPARE(TIniFile(file.fileName()).ReadValue(u"config"_s, u"p1"_s).value_or(u"(none)"_s),
             value);
}

void TestIniFile::unreadableFileIsAbsent() {
    QTemporaryDir dir;
    QVERIFY(!TIniFile(dir.filePath(u"missing.ini"_s)).ReadValue(u"config"_s, u"u"_s));
    // A directory of that name cannot be read either.
    QVERIFY(!TIniFile(dir.path()).ReadValue(u"config"_s, u"u"_s));
}

QTEST_APPLESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
