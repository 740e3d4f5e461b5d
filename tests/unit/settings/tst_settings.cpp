#include "platform/literals/StringLiterals.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestSettings : public QObject {
    Q_OBJECT
  private slots:
    void readSetting_data();
    void readSetting();
    void missingFileGivesDefaults();
    void pathIgnoresCurrentDirectory();

  private:
    QString WriteIni(const QByteArray& content);
    QTemporaryDir dir_;
};

QString TestSettings::WriteIni(const QByteArray& content) {
    const QString path = dir_.filePath(u"dat.ini"_s);
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
    return path;
}

void TestSettings::readSetting_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("chinese title")
        << QByteArray("[config]\ntitle=1tDOxA==\n") << "title" << u"中文"_s;
    QTest::newRow("absent key gives default")
        << QByteArray("[config]\nu=eA==\n") << "title" << u"DEFAULT"_s;
    QTest::newRow("empty value is empty, not default")
        << QByteArray("[config]\ntitle=\n") << "title" << QString();
    QTest::newRow("quoted base64")
        << QByteArray("[config]\nwidth=\"ODM4\"\n") << "width" << u"838"_s;
    QTest::newRow("plain text title is garbled, no error")
        << QByteArray("[config]\ntitle=Hello\n") << "title" << u"\u001D\u9591"_s;
    QTest::newRow("section only") << QByteArray("[config]\n") << "u" << u"DEFAULT"_s;
    QTest::newRow("empty file") << QByteArray() << "u" << u"DEFAULT"_s;
    QTest::newRow("binary garbage")
        << QByteArray("\x00\xFF\x13[con\xC5\xE4\n=\n", 12) << "u" << u"DEFAULT"_s;
}

void TestSettings::readSetting() {
    QFETCH(QByteArray, content);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(ReadSettingFrom(WriteIni(content), key, u"DEFAULT"_s), expected);
}

void TestSettings::missingFileGivesDefaults() {
    QCOMPARE(ReadSettingFrom(dir_.filePath(u"none.ini"_s), u"p4"_s, SettingDefault(u"p4"_s)),
             u"软件开发：Quillmark"_s);
}

void TestSettings::pathIgnoresCurrentDirectory() {
    const QString before = SettingsFilePath();
    // Beside this test program, where the build put it.
    QCOMPARE(before, QDir(QFileInfo(QStringLiteral(CORVELLA_TEST_FOLDER)).canonicalFilePath())
                         .filePath(u"dat.ini"_s));
    const QString cwd = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_.path()));
    const QString after = SettingsFilePath();
    QDir::setCurrent(cwd);
    QCOMPARE(after, before);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
