// new, set, remove, check and keys: values round-trip through the program's own decoder, files
// are edited without touching anything else, the check finds what the program would hit, and
// the table of keys is the README's.
#include "ToolRun.h"

#include "platform/core/AnsiCodePage.h"
#include "platform/core/IniFile.h"
#include "platform/literals/StringLiterals.h"
#include "settings/Base64.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Drives the settings commands of the command-line tool from outside: a test writes an ini file,
// runs the tool through RunTool, then compares the exit code, the output and the file's bytes.
// Values are read back with the program's own functions, so tool and program have to agree on the
// format. A function ending in _data supplies the rows that Qt Test feeds one by one to the
// function it is named after. The tests that use dir_ share it and stay apart by giving their
// files different names.
class TestIniSettings : public QObject {
    Q_OBJECT
  private slots:
    void roundTrip_data();
    void roundTrip();
    void unwritableCharacterRefusedFileUntouched();
    void editKeepsEverythingElse_data();
    void editKeepsEverythingElse();
    void check_data();
    void check();
    void setRefusesWhatTheKeyDoesNotTake();
    void setOptionalKeys_data();
    void setOptionalKeys();
    void keyTableIsTheReadmes();
    void policiesInCheckAndSet();

  private:
    QTemporaryDir dir_;
};

// Each text can be written in the code page beside it, which new needs to succeed. The long row
// would show a length limit on the way: 5000 bytes make 1667 groups of three, the last one padded,
// and so 6668 Base64 characters.
void TestIniSettings::roundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("codePage");
    QTest::newRow("ascii address") << "https://example.org/a?b=c&d=%20" << 936u;
    QTest::newRow("chinese, 936") << "软件开发：我的网站" << 936u;
    QTest::newRow("cyrillic, 1251") << "Привет, мир" << 1251u;
    QTest::newRow("japanese, 932") << "日本語のタイトル" << 932u;
    QTest::newRow("long address") << QString(5000, u'a') << 936u;
}

void TestIniSettings::roundTrip() {
    QFETCH(QString, text);
    QFETCH(uint, codePage);
    const QString path = dir_.filePath(u"round.ini"_s);
    // dir_ outlives a row, so the file of the row before is still there and has to go first.
    QFile::remove(path);
    QCOMPARE(
        RunTool({u"new"_s, path, u"--codepage"_s, QString::number(codePage), u"title="_s + text}),
        0);
    // The program's own path from file to display text.
    const QString value =
        *FindIniValue(IniFileText(ReadAll(path), codePage), u"config"_s, u"title"_s);
    // The steps run in the program's order: display text back to bytes, Base64 decoding, then
    // reading the decoded bytes in the code page. The Russian row gives its letters back only if
    // that last step uses 1251 again.
    QCOMPARE(Base64DecodeText(DisplayToAnsi(value, codePage).bytes, codePage), text);
    if (codePage == 936) // the code page of this test's locale: ReadSetting's own path
        QCOMPARE(ReadSettingFrom(path, u"title"_s, QString()), text);
}

// set is all or nothing: p1=ok could be written, but the title after it cannot, so neither of them
// may reach the file.
void TestIniSettings::unwritableCharacterRefusedFileUntouched() {
    const QString path = dir_.filePath(u"keep.ini"_s);
    const QByteArray before = "; mine\r\n[config]\r\ntitle=eA==\r\n";
    WriteAll(path, before);
    QString output;
    QCOMPARE(RunTool({u"set"_s, path, u"p1=ok"_s, u"title=smile 😀"_s}, &output), 1);
    QVERIFY2(output.contains(u"title: the character \"😀\" (U+1f600) cannot be written in code "
                             "page 936"_s),
             qPrintable(output));
    QCOMPARE(ReadAll(path), before);
    // A count of 1 means that the refused command left no temporary or backup copy whose name
    // begins with keep.ini.
    QCOMPARE(QDir(dir_.path()).entryList({u"keep.ini*"_s}, QDir::Files | QDir::Hidden).size(), 1);
}

