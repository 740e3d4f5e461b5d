// The organisation's policies over a deployment's dat.ini: which value holds and where it came
// from, which files count, and the typed values the program is handed.
#include "platform/literals/StringLiterals.h"
#include "platform/network/AddressAllowList.h"
#include "settings/EffectiveSettings.h"
#include "settings/OrganisationPolicy.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingKeys.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <unistd.h>

namespace {

// Makes the missing folders and replaces any earlier content. Without a mode the file gets the
// rights the process gives new files; a mode is set after closing and holds exactly, whatever the
// umask, which the rows about writable files need.
void Write(const QString& path, const QByteArray& content, QFile::Permissions mode = {}) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    if (mode)
        QVERIFY(file.setPermissions(mode));
}

// The value that holds for `key` and its source, as "managed:50-proxy.ini" or "default:".
QString Holding(const QList<EffectiveSetting>& settings, const QString& key) {
    // The file is cut to its name, since the temporary folder differs in each run. A default has
    // no file, so it reads as "default:=1", with nothing between the colon and the equals sign.
    for (const EffectiveSetting& s : settings)
        if (s.key == key)
            return SourceName(s.source) + u':' + QFileInfo(s.file).fileName() + u'=' + s.text;
    // No row expects this text, so a mistyped key fails its comparison instead of passing
    // unnoticed.
    return QStringLiteral("no such key");
}

} // namespace

class TestPolicy : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void whichValueHolds_data();
    void whichValueHolds();
    void filesThatDoNotCount_data();
    void filesThatDoNotCount();
    void readOnceAsEachKeyIsRead_data();
    void readOnceAsEachKeyIsRead();
    void typedValues();
    void addressAllowList_data();
    void addressAllowList();

  private:
    // Held by pointer so that init() can replace it; the old folder is deleted with its object.
    std::unique_ptr<QTemporaryDir> dir_;
    // The policy folder, with managed and recommended below it. Write makes those two only when a
    // row puts a file there, so policies are also read with one or both of them absent.
    QString root_;
};

