// The settings file and the table of keys: a key read as the window reads it, the file's
// path, and each row of the table reaching what the program uses.
#include "platform/literals/StringLiterals.h"
#include "platform/network/ProxySetting.h"
#include "settings/EffectiveSettings.h"
#include "settings/OrganisationPolicy.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

namespace {

// For each key the program reads into a member of ProgramSettings, a value other than its
// default; a row without one here fails everyRowReachesItsMember.
const QMap<QString, QString>& OtherThanDefaults() {
    static const QMap<QString, QString> values = {
        {u"u"_s, u"https://portal.example/"_s},
        {u"sites"_s, u"idp.example.org"_s},
        {u"proxy"_s, u"socks5://gw:1080"_s},
        {u"zoom"_s, u"150"_s},
        {u"colors"_s, u"dark"_s},
        {u"counter"_s, u"1"_s},
        {u"sleep"_s, u"0.5"_s},
        {u"release"_s, u"45"_s},
        {u"session"_s, u"keep"_s},
        {u"negotiate"_s, u"*.corp.example"_s},
        {u"passwords"_s, u"0"_s},
        {u"schemes"_s, u"ssh"_s},
        {u"agent"_s, u"Portal/1.0"_s},
        {u"authorities"_s, u"/etc/corvella/authorities"_s},
        {u"trust"_s, u"everywhere"_s},
        {u"downloads"_s, u"0"_s},
        {u"printing"_s, u"0"_s},
        {u"addresses"_s, u"*.corp.example"_s},
        {u"notifications"_s, u"allow"_s},
        {u"camera"_s, u"block"_s},
        {u"microphone"_s, u"allow"_s},
        {u"camera+microphone"_s, u"block"_s},
        {u"screen"_s, u"allow"_s},
        {u"clipboard"_s, u"block"_s},
        {u"location"_s, u"allow"_s},
        {u"othersites"_s, u"block"_s},
        {u"certificate"_s, u"issuer:CN=Corp CA"_s},
    };
    return values;
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
  private slots:
    void readSetting_data();
    void readSetting();
    void missingFileGivesDefaults();
    void pathIgnoresCurrentDirectory();
    void everyRowReachesItsMember_data();
    void everyRowReachesItsMember();

  private:
    QString WriteIni(const QByteArray& content);
    ProgramSettings Resolved(const SettingKey& key, const QString& text, QStringList* problems);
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

// The typed values when `key` alone is set to `text`: in dat.ini, or for a key of the
// organisation's own in its managed policy, read as the program reads them.
ProgramSettings TestSettings::Resolved(const SettingKey& key, const QString& text,
                                       QStringList* problems) {
    QTemporaryDir dir;
    const QString datIni = dir.filePath(u"dat.ini"_s), root = dir.filePath(u"policies"_s);
    QDir().mkpath(root + u"/managed"_s);
    QFile ini(datIni), policy(root + u"/managed/50.ini"_s);
    ini.open(QIODevice::WriteOnly);
    ini.write("[config]\n");
    policy.open(QIODevice::WriteOnly);
    if (key.scope == SettingScope::Organisation)
        policy.write((key.name + u'=' + text + u'\n').toUtf8());
    else
        ini.write(key.name.toLatin1() + '=' + text.toUtf8().toBase64() + '\n');
    ini.close();
    policy.close();
    const OrganisationPolicy policies =
        OrganisationPolicy::Read(root, QString(), QString(), getuid(), problems);
    return ProgramSettings::From(
        ResolveSettings(ReadSettingsFrom(datIni), datIni, policies, problems), dir.path());
}

void TestSettings::everyRowReachesItsMember_data() {
    QTest::addColumn<QString>("key");
    for (const SettingKey& key : SettingKeyTable())
        QTest::newRow(qPrintable(key.name)) << key.name;
}

// Each row's default is a value it takes and the starting value of its member; a value other
// than the default, read as the program reads it, reaches that member and no other; an empty
// value gives the default. The window's design keys are its own, each named by a WindowKey.
void TestSettings::everyRowReachesItsMember() {
    QFETCH(QString, key);
    const SettingKey& row = *FindSettingKey(key);
    const SettingValue byDefault = row.Parse(row.fallback);
    QVERIFY2(byDefault.Taken() && byDefault.problem.isEmpty(), qPrintable(byDefault.problem));
    QCOMPARE(row.defaultValue, byDefault.value);
    if (row.scope == SettingScope::Window) {
        QVERIFY2(row.window, "a key of the window's design has a WindowKey");
        QCOMPARE(&WindowSetting(*row.window), &row);
        if (!row.HasMember())
            return;
    }
    QVERIFY2(row.HasMember(), "the key fills no member of ProgramSettings");
    const ProgramSettings none;
    QCOMPARE(row.Member(none), byDefault.value);

    QVERIFY2(OtherThanDefaults().contains(key), "the test has no value other than the default");
    const QString text = OtherThanDefaults().value(key);
    const SettingValue other = row.Parse(text);
    QVERIFY2(other.Taken() && other.problem.isEmpty(), qPrintable(other.problem));
    QVERIFY2(other.value != byDefault.value, "the test's value is the default");
    QStringList problems;
    const ProgramSettings typed = Resolved(row, text, &problems);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    QCOMPARE(row.Member(typed), other.value);
    for (const SettingKey& each : SettingKeyTable())
        if (&each != &row && each.HasMember())
            QVERIFY2(each.Member(typed) == each.Member(none), qPrintable(each.name));
    if (row.scope != SettingScope::Window)
        QCOMPARE(row.Member(Resolved(row, QString(), &problems)), byDefault.value);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