void TestIniSettings::editKeepsEverythingElse_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("after");
    // The section is spelled [Config] and the key TITLE, indented and with blanks around the
    // equals sign, so finding them takes a match that ignores case and blanks. The title under
    // [other] comes first and would catch an edit that looks at the key alone.
    const QByteArray file = "; site A\r\n[other]\r\ntitle=keep\r\n\r\n[Config]\r\n  TITLE = "
                            "old \r\nwidth=ODM4\r\n; end\r\n[more]\r\nx=1\r\n";
    QTest::newRow("set an existing key in place")
        << file << QStringList{u"set"_s, u"title=A"_s}
        << QByteArray("; site A\r\n[other]\r\ntitle=keep\r\n\r\n[Config]\r\ntitle=QQ==\r\n"
                      "width=ODM4\r\n; end\r\n[more]\r\nx=1\r\n");
    // The new line goes after width=ODM4 but before the comment "; end", so not at the very end of
    // the section. The TITLE line is not the one edited and keeps its indent and trailing blank.
    QTest::newRow("add a key after the section's last key")
        << file << QStringList{u"set"_s, u"u=a"_s}
        << QByteArray("; site A\r\n[other]\r\ntitle=keep\r\n\r\n[Config]\r\n  TITLE = old \r\n"
                      "width=ODM4\r\nu=YQ==\r\n; end\r\n[more]\r\nx=1\r\n");
    QTest::newRow("remove a key")
        << file << QStringList{u"remove"_s, u"width"_s}
        << QByteArray("; site A\r\n[other]\r\ntitle=keep\r\n\r\n[Config]\r\n  TITLE = old \r\n"
                      "; end\r\n[more]\r\nx=1\r\n");
    // The last line has no ending, so the edit has to finish x=1 before it adds [config], or the
    // two would run together. The added lines end in LF like the rest of the file, not in CRLF.
    QTest::newRow("add the section when missing, LF file without final newline")
        << QByteArray("[other]\nx=1") << QStringList{u"set"_s, u"p1=a"_s}
        << QByteArray("[other]\nx=1\n[config]\np1=YQ==\n");
    // Found by fuzzing: with only the first line gone, the program read the next one. (It
    // reads the first section of the name only: a repeated section's key stays.)
    QTest::newRow("remove takes every line the program could read as the key")
        << QByteArray("[config]\nwidth=MQ==\nwidth=Mg==\n[other]\nwidth=OQ==\n[config]\n"
                      "width=Mw==\nu=YQ==\n")
        << QStringList{u"remove"_s, u"width"_s}
        << QByteArray("[config]\n[other]\nwidth=OQ==\n[config]\nwidth=Mw==\nu=YQ==\n");
    QTest::newRow("remove an absent key changes nothing")
        << file << QStringList{u"remove"_s, u"p4"_s} << file;
}

void TestIniSettings::editKeepsEverythingElse() {
    QFETCH(QByteArray, before);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, after);
    const QString path = dir_.filePath(u"edit.ini"_s);
    WriteAll(path, before);
    // The path is the tool's second argument: {"set", "title=A"} becomes {"set", path, "title=A"}.
    arguments.insert(1, path);
    QCOMPARE(RunTool(arguments), 0);
    QCOMPARE(ReadAll(path), after);
}