// QTest calls this before every row as well as every test function, so no row sees the files or
// changed permissions of the one before.
void TestPolicy::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    root_ = dir_->filePath(u"policies"_s);
    QVERIFY(QDir().mkpath(root_));
    QFile(dir_->path()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestPolicy::whichValueHolds_data() {
    QTest::addColumn<QByteArray>("managed");
    QTest::addColumn<QByteArray>("recommended");
    // QTest stores a plain literal as a QString, which suits this column and the next; the two
    // columns before it need an explicit QByteArray.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("holding");
    // dat.ini, for every row: zoom=120, passwords=1, proxy=direct, title=Portal, counter=yes.
    QTest::newRow("the deployment's value over the default")
        << QByteArray() << QByteArray() << "zoom"
        << "deployment:dat.ini=120";
    QTest::newRow("the deployment's value over a recommended one")
        << QByteArray() << QByteArray("zoom=150\n") << "zoom"
        << "deployment:dat.ini=120";
    QTest::newRow("a recommended value where the deployment has none")
        << QByteArray() << QByteArray("session=keep\n") << "session"
        << "recommended:50.ini=keep";
    QTest::newRow("a managed value over the deployment's")
        << QByteArray("passwords=0\n") << QByteArray() << "passwords"
        << "managed:50.ini=0";
    // All three sources name the proxy. The spaces around the equals sign and at the end of the
    // line are not part of the value.
    QTest::newRow("managed over recommended and the deployment")
        << QByteArray("proxy = http://proxy.corp:3128 \n") << QByteArray("proxy=direct\n")
        << "proxy"
        << "managed:50.ini=http://proxy.corp:3128";
    // The section for the host wins although the [*] section comes after it, so the closer match
    // counts before the order of lines.
    QTest::newRow("a section for the site's host wins over the lines for all")
        << QByteArray("[portal.corp.example]\nagent=Site/1\n[*]\nagent=Other/1\n") << QByteArray()
        << "agent"
        << "managed:50.ini=Site/1";
    // Lines before the first section are for all sites. The folder is passed as Portal and still
    // matches [portal], so case does not matter.
    QTest::newRow("a section for the folder's name")
        << QByteArray("agent=All/1\n[portal]\nagent=Folder/1\n") << QByteArray() << "agent"
        << "managed:50.ini=Folder/1";
    QTest::newRow("a section for another site holds nothing here")
        << QByteArray("[erp.corp.example]\npasswords=0\n") << QByteArray() << "passwords"
        << "deployment:dat.ini=1";
    // A title in a managed file is not applied at all, so the deployment's own remains even
    // against the strongest source.
    QTest::newRow("the window's design is not the organisation's")
        << QByteArray("title=Managed\n") << QByteArray() << "title"
        << "deployment:dat.ini=Portal";
    // A refused value does not hide the sources below it: 9000 is dropped and the 120 of dat.ini
    // holds.
    QTest::newRow("a value the key does not take is left out")
        << QByteArray("zoom=9000\n") << QByteArray() << "zoom"
        << "deployment:dat.ini=120";
    // The leading 60 is a mark for the test and not policy text. The first file says 0 and the
    // second 1; dat.ini says 1 too, so only the source in the result shows that the managed file
    // decided.
    QTest::newRow("a later file wins")
        << QByteArray("60\npasswords=1\n") << QByteArray() << "passwords"
        << "managed:60.ini=1";
    // The key does not take "yes", so the deployment counts as having no value and the recommended
    // 1 moves up.
    QTest::newRow("the deployment's value it does not take gives way to the recommended")
        << QByteArray() << QByteArray("counter=1\n") << "counter"
        << "recommended:50.ini=1";
    QTest::newRow("an organisation's own key")
        << QByteArray("downloads=0\n") << QByteArray() << "downloads"
        << "managed:50.ini=0";
    // Nothing in this row names printing, so the default holds and the file part is empty.
    QTest::newRow("an organisation's own key is not read from dat.ini")
        << QByteArray() << QByteArray() << "printing"
        << "default:=1";
}

void TestPolicy::whichValueHolds() {
    QFETCH(QByteArray, managed);
    QFETCH(QByteArray, recommended);
    QFETCH(QString, key);
    QFETCH(QString, holding);
    // "60\n..." puts a second managed file after one that says passwords=0.
    if (managed.startsWith("60\n")) {
        Write(root_ + u"/managed/50.ini"_s, "passwords=0\n");
        // Drops the mark, the two digits and the line break, so that the file starts with its
        // first setting.
        Write(root_ + u"/managed/60.ini"_s, managed.mid(3));
    } else if (!managed.isEmpty()) {
        Write(root_ + u"/managed/50.ini"_s, managed);
    }
    if (!recommended.isEmpty())
        Write(root_ + u"/recommended/50.ini"_s, recommended);
    // zoom=120, passwords=1, proxy=direct, title=Portal, counter=yes,
    // u=https://portal.corp.example/
    const QMap<QString, QString> deployment{
        {u"zoom"_s, u"120"_s},     {u"passwords"_s, u"1"_s},
        {u"proxy"_s, u"direct"_s}, {u"title"_s, u"Portal"_s},
        {u"counter"_s, u"yes"_s},  {u"u"_s, u"https://portal.corp.example/"_s}};
    QStringList problems;
    // The user running the test is passed as the required owner, since the files just written
    // belong to that user; with another owner none would count.
    const OrganisationPolicy policy =
        OrganisationPolicy::Read(root_, u"portal.corp.example"_s, u"Portal"_s, getuid(), &problems);
    // The deployment's values come from the map. The path to dat.ini only labels their source, and
    // no such file is written in this test.
    const auto settings = ResolveSettings(deployment, dir_->filePath(u"dat.ini"_s), policy);
    QCOMPARE(Holding(settings, key), holding);
}

void TestPolicy::filesThatDoNotCount_data() {
    QTest::addColumn<QString>("what");
    // A part of the one expected message, without the path or user number, which change from run
    // to run.
    QTest::addColumn<QString>("said");
    QTest::newRow("a file others may write") << "file"
                                             << "others than its owner may write";
    QTest::newRow("a folder others may write") << "folder"
                                               << "others than its owner may write";
    QTest::newRow("a file of another owner") << "owner"
                                             << "belongs to user";
    QTest::newRow("an unknown key") << "key"
                                    << "nokey is no key; left out";
}

// Each of these is one line of the problems, and the rest of the policies still hold.
void TestPolicy::filesThatDoNotCount() {
    QFETCH(QString, what);
    QFETCH(QString, said);
    const QString managed = root_ + u"/managed"_s;
    // A valid file stands beside the bad one, to show that a refused file does not take its
    // neighbours with it.
    Write(managed + u"/10-good.ini"_s, "session=keep\n");
    const auto rw = QFile::ReadOwner | QFile::WriteOwner;
    if (what == u"file")
        Write(managed + u"/20-bad.ini"_s, "passwords=0\n",
              rw | QFile::ReadOther | QFile::WriteOther);
    else if (what == u"key")
        Write(managed + u"/20-bad.ini"_s, "nokey=1\npasswords=0\n");
    else
        Write(managed + u"/20-bad.ini"_s, "passwords=0\n");
    if (what == u"folder") {
        // Written before the rights are changed, because Write makes the folder. The file itself
        // is in order, so only the group's right to write in the folder can keep it out.
        Write(root_ + u"/recommended/10.ini"_s, "passwords=0\n");
        QVERIFY(QFile(root_ + u"/recommended"_s)
                    .setPermissions(rw | QFile::ExeOwner | QFile::WriteGroup | QFile::ExeGroup |
                                    QFile::ReadGroup));
        // In this row the file in managed is valid and would add passwords to the managed keys, so
        // it goes and leaves session alone.
        QFile::remove(managed + u"/20-bad.ini"_s);
    }
    // Another owner: the files count for the administrator only; here that is not this user.
    const unsigned owner = what == u"owner" ? getuid() + 1 : getuid();
    QStringList problems;
    const OrganisationPolicy policy =
        OrganisationPolicy::Read(root_, u"portal.corp.example"_s, QString(), owner, &problems);
    // Exactly one line in each row, even for the wrong owner, where managed holds two files.
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems.first().contains(said), qPrintable(problems.first()));
    // Matters in the folder row, where the refused folder holds a file that recommends passwords;
    // elsewhere nothing is recommended.
    QVERIFY(!policy.Recommended(u"passwords"_s));
    if (what == u"key") {
        // An unknown key costs only its own line: passwords, from the next line of the same file,
        // is still managed.
        QCOMPARE(policy.ManagedKeys(), (QStringList{u"session"_s, u"passwords"_s}));
    } else if (what == u"owner") {
        QCOMPARE(policy.ManagedKeys(), QStringList());
    } else {
        QCOMPARE(policy.ManagedKeys(), QStringList{u"session"_s});
        QCOMPARE(policy.Managed(u"session"_s)->file, managed + u"/10-good.ini"_s);
    }
}