// Rows about another key also carry u=YQ== (the letter a), because a file without an address fails
// the check by itself and would hide the reason for exit code 1. The findings are fragments of the
// output, not the whole of it.
void TestIniSettings::check_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("findings");
    QTest::newRow("all good") << QByteArray("[config]\nwidth=ODM4\nu=YQ==\n") << 0
                              << QStringList{u"width: \"838\""_s, u"title: absent"_s};
    QTest::newRow("plain text, not base64") << QByteArray("[config]\ntitle=Hello\nu=YQ==\n") << 1
                                            << QStringList{u"not well-formed Base64"_s};
    // gSA= is well-formed Base64 for the bytes 0x81 0x20. In code page 936 the byte 0x81 opens a
    // two-byte character and 0x20 cannot be its second half, so it is the text step that fails,
    // not the decoding.
    QTest::newRow("invalid in the code page") << QByteArray("[config]\ntitle=gSA=\nu=YQ==\n") << 1
                                              << QStringList{u"not valid text in code page 936"_s};
    // MTIg decodes to "12 " with a trailing blank. The check must not trim it: the value is no
    // integer, and the message shows the blank inside the quotes.
    QTest::newRow("width not a number") << QByteArray("[config]\nwidth=MTIg\nu=YQ==\n") << 1
                                        << QStringList{u"''12 '' is not a valid integer value"_s};
    QTest::newRow("empty address")
        << QByteArray("[config]\nu=\n") << 1 << QStringList{u"the address is empty"_s};
    QTest::newRow("no address at all")
        << QByteArray("[config]\n") << 1 << QStringList{u"u: absent"_s, u"the address is empty"_s};
    QTest::newRow("proxy and sites")
        << QByteArray(
               "[config]\nu=YQ==\nproxy=c29ja3M1Oi8vZ3c6MTA4MA==\nsites=aWRwLmV4YW1wbGUub3Jn\n")
        << 0 << QStringList{u"proxy: \"socks5://gw:1080\""_s, u"sites: \"idp.example.org\""_s};
    // The proxy address is well formed and has a scheme, host and port; the name and password
    // before the host are what make it fail.
    QTest::newRow("a proxy with a password")
        << QByteArray("[config]\nu=YQ==\nproxy=aHR0cDovL21lOnB3QGd3OjMxMjg=\n") << 1
        << QStringList{u"holds a user name or password; leave them out"_s};
    QTest::newRow("sites that are addresses")
        << QByteArray("[config]\nu=YQ==\nsites=aHR0cHM6Ly9pZHAuZXhhbXBsZS5vcmcv\n") << 1
        << QStringList{u"not host names: https://idp.example.org/"_s};
}

void TestIniSettings::check() {
    QFETCH(QByteArray, content);
    QFETCH(int, exitCode);
    QFETCH(QStringList, findings);
    const QString path = dir_.filePath(u"check.ini"_s);
    WriteAll(path, content);
    QString output;
    QCOMPARE(RunTool({u"check"_s, path}, &output), exitCode);
    for (const QString& f : findings)
        QVERIFY2(output.contains(f), qPrintable(output));
}

void TestIniSettings::setRefusesWhatTheKeyDoesNotTake() {
    const QString path = dir_.filePath(u"proxy.ini"_s);
    const QByteArray before = "[config]\r\nu=YQ==\r\n";
    WriteAll(path, before);
    QString output;
    QCOMPARE(RunTool({u"set"_s, path, u"proxy=proxy.corp:3128"_s}, &output), 1);
    QVERIFY2(output.contains(u"proxy: \"proxy.corp:3128\" is not a proxy address"_s),
             qPrintable(output));
    QCOMPARE(ReadAll(path), before);
    QCOMPARE(RunTool({u"set"_s, path, u"proxy=direct"_s, u"sites=idp.example.org"_s}), 0);
    QCOMPARE(ReadSettingFrom(path, u"proxy"_s, QString()), u"direct"_s);
}

// Exit code 1 stands for a known key with a value it does not take, 2 for an argument that is not
// accepted as an assignment at all. The message column is a fragment and stays empty where the
// command succeeds.
void TestIniSettings::setOptionalKeys_data() {
    QTest::addColumn<QString>("assignment");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said"); // on a refusal
    QTest::newRow("session kept") << u"session=keep"_s << 0 << QString();
    QTest::newRow("session ended") << u"session=end"_s << 0 << QString();
    QTest::newRow("session, another word")
        << u"session=forever"_s << 1
        << u"session: \"forever\" is neither keep (sign-ins outlast the run) nor end"_s;
    QTest::newRow("negotiate hosts") << u"negotiate=*.corp.example, intranet"_s << 0 << QString();
    QTest::newRow("negotiate, an address with a scheme")
        << u"negotiate=https://intranet/"_s << 1 << u"not host names: https://intranet/"_s;
    QTest::newRow("negotiate, a wildcard inside a name")
        << u"negotiate=*corp.example"_s << 1 << u"not host names: *corp.example"_s;
    QTest::newRow("schemes") << u"schemes=ssh, vnc:"_s << 0 << QString();
    // One bad entry refuses the whole list, although ssh passes in the row above; the message
    // names the bad entry.
    QTest::newRow("schemes, one that never leaves the program")
        << u"schemes=ssh, javascript"_s << 1
        << u"schemes: not schemes that leave the program: javascript"_s;
    QTest::newRow("an agent") << u"agent=Mozilla/5.0 (X11; Linux x86_64) Portal/2.0"_s << 0
                              << QString();
    QTest::newRow("colors") << u"colors=dark"_s << 0 << QString();
    QTest::newRow("colors, another word")
        << u"colors=night"_s << 1 << u"colors: \"night\" is none of dark, light and desktop"_s;
    QTest::newRow("an agent of two lines")
        << u"agent=Portal/2.0\r\nX-Injected: 1"_s << 1
        << u"agent: an agent is one line of printable characters"_s;
    QTest::newRow("a proxy") << u"proxy=https://proxy.corp:8443"_s << 0 << QString();
    QTest::newRow("a proxy without a scheme")
        << u"proxy=proxy.corp:3128"_s << 1 << u"is not a proxy address"_s;
    QTest::newRow("a zoom") << u"zoom=150%"_s << 0 << QString();
    QTest::newRow("a zoom out of range")
        << u"zoom=20"_s << 1 << u"zoom: \"20\" is not a zoom from 25 to 500 percent"_s;
    QTest::newRow("counter") << u"counter=1"_s << 0 << QString();
    QTest::newRow("counter, a word")
        << u"counter=yes"_s << 1 << u"\"yes\" is neither 1 (show the unread count) nor 0"_s;
    QTest::newRow("passwords") << u"passwords=0"_s << 0 << QString();
    QTest::newRow("passwords, a word")
        << u"passwords=off"_s << 1 << u"\"off\" is neither 0 (keep no passwords) nor 1"_s;
    QTest::newRow("sites") << u"sites=idp.example.org, sso.example.net"_s << 0 << QString();
    QTest::newRow("sites, an address")
        << u"sites=https://idp.example.org/"_s << 1 << u"not host names"_s;
    QTest::newRow("width") << u"width=1024"_s << 0 << QString();
    QTest::newRow("width, not a number")
        << u"width=wide"_s << 1 << u"''wide'' is not a valid integer value"_s;
    // The organisation's own keys go in its policy files only.
    QTest::newRow("an organisation's key")
        << u"downloads=0"_s << 2 << u"not a KEY=VALUE: downloads=0"_s;
}

// The optional keys take what the program reads, and nothing else is written.
void TestIniSettings::setOptionalKeys() {
    QFETCH(QString, assignment);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    const QString path = dir_.filePath(u"signin.ini"_s);
    const QByteArray before = "[config]\r\nu=YQ==\r\n";
    WriteAll(path, before);
    QString output;
    QCOMPARE(RunTool({u"set"_s, path, assignment}, &output), exitCode);
    // Splits at the first equals sign, so a value with another one in it would stay whole.
    const QString key = assignment.section(u'=', 0, 0);
    if (exitCode != 0) {
        QVERIFY2(output.contains(said), qPrintable(output));
        QCOMPARE(ReadAll(path), before);
        return;
    }
    QCOMPARE(ReadSettingFrom(path, key, QString()), assignment.section(u'=', 1));
    // check has to accept what set let through and show the value exactly as typed, such as 150%
    // with its percent sign. The u=YQ== written above is needed here, as check fails a file
    // without an address.
    QCOMPARE(RunTool({u"check"_s, path}, &output), 0);
    QVERIFY2(output.contains(key + u": \""_s + assignment.section(u'=', 1) + u'"'),
             qPrintable(output));
}

// The README's table of keys is the table the tool and the program read, and the help names
// every key with its meaning.
void TestIniSettings::keyTableIsTheReadmes() {
    QString table, help;
    QCOMPARE(RunTool({u"keys"_s}, &table), 0);
    const QString readme =
        QString::fromUtf8(ReadAll(QStringLiteral(CORVELLA_SOURCE_DIR "/README.md")));
    const QString begin = u"<!-- The table of keys"_s, end = u"<!-- end of the table of keys -->"_s;
    QVERIFY(readme.contains(begin) && readme.contains(end));
    // Cuts the table out in three steps: what follows the marker's first words, then what follows
    // the end of that comment, then what stands before the end marker. The result must equal the
    // tool's output exactly, spacing included.
    const QString inReadme = readme.section(begin, 1).section(u"-->\n"_s, 1).section(end, 0, 0);
    QCOMPARE(inReadme, table);
    QCOMPARE(RunTool({u"--help"_s}, &help), 0);
    // simplified() turns line breaks and runs of blanks into single spaces, so a meaning that the
    // help wraps over several lines is still found as one string.
    const QString keys = help.section(u"\nKeys:\n"_s, 1).section(u"\nOptions"_s, 0, 0).simplified();
    for (const QString& line : table.split(u'\n', Qt::SkipEmptyParts).mid(2)) {
        const QStringList cells = line.split(u" | "_s);
        // The two rows skipped above are the heading and the rule under it. In the others the
        // first cell still has the opening bar: "| `title`" loses two characters in front and one
        // behind, then the remaining backtick, which leaves title. The fourth cell holds the
        // meaning.
        const QString key = cells[0].mid(2).chopped(1).remove(u'`');
        QVERIFY2(keys.contains(key + u' ' + cells[3].simplified()),
                 qPrintable(key + u"\n"_s + keys));
    }
}