void TestPolicy::readOnceAsEachKeyIsRead_data() {
    QTest::addColumn<QByteArray>("content");
    // There is no column for the expected result, because the test compares two ways of reading
    // the same file. A new row needs only content.
    QTest::newRow("every key") << QByteArray(
        "[config]\ntitle=1tDOxA==\nwidth=ODM4\nheight=NTgw\np1=YQ==\np2=\np4=\"Yg==\"\n"
        "u=aHR0cHM6Ly9wb3J0YWwv\nsites=aWRw\nproxy=ZGlyZWN0\nzoom=MTUw\ncolors=ZGFyaw==\n"
        "counter=MQ==\nsession=a2VlcA==\nnegotiate=Ki5jb3Jw\npasswords=MA==\nagent=QS8x\n");
    // Repeated titles, a section in capitals, spaces around a key, a commented line and a value
    // that is not Base64: the two readers must settle each in the same way, whichever way that is.
    QTest::newRow("duplicates, other sections, case, garbage") << QByteArray(
        "[other]\ntitle=eA==\n[CONFIG]\n TITLE = eQ== \ntitle=eg==\n;zoom=MTUw\nzoom=???\n"
        "[config]\nu=eA==\n");
    QTest::newRow("a long value") << QByteArray("[config]\nu=") + QByteArray(5000, 'Q') + "\n";
    QTest::newRow("no section") << QByteArray("title=eA==\n");
}

// dat.ini read once gives each key as the window's own reading of that key gives it.
void TestPolicy::readOnceAsEachKeyIsRead() {
    QFETCH(QByteArray, content);
    const QString path = dir_->filePath(u"dat.ini"_s);
    Write(path, content);
    const QMap<QString, QString> once = ReadSettingsFrom(path);
    // Goes through the whole table and not just the keys in the file, so the readers must also
    // agree on what is missing. The fallback text keeps a missing key apart from one with an empty
    // value, such as p2.
    for (const SettingKey& key : SettingKeyTable()) {
        const QString each = ReadSettingFrom(path, key.name, u"\x01absent"_s);
        QCOMPARE(once.value(key.name, u"\x01absent"_s), each);
    }
}