// With the organisation's policies: check says where each value comes from, set refuses a key
// the organisation manages, and a policy file others may write counts for nothing.
void TestIniSettings::policiesInCheckAndSet() {
    QTemporaryDir work;
    const QString policies = work.filePath(u"policies"_s);
    QDir().mkpath(policies + u"/managed"_s);
    QDir().mkpath(policies + u"/recommended"_s);
    // Policy files hold plain values, not Base64 as dat.ini does. The zoom=200 stands under a host
    // other than the site's portal.corp.example, so it must not show in the result.
    WriteAll(policies + u"/managed/10-org.ini"_s, "passwords=0\n[erp.corp.example]\nzoom=200\n");
    // zoom=130 loses to the 110 in dat.ini, while proxy is set nowhere else and therefore applies.
    WriteAll(policies + u"/recommended/10-org.ini"_s, "zoom=130\nproxy=direct\n");
    WriteAll(policies + u"/managed/20-loose.ini"_s, "session=keep\n");
    // These bits make mode 0606. As other users may write to the file, its session=keep is ignored
    // and check reports the default, end.
    QFile::setPermissions(policies + u"/managed/20-loose.ini"_s,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther |
                              QFile::WriteOther);
    const QString site = work.filePath(u"portal"_s);
    QDir().mkpath(site);
    QCOMPARE(RunTool({u"new"_s, site + u"/dat.ini"_s, u"u=https://portal.corp.example/"_s,
                      u"zoom=110"_s, u"passwords=1"_s}),
             0);
    const QByteArray before = ReadAll(site + u"/dat.ini"_s);
    QString output;
    // An overridden key and a policy file left out are reported without being failures, so the
    // exit code is 0. The folder stands for the dat.ini in it.
    QCOMPARE(RunTool({u"check"_s, site, u"--policies"_s, policies}, &output), 0);
    const QString managed = policies + u"/managed/10-org.ini"_s;
    for (const QString& line :
         {u"passwords: \"0\" (managed, "_s + managed + u')',
          u"dat.ini's \"1\" does not hold: the key is managed"_s, u"zoom: \"110\" (deployment)"_s,
          u"proxy: \"direct\" (recommended, "_s + policies + u"/recommended/10-org.ini)"_s,
          u"session: absent, the program uses \"end\" (default)"_s, u"20-loose.ini; left out"_s})
        QVERIFY2(output.contains(line), qPrintable(line + u"\n in \n"_s + output));
    // dat.ini already holds this very 1, and the command is refused all the same: what counts is
    // that the key is managed, not whether the value would change. zoom, which is merely
    // recommended, can still be set below.
    QCOMPARE(RunTool({u"set"_s, site, u"--policies"_s, policies, u"passwords=1"_s}, &output), 1);
    QVERIFY2(output.contains(u"passwords is managed by the organisation"_s), qPrintable(output));
    QCOMPARE(ReadAll(site + u"/dat.ini"_s), before);
    QCOMPARE(RunTool({u"set"_s, site, u"--policies"_s, policies, u"zoom=140"_s}, &output), 0);
    QCOMPARE(ReadSettingFrom(site + u"/dat.ini"_s, u"zoom"_s, QString()), u"140"_s);
}

CORVELLA_TOOL_TEST_MAIN(TestIniSettings)
#include "tst_ini_settings.moc"