void TestPolicy::typedValues() {
    // Policy files hold plain text, while the values in dat.ini below are Base64.
    Write(root_ + u"/managed/a.ini"_s, "addresses=*.corp.example\ndownloads=0\n");
    // Recommends dark against the deployment's light, so the Light expected below shows that a
    // recommendation gives way.
    Write(root_ + u"/recommended/a.ini"_s, "colors=dark\n");
    const QString path = dir_->filePath(u"dat.ini"_s);
    // zoom=150, proxy=socks5://gw:1080, sites=idp.example.org bad/entry, negotiate=*.corp,
    // colors=light, u=https://portal.corp.example/
    Write(path, "[config]\nzoom=MTUw\nproxy=c29ja3M1Oi8vZ3c6MTA4MA==\n"
                "sites=aWRwLmV4YW1wbGUub3JnIGJhZC9lbnRyeQ==\nnegotiate=Ki5jb3Jw\n"
                "colors=bGlnaHQ=\nu=aHR0cHM6Ly9wb3J0YWwuY29ycC5leGFtcGxlLw==\n");
    QStringList problems;
    const OrganisationPolicy policy =
        OrganisationPolicy::Read(root_, u"portal.corp.example"_s, QString(), getuid(), &problems);
    // Checked before the settings are resolved, because the same list is passed on; the one
    // problem counted later must then come from resolving.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    const ProgramSettings typed = ProgramSettings::From(
        ResolveSettings(ReadSettingsFrom(path), path, policy, &problems), dir_->path());
    // The setting is a percentage and the program gets a factor: 150 becomes 1.5.
    QCOMPARE(typed.zoom, 1.5);
    QCOMPARE(typed.proxy.Server(), u"socks5://gw:1080"_s);
    // Only the bad entry is dropped from the list, with one problem for it; the valid host stays.
    QCOMPARE(typed.sites, QStringList{u"idp.example.org"_s});
    QCOMPARE(problems.size(), 1); // the entry of sites that is no host name
    QVERIFY2(problems.first().contains(u"bad/entry"_s), qPrintable(problems.first()));
    QCOMPARE(typed.negotiate, QStringList{u"*.corp"_s});
    QCOMPARE(typed.colors, ProgramSettings::Colors::Light);
    QVERIFY(!typed.downloads);
    // No file here names printing, so this is the default, next to downloads, which the managed
    // file turns off.
    QVERIFY(typed.printing);
    QCOMPARE(typed.addresses, QStringList{u"*.corp.example"_s});
    QCOMPARE(typed.firstAddress, u"https://portal.corp.example/"_s);
}

void TestPolicy::addressAllowList_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("allowed");
    // An empty list is no restriction and does not mean that nothing is allowed.
    QTest::newRow("no list") << ""
                             << "https://anywhere.example/" << true;
    QTest::newRow("a host under the domain") << "*.corp.example"
                                             << "https://erp.corp.example/x" << true;
    // The pattern covers the bare domain as well as the hosts below it, and http as well as https.
    QTest::newRow("the domain itself") << "*.corp.example"
                                       << "http://corp.example/" << true;
    // The name ends in corp.example but has no dot before it, so comparing the endings without the
    // dot would let it through.
    QTest::newRow("a look-alike") << "*.corp.example"
                                  << "https://evilcorp.example/" << false;
    QTest::newRow("a bare name is that host alone") << "intranet"
                                                    << "https://www.intranet/" << false;
    // Entries are separated by commas and may have spaces around them; the case of the host does
    // not matter.
    QTest::newRow("a bare name") << "intranet, *.corp.example"
                                 << "http://INTRANET/" << true;
    QTest::newRow("another site") << "*.corp.example"
                                  << "https://example.org/" << false;
    // The address has no host to compare, and it is allowed although a list is set.
    QTest::newRow("the program's own pages") << "*.corp.example"
                                             << "about:blank" << true;
}

void TestPolicy::addressAllowList() {
    QFETCH(QString, list);
    QFETCH(QString, address);
    QFETCH(bool, allowed);
    QCOMPARE(AddressAllowList::Allows(AddressAllowList::Parse(list), QUrl(address)), allowed);
}

QTEST_GUILESS_MAIN(TestPolicy)
#include "tst_policy.moc"
