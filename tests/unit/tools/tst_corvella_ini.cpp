// The dat.ini tool: values round-trip through the program's own decoder, files are edited
// without touching anything else, and the check command finds what the program would hit.
#include "platform/core/AnsiCodePage.h"
#include "platform/core/IniFile.h"
#include "platform/literals/StringLiterals.h"
#include "settings/Base64.h"
#include "settings/Deployment.h"
#include "settings/SettingsFile.h"
#include "support/PageServer.h"
#include "support/PrivateFolder.h"
#include "tools/SettingsEditor.h"
#include "tools/SiteFetcher.h"
#include "tools/SiteIdentity.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the tool; with `home`, in that HOME (and its XDG folders), and with `runtime` as the
// user's runtime folder.
int RunTool(const QStringList& arguments, QString* output = nullptr,
            const QString& home = QString(), const QString& runtime = QString()) {
    QProcess tool;
    // Without `home` the tool inherits the test's environment unchanged, and `runtime` then has no
    // effect.
    if (!home.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, home);
        // These would take precedence over HOME. Left in place, the tool could write into the real
        // folders of the user who runs the tests.
        for (const char* xdg : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            env.remove(QString::fromLatin1(xdg));
        if (!runtime.isEmpty())
            env.insert(u"XDG_RUNTIME_DIR"_s, runtime);
        tool.setProcessEnvironment(env);
    }
    tool.start(QStringLiteral(CORVELLA_INI), arguments);
    // Waits without running this thread's event loop, so a server living in the test could not
    // answer the tool meanwhile; RunToolServed is for that.
    tool.waitForFinished(10000);
    // Standard output comes first and standard error after it, whatever order the lines were
    // printed in. A test that needs an exact output therefore depends on the other stream being
    // empty.
    if (output)
        *output = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    // A crash gives -1, which no test here expects, so it cannot pass for a refusal.
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

// Runs the tool while this thread's event loop goes on (a local server of the test answers it).
int RunToolServed(const QStringList& arguments, QString* output, const QString& home) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, home);
    // The proxy variables go too: the tool has to reach the test's server by the deployment's own
    // settings, not through a proxy of the machine the test runs on.
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "http_proxy",
                             "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
        env.remove(QString::fromLatin1(name));
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(CORVELLA_INI), arguments);
    // qWaitFor keeps handling events while it polls the process, which is what lets the server
    // answer. A tool still running after 30 seconds is killed, and the caller then gets -1 for the
    // abnormal exit.
    if (!QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning; }, 30000))
        tool.kill();
    tool.waitForFinished(1000);
    *output = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

// Gives a square, plain blue PNG with `side` pixels to an edge, as the bytes a server would send.
// The buffer writes straight into `bytes`, so no file is needed.
QByteArray Png(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Gives the raw bytes with their line ends as they are. A file that cannot be opened reads as
// empty, so a test that expects content fails on a missing file as well.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Replaces the whole file and does not open it in text mode: \r\n in a test's content reaches the
// disk as written, which the tests that compare line ends depend on.
void WriteAll(const QString& path, const QByteArray& content) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content);
}

// The permission bits of `path` (its mode without the file type).
unsigned Mode(const QString& path) {
    // The mask keeps the setuid, setgid and sticky bits along with the usual nine. A path that
    // cannot be examined gives 0, which differs from the 0700 the tests look for.
    struct stat info {};
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Every file and folder under `root`, relative to it.
QStringList Listing(const QString& root) {
    QStringList paths;
    // Hidden entries count, because what the tool makes in a HOME lies under .local and .config.
    // Folders are listed too, so an empty folder left behind shows up as a difference.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << QDir(root).relativeFilePath(it.next());
    // The iterator promises no order, so two listings can be compared only after sorting.
    paths.sort();
    return paths;
}

// A program folder as the package installs one: the program, its library and its skin.
void MakeProgramFolder(const QString& folder) {
    QDir().mkpath(folder);
    WriteAll(folder + u"/corvella"_s, "#!/bin/sh\n");
    // The file has to be executable by its owner, as the program it plays the part of is. WriteAll
    // by itself makes a plain file.
    QFile::setPermissions(folder + u"/corvella"_s, QFile::ReadOwner | QFile::ExeOwner);
    WriteAll(folder + u"/corvella-program.so"_s, "");
    WriteAll(folder + u"/System4-BLACK2.skn"_s, "skin");
    // listAndForget expects to find this version again in the output of "list --json".
    WriteAll(folder + u"/corvella-version"_s, "9.8.7\n");
}

} // namespace

// Runs the corvella-ini executable as its users do and judges it by its exit code, its output and
// the files it leaves. The codes the tests rely on are 0 for success, 1 for a refusal or a
// finding, 2 for a usage error and 3 for a file or folder it cannot work with. A refusal is
// regularly followed by a comparison of bytes or of a folder listing, since changing nothing is
// part of what is promised. Tests that install anything get a HOME of their own.
class TestCorvellaIni : public QObject {
    Q_OBJECT
  private slots:
    void roundTrip_data();
    void roundTrip();
    void unwritableCharacterRefusedFileUntouched();
    void editKeepsEverythingElse_data();
    void editKeepsEverythingElse();
    void check_data();
    void check();
    void installThenUninstall_data();
    void installThenUninstall();
    void installRefusesWhatIsNoDeployment();
    void installRefusesAFolderOthersCanChange_data();
    void installRefusesAFolderOthersCanChange();
    void installFailingHalfWayLeavesNothing_data();
    void installFailingHalfWayLeavesNothing();
    void siteIcons_data();
    void siteIcons();
    void fetchesOverHttpsOnly_data();
    void fetchesOverHttpsOnly();
    void installFromSite_data();
    void installFromSite();
    void setRefusesWhatTheKeyDoesNotTake();
    void setOptionalKeys_data();
    void setOptionalKeys();
    void trustListRemove();
    void usageErrors_data();
    void usageErrors();
    void helpShowsEachCommand_data();
    void helpShowsEachCommand();
    void siteLinksToTheProgram();
    void siteRefuses_data();
    void siteRefuses();
    void listAndForget();
    void inject();
    void keyTableIsTheReadmes();
    void guidesNameWhatExists_data();
    void guidesNameWhatExists();
    void policiesInCheckAndSet();
    void package();

  private:
    // Shared by the slots and kept until the object goes. Tests use different file names in it and
    // write their file anew before reading it, so they do not depend on the order they run in. It
    // is created with the test object, which is why main chooses the temporary folder before that.
    QTemporaryDir dir_;
};

// Pairs a text with a code page that can hold it. The text need not suit the locale of the test:
// roundTrip decodes with the row's own page.
void TestCorvellaIni::roundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("codePage");
    QTest::newRow("ascii address") << "https://example.org/a?b=c&d=%20" << 936u;
    QTest::newRow("chinese, 936") << "软件开发：我的网站" << 936u;
    QTest::newRow("cyrillic, 1251") << "Привет, мир" << 1251u;
    QTest::newRow("japanese, 932") << "日本語のタイトル" << 932u;
    // 5000 bytes become 6668 characters of Base64 (1667 groups of four), all in one value: a limit
    // on the length of a line anywhere on the way would cut it.
    QTest::newRow("long address") << QString(5000, u'a') << 936u;
}

void TestCorvellaIni::roundTrip() {
    QFETCH(QString, text);
    QFETCH(uint, codePage);
    const QString path = dir_.filePath(u"round.ini"_s);
    // "new" is run without --force, so the file of the row before has to go first.
    QFile::remove(path);
    QCOMPARE(
        RunTool({u"new"_s, path, u"--codepage"_s, QString::number(codePage), u"title="_s + text}),
        0);
    // The program's own path from file to display text.
    const QString value =
        *FindIniValue(IniFileText(ReadAll(path), codePage), u"config"_s, u"title"_s);
    // Undoes the writing step by step: the value as displayed goes back to the bytes of the code
    // page, these are decoded as Base64, and the result is read as text in the same page. Using
    // another page in either step would give other characters.
    QCOMPARE(Base64DecodeText(DisplayToAnsi(value, codePage).bytes, codePage), text);
    if (codePage == 936) // the code page of this test's locale: ReadSetting's own path
        QCOMPARE(ReadSettingFrom(path, u"title"_s, QString()), text);
}

void TestCorvellaIni::unwritableCharacterRefusedFileUntouched() {
    const QString path = dir_.filePath(u"keep.ini"_s);
    const QByteArray before = "; mine\r\n[config]\r\ntitle=eA==\r\n";
    WriteAll(path, before);
    QString output;
    // p1 comes first and is a good value, but the bad title refuses the whole command: nothing is
    // written until all the values are known to fit.
    QCOMPARE(RunTool({u"set"_s, path, u"p1=ok"_s, u"title=smile 😀"_s}, &output), 1);
    QVERIFY2(output.contains(u"title: the character \"😀\" (U+1f600) cannot be written in code "
                             "page 936"_s),
             qPrintable(output));
    QCOMPARE(ReadAll(path), before);
    // The pattern takes in hidden files and any name that starts with keep.ini. A count of 1 is
    // the file itself, so no half-written copy stayed beside it.
    QCOMPARE(QDir(dir_.path()).entryList({u"keep.ini*"_s}, QDir::Files | QDir::Hidden).size(), 1);
}

// The "after" column is compared byte by byte, so the line ends, comments, blank lines and other
// sections of a row are all part of what is expected.
void TestCorvellaIni::editKeepsEverythingElse_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("after");
    // Holds the cases an editor gets wrong: the same key in another section, a section and a key
    // spelled in another case, blanks around a key and its value, a comment after the last key,
    // and CRLF line ends.
    const QByteArray file = "; site A\r\n[other]\r\ntitle=keep\r\n\r\n[Config]\r\n  TITLE = "
                            "old \r\nwidth=ODM4\r\n; end\r\n[more]\r\nx=1\r\n";
    // The key is found in spite of its case and indentation, and its line is rewritten as a whole:
    // "  TITLE = old " becomes title=QQ==, the Base64 of A. The title in [other] is not the
    // program's and stays.
    QTest::newRow("set an existing key in place")
        << file << QStringList{u"set"_s, u"title=A"_s}
        << QByteArray("; site A\r\n[other]\r\ntitle=keep\r\n\r\n[Config]\r\ntitle=QQ==\r\n"
                      "width=ODM4\r\n; end\r\n[more]\r\nx=1\r\n");
    // The new line goes directly after width, before the comment that closes the section, and ends
    // in CRLF like the rest of the file.
    QTest::newRow("add a key after the section's last key")
        << file << QStringList{u"set"_s, u"u=a"_s}
        << QByteArray("; site A\r\n[other]\r\ntitle=keep\r\n\r\n[Config]\r\n  TITLE = old \r\n"
                      "width=ODM4\r\nu=YQ==\r\n; end\r\n[more]\r\nx=1\r\n");
    QTest::newRow("remove a key")
        << file << QStringList{u"remove"_s, u"width"_s}
        << QByteArray("; site A\r\n[other]\r\ntitle=keep\r\n\r\n[Config]\r\n  TITLE = old \r\n"
                      "; end\r\n[more]\r\nx=1\r\n");
    // The last line has no line end, so one has to be added before the new section; otherwise
    // [config] would be glued to x=1. The new lines use LF because the file does.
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
    // Asking for a key that is not there counts as success: the exit code is 0 and the file stays
    // the same to the byte.
    QTest::newRow("remove an absent key changes nothing")
        << file << QStringList{u"remove"_s, u"p4"_s} << file;
}

void TestCorvellaIni::editKeepsEverythingElse() {
    QFETCH(QByteArray, before);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, after);
    const QString path = dir_.filePath(u"edit.ini"_s);
    WriteAll(path, before);
    // The rows leave out the file, which belongs right after the command: {set, title=A} becomes
    // {set, path, title=A}.
    arguments.insert(1, path);
    QCOMPARE(RunTool(arguments), 0);
    QCOMPARE(ReadAll(path), after);
}

// An empty address is itself a finding, so the rows about other keys carry a value for u. Without
// it they would exit with 1 for the wrong reason.
void TestCorvellaIni::check_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("findings");
    // The absent title is mentioned but does not count against the file: a key left out takes its
    // default, and the exit code stays 0.
    QTest::newRow("all good") << QByteArray("[config]\nwidth=ODM4\nu=YQ==\n") << 0
                              << QStringList{u"width: \"838\""_s, u"title: absent"_s};
    // Hello has five characters, and Base64 comes in groups of four. The program itself would show
    // garbled text without an error, so check has to be stricter than the reader.
    QTest::newRow("plain text, not base64") << QByteArray("[config]\ntitle=Hello\nu=YQ==\n") << 1
                                            << QStringList{u"not well-formed Base64"_s};
    QTest::newRow("invalid in the code page") << QByteArray("[config]\ntitle=gSA=\nu=YQ==\n") << 1
                                              << QStringList{u"not valid text in code page 936"_s};
    // The value decodes to "12 ". The blank at its end is not trimmed away, and with it the text
    // is no number.
    QTest::newRow("width not a number") << QByteArray("[config]\nwidth=MTIg\nu=YQ==\n") << 1
                                        << QStringList{u"''12 '' is not a valid integer value"_s};
    QTest::newRow("empty address")
        << QByteArray("[config]\nu=\n") << 1 << QStringList{u"the address is empty"_s};
    // An absent u gives two lines: the key is missing, and the address the program would then use
    // is empty.
    QTest::newRow("no address at all")
        << QByteArray("[config]\n") << 1 << QStringList{u"u: absent"_s, u"the address is empty"_s};
    QTest::newRow("proxy and sites")
        << QByteArray(
               "[config]\nu=YQ==\nproxy=c29ja3M1Oi8vZ3c6MTA4MA==\nsites=aWRwLmV4YW1wbGUub3Jn\n")
        << 0 << QStringList{u"proxy: \"socks5://gw:1080\""_s, u"sites: \"idp.example.org\""_s};
    // The proxy address is well formed. It is refused for carrying a user name and a password,
    // which do not belong in this file.
    QTest::newRow("a proxy with a password")
        << QByteArray("[config]\nu=YQ==\nproxy=aHR0cDovL21lOnB3QGd3OjMxMjg=\n") << 1
        << QStringList{u"holds a user name or password; leave them out"_s};
    // sites takes bare host names. An address with a scheme and a path is reported and not
    // silently cut down to its host.
    QTest::newRow("sites that are addresses")
        << QByteArray("[config]\nu=YQ==\nsites=aHR0cHM6Ly9pZHAuZXhhbXBsZS5vcmcv\n") << 1
        << QStringList{u"not host names: https://idp.example.org/"_s};
}

void TestCorvellaIni::check() {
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

void TestCorvellaIni::setRefusesWhatTheKeyDoesNotTake() {
    const QString path = dir_.filePath(u"proxy.ini"_s);
    const QByteArray before = "[config]\r\nu=YQ==\r\n";
    WriteAll(path, before);
    QString output;
    // host:port without a scheme does not say which kind of proxy it is. It is refused before the
    // file is opened for writing anything, as the comparison of the bytes below shows.
    QCOMPARE(RunTool({u"set"_s, path, u"proxy=proxy.corp:3128"_s}, &output), 1);
    QVERIFY2(output.contains(u"proxy: \"proxy.corp:3128\" is not a proxy address"_s),
             qPrintable(output));
    QCOMPARE(ReadAll(path), before);
    // Two keys in one command; the first is read back with the program's own reader instead of
    // being looked for as text in the file.
    QCOMPARE(RunTool({u"set"_s, path, u"proxy=direct"_s, u"sites=idp.example.org"_s}), 0);
    QCOMPARE(ReadSettingFrom(path, u"proxy"_s, QString()), u"direct"_s);
}

// Most of the keys have a value that is taken and one that is not. A refused value exits with 1,
// but the organisation's key at the end exits with 2: "set" does not count it as a key at all, so
// the argument as a whole is a usage error.
void TestCorvellaIni::setOptionalKeys_data() {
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
    // The colon after vnc is allowed, and blanks after the comma too. The value is stored as it
    // was typed, not tidied.
    QTest::newRow("schemes") << u"schemes=ssh, vnc:"_s << 0 << QString();
    QTest::newRow("schemes, one that never leaves the program")
        << u"schemes=ssh, javascript"_s << 1
        << u"schemes: not schemes that leave the program: javascript"_s;
    QTest::newRow("an agent") << u"agent=Mozilla/5.0 (X11; Linux x86_64) Portal/2.0"_s << 0
                              << QString();
    QTest::newRow("colors") << u"colors=dark"_s << 0 << QString();
    QTest::newRow("colors, another word")
        << u"colors=night"_s << 1 << u"colors: \"night\" is none of dark, light and desktop"_s;
    // The value holds a line break. An agent is sent as one header line, so a second line could
    // not be part of it.
    QTest::newRow("an agent of two lines")
        << u"agent=Portal/2.0\r\nX-Injected: 1"_s << 1
        << u"agent: an agent is one line of printable characters"_s;
    QTest::newRow("a proxy") << u"proxy=https://proxy.corp:8443"_s << 0 << QString();
    QTest::newRow("a proxy without a scheme")
        << u"proxy=proxy.corp:3128"_s << 1 << u"is not a proxy address"_s;
    // The percent sign is accepted and kept in the file: setOptionalKeys compares the stored text
    // with the whole of 150%.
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
void TestCorvellaIni::setOptionalKeys() {
    QFETCH(QString, assignment);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    const QString path = dir_.filePath(u"signin.ini"_s);
    const QByteArray before = "[config]\r\nu=YQ==\r\n";
    WriteAll(path, before);
    QString output;
    QCOMPARE(RunTool({u"set"_s, path, assignment}, &output), exitCode);
    // Everything before the first "=" is the key. The value below is taken from there to the end
    // of the string, so a value with "=" in it would stay whole.
    const QString key = assignment.section(u'=', 0, 0);
    // On a refusal the reason has to be in the output and the file has to be as it was, with its
    // CRLF line ends. Nothing more can be checked, as there is no new value to read.
    if (exitCode != 0) {
        QVERIFY2(output.contains(said), qPrintable(output));
        QCOMPARE(ReadAll(path), before);
        return;
    }
    QCOMPARE(ReadSettingFrom(path, key, QString()), assignment.section(u'=', 1));
    // What "set" accepts, "check" must accept as well, and show with the same text. The address
    // already in the file keeps check from failing for another reason.
    QCOMPARE(RunTool({u"check"_s, path}, &output), 0);
    QVERIFY2(output.contains(key + u": \""_s + assignment.section(u'=', 1) + u'"'),
             qPrintable(output));
}

void TestCorvellaIni::trustListRemove() {
    QTemporaryDir deployment;
    const QString pem = dir_.filePath(u"server.pem"_s);
    QProcess openssl;
    // Makes a self-signed certificate with an unencrypted key, so that openssl does not stop to
    // ask for a passphrase. The test needs the openssl command on the machine.
    openssl.start(u"openssl"_s, {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s,
                                 u"-keyout"_s, dir_.filePath(u"server.key"_s), u"-out"_s, pem,
                                 u"-days"_s, u"30"_s, u"-subj"_s, u"/CN=intranet.corp.test"_s});
    QVERIFY(openssl.waitForFinished(30000) && openssl.exitCode() == 0);
    // The form the tool prints: SHA-256 in upper case, with a colon between the bytes. It is
    // worked out here from the file, so the tool's answer is compared with an independent one.
    const QString fingerprint = QString::fromLatin1(QSslCertificate::fromPath(pem)
                                                        .value(0)
                                                        .digest(QCryptographicHash::Sha256)
                                                        .toHex(':')
                                                        .toUpper());
    QString output;
    QCOMPARE(RunTool({u"trust"_s, deployment.path(), pem}, &output), 0);
    QVERIFY2(output.contains(fingerprint), qPrintable(output));
    // For the user alone, whatever the umask (022 here, see main).
    QCOMPARE(Mode(deployment.filePath(u"certificates"_s)), 0700u);
    // The stored file is named after the fingerprint in lower case without colons: 64 hex digits
    // and .pem. That name is what makes trusting the same certificate again land on the same file.
    QCOMPARE(Listing(deployment.path()),
             (QStringList{u"certificates"_s,
                          u"certificates/"_s + fingerprint.toLower().remove(u':') + u".pem"_s}));
    // Trusted again: the same one file.
    QCOMPARE(RunTool({u"trust"_s, deployment.path(), pem}), 0);
    // Two entries, the folder and the one certificate in it.
    QCOMPARE(Listing(deployment.path()).size(), 2);
    QCOMPARE(RunTool({u"trust"_s, deployment.path(), u"--list"_s}, &output), 0);
    QVERIFY2(output.contains(fingerprint) && output.contains(u"intranet.corp.test"_s),
             qPrintable(output));
    // Not a certificate, not a fingerprint held: refused, nothing changes.
    QCOMPARE(RunTool({u"trust"_s, deployment.path(), dir_.filePath(u"server.key"_s)}, &output), 1);
    // AB:CD has the form of a fingerprint but matches nothing held. That is a refusal, not a quiet
    // success.
    QCOMPARE(RunTool({u"trust"_s, deployment.path(), u"--remove"_s, u"AB:CD"_s}), 1);
    QCOMPARE(Listing(deployment.path()).size(), 2);
    // The fingerprint is accepted without colons and in lower case as well, so either the printed
    // form or the file's name can be given.
    QCOMPARE(
        RunTool({u"trust"_s, deployment.path(), u"--remove"_s, fingerprint.toLower().remove(u':')}),
        0);
    // Removing the last certificate leaves the empty folder in place.
    QCOMPARE(Listing(deployment.path()), QStringList{u"certificates"_s});
    QCOMPARE(RunTool({u"trust"_s, deployment.path() + u"/none"_s, pem}), 3);
}

// "lived" and "empty" describe what the HOME holds before the install. They are there for the
// uninstall: it has to take away its own files and folders while keeping folders that were there
// before, even empty ones.
void TestCorvellaIni::installThenUninstall_data() {
    QTest::addColumn<QString>("icon");  // "" the program's own, else a file of this kind
    QTest::addColumn<QString>("where"); // where the icon lands, under the hicolor theme
    QTest::addColumn<bool>("autostart");
    QTest::addColumn<bool>("lived");        // the HOME already has the folders, and more in them
    QTest::addColumn<QStringList>("empty"); // empty folders of others the HOME already has
    QTest::newRow("program icon, new home") << ""
                                            << "48x48/apps" << false << false << QStringList();
    QTest::newRow("program icon, autostart, lived-in home")
        << ""
        << "128x128/apps" << true << true << QStringList();
    // 100 is not a size of the icon theme, so the picture goes into the next larger one.
    // installThenUninstall also checks that the installed file really measures 128 by 128.
    QTest::newRow("PNG of 100 px, scaled up to 128")
        << "png"
        << "128x128/apps" << false << true << QStringList();
    QTest::newRow("SVG") << "svg"
                         << "scalable/apps" << true << false << QStringList();
    QTest::newRow("program icon, empty folders beside its own")
        << ""
        << "48x48/apps" << false << false
        << QStringList{u".local/share/icons/hicolor/22x22/apps"_s,
                       u".local/share/icons/hicolor/256x256"_s, u".config/autostart"_s};
    QTest::newRow("SVG, autostart, empty folders beside and in its own")
        << "svg"
        << "scalable/apps" << true << false
        << QStringList{u".local/share/icons/hicolor/48x48/apps"_s,
                       u".local/share/applications/kept"_s, u".config/autostart/kept"_s};
}

void TestCorvellaIni::installThenUninstall() {
    QFETCH(QString, icon);
    QFETCH(QString, where);
    QFETCH(bool, autostart);
    QFETCH(bool, lived);
    QFETCH(QStringList, empty);
    // One folder plays the user's HOME and the other the deployment, so a listing of the HOME
    // shows exactly what the installation did.
    QTemporaryDir home, site;
    WriteAll(site.filePath(u"dat.ini"_s), "[config]\ntitle=TXkgU2l0ZQ==\n"); // "My Site"
    WriteAll(site.filePath(u"corvella"_s), "#!/bin/sh\n");
    QFile::setPermissions(site.filePath(u"corvella"_s), QFile::ReadOwner | QFile::ExeOwner);
    WriteAll(site.filePath(u"corvella-program.so"_s), "");
    if (lived) {
        for (const QString& file : {u".local/share/applications/other.desktop"_s,
                                    u".local/share/icons/hicolor/48x48/apps/other.png"_s,
                                    u".config/autostart/other.desktop"_s}) {
            // WriteAll makes no folders, so the parent of each file comes first.
            QDir().mkpath(QFileInfo(home.filePath(file)).absolutePath());
            WriteAll(home.filePath(file), "x");
        }
    }
    // These folders hold nothing of the tool's. An uninstall that cleared away whatever is empty
    // would delete them too.
    for (const QString& folder : std::as_const(empty))
        QVERIFY(QDir().mkpath(home.filePath(folder)));
    QString iconFile;
    if (icon == u"png") {
        iconFile = site.filePath(u"icon.png"_s);
        QImage image(100, 100, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(iconFile));
    } else if (icon == u"svg") {
        iconFile = site.filePath(u"icon.svg"_s);
        WriteAll(iconFile, "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 8 8\"/>");
    }
    // Taken after the HOME has been prepared and before the tool runs: the listing after the
    // uninstall has to equal it.
    const QStringList before = Listing(home.path());

    QStringList arguments{u"install"_s, site.path()};
    if (!iconFile.isEmpty())
        arguments << u"--icon"_s << iconFile;
    if (autostart)
        arguments << u"--autostart"_s;
    QString output;
    QCOMPARE(RunTool(arguments, &output, home.path()), 0);
    // The name of the entry comes from the deployment's folder and is not known here, so the test
    // finds it by its beginning and requires exactly one.
    const QStringList entries =
        QDir(home.filePath(u".local/share/applications"_s)).entryList({u"corvella-*"_s});
    QCOMPARE(entries.size(), 1);
    // Cuts the 8 characters of .desktop. What remains is the deployment's name, which the icon's
    // file shares.
    const QString app = entries[0].chopped(8); // ".desktop"
    QVERIFY2(output.contains(entries[0]), qPrintable(output));
    QVERIFY(QFile::exists(home.filePath(u".local/share/icons/hicolor/"_s + where + u'/' + app +
                                        (icon == u"svg" ? u".svg"_s : u".png"_s))));
    if (icon == u"png")
        QCOMPARE(
            QImage(home.filePath(u".local/share/icons/hicolor/"_s + where + u'/' + app + u".png"_s))
                .size(),
            QSize(128, 128));
    // Compares presence with the row's flag, so it also fails when an autostart entry appears that
    // nobody asked for.
    QCOMPARE(QFile::exists(home.filePath(u".config/autostart/"_s + entries[0])), autostart);
    QVERIFY(ReadAll(home.filePath(u".local/share/applications/"_s + entries[0]))
                .contains("\nName=My Site\n"));

    QCOMPARE(RunTool({u"uninstall"_s, site.path()}, &output, home.path()), 0);
    // Covers both directions at once: nothing of the installation is left, and nothing that was
    // there before is missing.
    QCOMPARE(Listing(home.path()), before);
    // Nothing left to remove.
    QCOMPARE(RunTool({u"uninstall"_s, site.path()}, &output, home.path()), 1);
}

// The expected lists hold path and query alone. /favicon.ico closes each of them, because it is
// tried even when the page does not name it.
void TestCorvellaIni::siteIcons_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QStringList>("order"); // the icons' paths, in the order they are tried
    // The second link wins with 64 against 32, the larger of the two sizes the first one gives.
    // Its relative address is resolved against the page: b.png on /app/ becomes /app/b.png, and
    // &amp; in the attribute becomes a plain &.
    QTest::newRow("quotes, case, several sizes")
        << QByteArray("<LINK REL='Shortcut Icon' HREF='/a.png' sizes='16x16 32x32'>"
                      "<link rel=\"icon\" href=\"b.png?v=1&amp;x=2\" sizes=\"64x64\">")
        << QStringList{u"/app/b.png?v=1&x=2"_s, u"/a.png"_s, u"/favicon.ico"_s};
    // None of the three links states a size. The SVG fits any size and goes first, the touch icon
    // counts as 180, and an icon about which nothing is known comes after both.
    QTest::newRow("scalable first, then a touch icon's 180, then no size")
        << QByteArray("<link rel=icon href=/nosize.png><link rel=apple-touch-icon href=/t.png>"
                      "<link rel=icon type=image/svg+xml href=/logo>")
        << QStringList{u"/logo"_s, u"/t.png"_s, u"/nosize.png"_s, u"/favicon.ico"_s};
    // 192x96 does not count as a size of 192. The address appears in two links but is tried once,
    // and the stylesheet's link is passed over although it has an address too.
    QTest::newRow("a size that is not square counts as none, each address once")
        << QByteArray("<link rel=icon sizes=192x96 href=/wide.png><link rel=icon sizes=48x48 "
                      "href=/wide.png><link rel=stylesheet href=/style.css>")
        << QStringList{u"/wide.png"_s, u"/favicon.ico"_s};
}

void TestCorvellaIni::siteIcons() {
    QFETCH(QByteArray, head);
    QFETCH(QStringList, order);
    const QUrl page(u"https://desk.example.com/app/"_s);
    QStringList tried;
    // FromPage collects what the head names and Ranked puts it in the order of trying. Nothing is
    // fetched: the head is given as bytes and the page's address serves to resolve relative links.
    for (const SiteIdentity::Icon& icon :
         SiteIdentity::Ranked(SiteIdentity::FromPage(head, page).icons))
        tried << icon.address.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    QCOMPARE(tried, order);
}

// The rule works in one direction: a page over https allows https alone, while a page over http
// allows both.
void TestCorvellaIni::fetchesOverHttpsOnly_data() {
    QTest::addColumn<QString>("page"); // the deployment's address
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("fetched");
    QTest::newRow("https page, https icon") << "https://desk.example.com/"
                                            << "https://desk.example.com/a.png" << true;
    QTest::newRow("https page, http icon") << "https://desk.example.com/"
                                           << "http://desk.example.com/a.png" << false;
    // The host belongs to the same site, so http is the one thing that can rule it out.
    QTest::newRow("https page, http manifest of another of its hosts")
        << "https://desk.example.com/"
        << "http://cdn.example.com/app.webmanifest" << false;
    QTest::newRow("http page, http icon") << "http://desk.example.com/"
                                          << "http://desk.example.com/a.png" << true;
    QTest::newRow("http page, https icon") << "http://desk.example.com/"
                                           << "https://desk.example.com/a.png" << true;
    QTest::newRow("https page, another scheme") << "https://desk.example.com/"
                                                << "ftp://desk.example.com/a.png" << false;
}

// What a deployment reached over https is read over https alone, redirects included (Get
// asks OfTheSite at each hop).
void TestCorvellaIni::fetchesOverHttpsOnly() {
    QFETCH(QString, page);
    QFETCH(QString, address);
    QFETCH(bool, fetched);
    // The question is put to OfTheSite directly, so the table needs no server and no real
    // addresses.
    const SiteFetcher fetcher(QUrl(page), ProxySetting::Parse(u"direct"_s), TrustedCertificates(),
                              {});
    QCOMPARE(fetcher.OfTheSite(QUrl(address)), fetched);
}

void TestCorvellaIni::installFromSite_data() {
    QTest::addColumn<QByteArray>("head");     // the page's head
    QTest::addColumn<QByteArray>("manifest"); // served as /app.webmanifest; empty: none
    QTest::addColumn<bool>("favicon");        // a /favicon.ico of 64 px
    QTest::addColumn<bool>("titled");         // the deployment has a title of its own
    QTest::addColumn<bool>("proxied");        // reached through the deployment's proxy only
    QTest::addColumn<QString>("installed");   // the icon installed, under the hicolor theme
    QTest::addColumn<QString>("name");        // the menu entry's name
    QTest::addColumn<QByteArray>("logo");     // /icons/logo.svg; empty: a plain drawing
    const QByteArray manifestLink = "<link rel=manifest href=/app.webmanifest>";
    // Icons of 48, 192 and 512 px and an SVG; one more SVG, first in the list, on another host.
    const QByteArray full = R"({"name": "Ticket Desk", "short_name": "Tickets", "icons": [
        {"src": "http://localhost:PORT/elsewhere.svg", "sizes": "any", "type": "image/svg+xml"},
        {"src": "/icons/48.png", "sizes": "48x48", "type": "image/png"},
        {"src": "icons/192.png", "sizes": "192x192", "type": "image/png"},
        {"src": "/icons/512.png", "sizes": "512x512", "type": "image/png"},
        {"src": "/icons/mask.svg", "sizes": "any", "purpose": "maskable"},
        {"src": "/icons/logo.svg", "sizes": "any", "type": "image/svg+xml"}]})";
    // Same list with the SVG that would win replaced by a PNG of 100 px. The largest square icon
    // is then the one of 512, and the entries for another host and for the maskable purpose are
    // still there to be passed over.
    QByteArray pngsOnly = full;
    pngsOnly.replace(R"({"src": "/icons/logo.svg", "sizes": "any", "type": "image/svg+xml"})",
                     R"({"src": "/icons/100.png", "sizes": "100x100"})");
    // In the installed column %1 stands for the deployment's name, which is known only after the
    // run. The row offers a favicon as well, and installFromSite checks that it was not asked for.
    QTest::newRow("manifest with an SVG, no title")
        << manifestLink << full << true << false << false << "scalable/apps/%1.svg"
        << "Ticket Desk" << QByteArray();
    // The title in dat.ini goes before the name in the manifest: the entry is called My Desk, not
    // Ticket Desk.
    QTest::newRow("manifest with PNGs, a title of its own")
        << manifestLink << pngsOnly << false << true << false << "512x512/apps/%1.png"
        << "My Desk" << QByteArray();
    // The touch icon has 180 px and loses against the manifest's 512, so icons from both sources
    // are ranked together.
    QTest::newRow("a touch icon, smaller than the manifest's")
        << manifestLink + "<link rel=apple-touch-icon href=/touch.png>" << pngsOnly << false
        << false << false << "512x512/apps/%1.png"
        << "Ticket Desk" << QByteArray();
    // Nothing names the site here but the page's title, "Sign in", which describes the page and is
    // not used. The entry falls back to Corvella.
    QTest::newRow("only a favicon")
        << QByteArray() << QByteArray() << true << false << false << "64x64/apps/%1.png"
        << "Corvella" << QByteArray();
    // The page names an icon that the server does not have. The failed fetch does not fail the
    // installation: the program's own icon of 48 px goes in.
    QTest::newRow("no icon at all")
        << QByteArray("<link rel=icon href=/missing.png>") << QByteArray() << false << false
        << false << "48x48/apps/%1.png"
        << "Corvella" << QByteArray();
    QTest::newRow("behind the deployment's proxy")
        << QByteArray("<meta name=application-name content='Portal'>"
                      "<link rel=icon sizes=192x192 href=/icons/192.png>")
        << QByteArray() << false << false << true << "192x192/apps/%1.png"
        << "Portal" << QByteArray();
    // What a site names itself is text, and nothing a terminal or a launcher takes for more.
    QByteArray escapes = full;
    // Each kind of character to be dropped occurs once: escape, bell, the one-byte control U+009B,
    // the mark U+202E that reverses the direction, and delete. The printable characters around
    // them stay, which leaves "]0;ownedTicket2J Desk".
    escapes.replace(R"("name": "Ticket Desk")",
                    R"("name": "\u001b]0;owned\u0007Ticket\u009b2J \u202eDesk\u007f")");
    QTest::newRow("a name with terminal escapes and a direction mark")
        << manifestLink << escapes << true << false << false << "scalable/apps/%1.svg"
        << "]0;ownedTicket2J Desk" << QByteArray();
    // The raw escape byte is dropped and [31m stays as text. The entity &#9; is not decoded, so no
    // tab comes out of it and the name keeps it letter for letter.
    QTest::newRow("an application name with control characters")
        << QByteArray("<meta name=application-name content='Por&#9;tal\x1b[31m'>"
                      "<link rel=icon sizes=192x192 href=/icons/192.png>")
        << QByteArray() << false << false << false << "192x192/apps/%1.png"
        << "Por&#9;tal[31m" << QByteArray();
    // A scalable icon that is more than a drawing is left out: the next one is taken.
    const QByteArray svgOpen = "<svg xmlns='http://www.w3.org/2000/svg' "
                               "xmlns:xlink='http://www.w3.org/1999/xlink' viewBox='0 0 8 8'>";
    // References within the drawing (#c) and data: images are part of it, so this one is
    // installed. The rows that follow differ from it in one respect each and fall back to the PNG
    // of 512 px.
    QTest::newRow("a drawing with inner references")
        << manifestLink << full << false << false << false << "scalable/apps/%1.svg"
        << "Ticket Desk"
        << svgOpen + "<defs><circle id='c' r='2'/></defs><use xlink:href='#c'/>"
                     "<image href='data:image/png;base64,AAAA'/></svg>";
    QTest::newRow("a scalable icon with a script")
        << manifestLink << full << false << false << false << "512x512/apps/%1.png"
        << "Ticket Desk" << svgOpen + "<script>alert(1)</script></svg>";
    // onLoad is spelled with a capital, so the check for event attributes cannot depend on the
    // case.
    QTest::newRow("a scalable icon with an event attribute")
        << manifestLink << full << false << false << false << "512x512/apps/%1.png"
        << "Ticket Desk" << svgOpen + "<rect width='8' height='8' onLoad='alert(1)'/></svg>";
    QTest::newRow("a scalable icon that draws another file")
        << manifestLink << full << false << false << false << "512x512/apps/%1.png"
        << "Ticket Desk" << svgOpen + "<image xlink:href='file:///etc/passwd'/></svg>";
    // The drawing itself names no file; the entity declared in front of it does. The document type
    // has to be looked at, not just the elements.
    QTest::newRow("a scalable icon with an external entity")
        << manifestLink << full << false << false << false << "512x512/apps/%1.png"
        << "Ticket Desk"
        << QByteArray("<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY x SYSTEM "
                      "'file:///etc/passwd'>]>") +
               svgOpen + "<text>&x;</text></svg>";
    // There is an svg element inside, but the outermost element is html, and that decides.
    QTest::newRow("a scalable icon that is HTML")
        << manifestLink << full << false << false << false << "512x512/apps/%1.png"
        << "Ticket Desk"
        << QByteArray("<html><body><svg xmlns='http://www.w3.org/2000/svg'/></body></html>");
    QTest::newRow("a scalable icon that is not XML")
        << manifestLink << full << false << false << false << "512x512/apps/%1.png"
        << "Ticket Desk" << svgOpen + "<rect width='8'></svg>";
}

// The site's own icon and name, read as the deployment reaches the site and asked of no other
// host: a scalable icon first, else the largest square one, the favicon last, the program's
// own when there is none.
void TestCorvellaIni::installFromSite() {
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, manifest);
    QFETCH(bool, favicon);
    QFETCH(bool, titled);
    QFETCH(bool, proxied);
    QFETCH(QString, installed);
    QFETCH(QString, name);
    QFETCH(QByteArray, logo);
    PageServer server;
    const QString port = server.Url(QString()).section(u':', 2).section(u'/', 0, 0);
    server.SetPage(u"/desk/"_s, "<!doctype html><html><head><title>Sign in</title>" + head +
                                    "</head><body>Desk</body></html>");
    // Makes the server answer `path` with this body and this content type. A path not set up this
    // way or by SetPage stands for something the site does not have.
    auto serve = [&](const QString& path, const QByteArray& body, const QByteArray& type) {
        PageServer::Response response;
        response.headers = "Content-Type: " + type + "\r\n";
        response.body = body;
        server.SetResponse(path, response);
    };
    // The entry for another host points to localhost on this same port. A tool that followed it
    // would reach this server after all, and the request would be on record for the checks at the
    // end.
    if (!manifest.isEmpty())
        serve(u"/app.webmanifest"_s, QByteArray(manifest).replace("PORT", port.toLatin1()),
              "application/manifest+json");
    // All the sizes are served on each row, whether the page names them or not, so the choice
    // between them is the tool's and not a matter of what can be had.
    for (const int side : {48, 100, 192, 512})
        serve(u"/icons/%1.png"_s.arg(side), Png(side), "image/png");
    serve(u"/touch.png"_s, Png(180), "image/png");
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 8 8'/>";
    serve(u"/icons/logo.svg"_s, logo.isEmpty() ? svg : logo, "image/svg+xml");
    serve(u"/icons/mask.svg"_s, svg, "image/svg+xml");
    serve(u"/elsewhere.svg"_s, svg, "image/svg+xml");
    // Written in the ICO format and not as a renamed PNG, so the row covers reading what such a
    // file usually holds.
    if (favicon) {
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(Qt::green);
        QByteArray ico;
        QBuffer buffer(&ico);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "ICO"));
        serve(u"/favicon.ico"_s, ico, "image/x-icon");
    }

    QTemporaryDir home, site;
    MakeProgramFolder(site.path());
    // Through the proxy, the site's name reaches the server, which no resolver here knows.
    const QString page = proxied ? u"http://desk.corp.test/desk/"_s : server.Url(u"/desk/"_s);
    // The settings are put together by hand with Base64 values, so this test does not lean on the
    // "set" command for its input.
    QByteArray settings = "[config]\nu=" + page.toUtf8().toBase64() + "\n";
    if (titled)
        settings += "title=" + QByteArray("My Desk").toBase64() + "\n";
    // The test's server also plays the proxy: it receives the request for desk.corp.test, and the
    // port in the setting is its own.
    if (proxied)
        settings += "proxy=" + u"http://127.0.0.1:%1"_s.arg(port).toUtf8().toBase64() + "\n";
    WriteAll(site.filePath(u"dat.ini"_s), settings);

    QString output;
    // The page server runs in this thread. With RunTool, which blocks, the tool would wait for an
    // answer that cannot come.
    QCOMPARE(RunToolServed({u"install"_s, site.path(), u"--from-site"_s}, &output, home.path()), 0);
    const QStringList entries =
        QDir(home.filePath(u".local/share/applications"_s)).entryList({u"corvella-*"_s});
    QCOMPARE(entries.size(), 1);
    const QString app = entries[0].chopped(8);
    const QString icons = home.filePath(u".local/share/icons/hicolor/"_s);
    QVERIFY2(QFile::exists(icons + installed.arg(app)),
             qPrintable(Listing(icons).join(u'\n') + u"\n"_s + output));
    // A scalable icon has to arrive unchanged to the byte. If the row's drawing was one to be
    // refused, the output must say which address was left out; a row with the PNG of 512 px and
    // the ordinary drawing asks for neither.
    if (installed.endsWith(u".svg"_s))
        QCOMPARE(ReadAll(icons + installed.arg(app)), logo.isEmpty() ? svg : logo);
    else if (!logo.isEmpty())
        QVERIFY2(output.contains(u"the icon "_s + server.Url(u"/icons/logo.svg"_s) +
                                 u" is left out: "_s),
                 qPrintable(output));
    // What the tool says is text: no character but the line's end is a control character.
    for (const QChar c : output)
        QVERIFY2(c == u'\n' || (c.category() != QChar::Other_Control &&
                                c.direction() != QChar::DirRLO && c.direction() != QChar::DirLRO),
                 qPrintable(output));
    QVERIFY2(ReadAll(home.filePath(u".local/share/applications/"_s + entries[0]))
                 .contains("\nName=" + name.toUtf8() + "\n"),
             qPrintable(output));
    // 48x48 is the program's own icon. The user asked for the site's, so the tool has to say that
    // there was none.
    if (installed.startsWith(u"48x48"_s))
        QVERIFY2(output.contains(u"the site has no icon; the program's own is installed"_s),
                 qPrintable(output));
    // Nothing was asked of another host, and no icon past the one that was enough.
    for (const QString& request : server.Requests()) {
        if (proxied)
            QVERIFY2(request.startsWith(u"http://desk.corp.test/"_s), qPrintable(request));
        QVERIFY2(!request.contains(u"elsewhere"_s) && !request.contains(u"mask"_s),
                 qPrintable(request));
    }
    for (const QByteArray& host : server.Headers(u"/icons/512.png"_s, "Host"))
        QVERIFY(!host.startsWith("localhost"));
    // Icons are fetched in order until one will do. With an SVG or the 512 px icon in hand, asking
    // for the smaller ones would be needless traffic to the site.
    if (installed.endsWith(u".svg"_s) || installed.startsWith(u"512"_s))
        QVERIFY(!server.Requested(u"/favicon.ico"_s) && !server.Requested(u"/icons/48.png"_s));
}

// Builds the folder up piece by piece, so that each run gets past the check before it and stops at
// the next: the program, its library, the settings, then the icon. Swapping the steps would make
// the messages appear in another order.
void TestCorvellaIni::installRefusesWhatIsNoDeployment() {
    QTemporaryDir home, site;
    QString output;
    // No program in the folder.
    WriteAll(site.filePath(u"dat.ini"_s), "[config]\n");
    QCOMPARE(RunTool({u"install"_s, site.path()}, &output, home.path()), 1);
    QVERIFY2(output.contains(u"holds no corvella program"_s), qPrintable(output));
    // A program without its library: copied alone.
    WriteAll(site.filePath(u"corvella"_s), "#!/bin/sh\n");
    QFile::setPermissions(site.filePath(u"corvella"_s), QFile::ReadOwner | QFile::ExeOwner);
    QCOMPARE(RunTool({u"install"_s, site.path()}, &output, home.path()), 1);
    QVERIFY2(output.contains(u"without its library corvella-program.so"_s), qPrintable(output));
    // A program, no settings.
    QFile::remove(site.filePath(u"dat.ini"_s));
    WriteAll(site.filePath(u"corvella-program.so"_s), "");
    QCOMPARE(RunTool({u"install"_s, site.path()}, &output, home.path()), 1);
    QVERIFY2(output.contains(u"holds no dat.ini"_s), qPrintable(output));
    // An icon that is not one.
    WriteAll(site.filePath(u"dat.ini"_s), "[config]\n");
    WriteAll(site.filePath(u"icon.png"_s), "not an image");
    // The folder is complete now. A file that cannot be read as an icon gives 3, while the faults
    // of the folder itself gave 1.
    QCOMPARE(RunTool({u"install"_s, site.path(), u"--icon"_s, site.filePath(u"icon.png"_s)},
                     &output, home.path()),
             3);
    QVERIFY2(output.contains(u"is not an icon"_s), qPrintable(output));
    // After four failed runs the HOME is still completely empty, folders included.
    QCOMPARE(Listing(home.path()), QStringList());
}

void TestCorvellaIni::installRefusesAFolderOthersCanChange_data() {
    // Where the deployment is: "home" a folder in the HOME, "tmp" one in /tmp, else one in a
    // folder "above" of this mode ("owner" the user's, but another user's); "self" its own mode.
    QTest::addColumn<QString>("where");
    QTest::addColumn<uint>("above");
    QTest::addColumn<uint>("self");
    QTest::addColumn<QString>("why"); // what the refusal says of the folder it names; "": none
    QTest::newRow("in the home") << "home" << 0700u << 0700u << "";
    QTest::newRow("in a folder of the user's that others may read")
        << "above" << 0755u << 0755u << "";
    QTest::newRow("in a folder every user may write to")
        << "above" << 0777u << 0700u << "every user may write to it";
    // The sticky bit does not help: 01777 is refused with the same words as 0777.
    QTest::newRow("in a folder every user may write to, sticky")
        << "above" << 01777u << 0700u << "every user may write to it";
    QTest::newRow("in a folder its group may write to")
        << "above" << 0770u << 0700u << "its group may write to it";
    QTest::newRow("in /tmp") << "tmp" << 0u << 0700u << "every user may write to it";
    // The mode 0755 lets nobody else write, but the owner of a folder can change its mode at any
    // time, so a foreign owner is reason enough.
    QTest::newRow("in a folder of another user")
        << "owner" << 0755u << 0700u << "it belongs to another user";
    // Here the folder itself is at fault and not one above it. The message has another wording for
    // this case, without "is above it".
    QTest::newRow("a folder its group may write to")
        << "home" << 0700u << 0770u << "others may write to it";
}

// A launcher starts what is in the deployment's folder when the user logs in or clicks it: no
// other user may be able to change that folder or put another in its place.
void TestCorvellaIni::installRefusesAFolderOthersCanChange() {
    QFETCH(QString, where);
    QFETCH(uint, above);
    QFETCH(uint, self);
    QFETCH(QString, why);
    QTemporaryDir home, work;
    // Made on the /tmp row alone. It is declared out here because its destructor deletes the
    // folder, which has to exist until the end of the slot.
    std::unique_ptr<QTemporaryDir> inTmp;
    QString parent = work.path();
    if (where == u"home") {
        parent = home.path();
    } else if (where == u"tmp") {
        inTmp = std::make_unique<QTemporaryDir>(u"/tmp/corvella-ini-XXXXXX"_s);
        parent = inTmp->path();
    } else {
        parent = work.filePath(u"above"_s);
        QVERIFY(QDir().mkdir(parent));
        // Set by chmod after mkdir, because the umask applies to a new folder: with 022, a folder
        // made with 0777 would end up as 0755 and the row would test nothing.
        QVERIFY(chmod(QFile::encodeName(parent).constData(), above) == 0);
        // Giving a folder away takes root, so for an ordinary user this row is skipped and not
        // failed.
        if (where == u"owner" && chown(QFile::encodeName(parent).constData(), 4242, 4242) != 0)
            QSKIP("only the administrator gives a folder to another user");
    }
    const QString site = parent + u"/site"_s;
    QVERIFY(QDir().mkdir(site));
    QVERIFY(chmod(QFile::encodeName(site).constData(), self) == 0);
    WriteAll(site + u"/dat.ini"_s, "[config]\ntitle=TXkgU2l0ZQ==\n");
    WriteAll(site + u"/corvella"_s, "#!/bin/sh\n");
    QFile::setPermissions(site + u"/corvella"_s, QFile::ReadOwner | QFile::ExeOwner);
    WriteAll(site + u"/corvella-program.so"_s, "");
    // /tmp is the folder above the temporary one: the refusal names the nearest.
    const QString named = where == u"tmp" ? u"/tmp"_s : where == u"home" ? site : parent;

    QString output;
    // Run with --autostart, so that a refusal has more to leave undone: no menu entry, no icon and
    // no autostart entry may appear.
    const int exitCode = RunTool({u"install"_s, site, u"--autostart"_s}, &output, home.path());
    const QStringList entries =
        QDir(home.filePath(u".local/share/applications"_s)).entryList({u"corvella-*"_s});
    // The accepted rows show that the check is not too strict: being readable by others, as with
    // 0755, is no obstacle.
    if (why.isEmpty()) {
        QCOMPARE(exitCode, 0);
        QCOMPARE(entries.size(), 1);
        return;
    }
    QCOMPARE(exitCode, 1);
    QVERIFY2(output.contains(u"corvella-ini: "_s + site + u" is not installed: "_s),
             qPrintable(output));
    // When the fault is above the site, the message names both the folder and its fault, so the
    // user knows what to change. On the row about the site itself the two paths are equal and this
    // is left out.
    if (named != site)
        QVERIFY2(output.contains(u"as "_s + named + u" is above it and "_s + why),
                 qPrintable(output));
    QVERIFY2(output.contains(why), qPrintable(output));
    // The refusal ends with a way out: it names the HOME as a place where the deployment can be
    // put.
    QVERIFY2(output.contains(u"under your home ("_s + home.path() + u')'), qPrintable(output));
    // No entry, no icon, no folder for them.
    QVERIFY(!QFileInfo::exists(home.filePath(u".local"_s)));
    QVERIFY(!QFileInfo::exists(home.filePath(u".config"_s)));
}

void TestCorvellaIni::installFailingHalfWayLeavesNothing_data() {
    // A file where install makes a folder: the menu's, or the autostart's.
    QTest::addColumn<QString>("blocker");
    QTest::newRow("the menu folder") << ".local/share/applications";
    QTest::newRow("the autostart folder") << ".config/autostart";
}

// Half an install is none: the files written before the one that could not be go, and with
// them the folders made for them.
void TestCorvellaIni::installFailingHalfWayLeavesNothing() {
    QFETCH(QString, blocker);
    QTemporaryDir home, site;
    WriteAll(site.filePath(u"dat.ini"_s), "[config]\n");
    WriteAll(site.filePath(u"corvella"_s), "#!/bin/sh\n");
    QFile::setPermissions(site.filePath(u"corvella"_s), QFile::ReadOwner | QFile::ExeOwner);
    WriteAll(site.filePath(u"corvella-program.so"_s), "");
    // The parent has to be made so that a plain file can stand exactly where the tool wants a
    // folder.
    QDir().mkpath(QFileInfo(home.filePath(blocker)).absolutePath());
    WriteAll(home.filePath(blocker), "x");
    // The blocker and its parents are part of this listing, so the tool may not clean them up
    // either: .local/share was there before it came.
    const QStringList before = Listing(home.path());
    QString output;
    // The deployment is in order, so the failure comes in the middle of writing. It counts as a
    // problem with files (3), not as a refusal of the deployment (1).
    QCOMPARE(RunTool({u"install"_s, site.path(), u"--autostart"_s}, &output, home.path()), 3);
    QVERIFY2(output.contains(u"cannot make the folder of "_s + home.filePath(blocker)),
             qPrintable(output));
    QCOMPARE(Listing(home.path()), before);
}

// The options in the first rows do exist, for other commands. That shows that options are checked
// per command and not against one common list.
void TestCorvellaIni::usageErrors_data() {
    // The arguments, with DIR for a folder that holds a dat.ini; what the message names.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("check --icon") << QStringList{u"check"_s, u"DIR/dat.ini"_s, u"--icon"_s,
                                                 u"x.png"_s}
                                  << "check does not take --icon";
    QTest::newRow("install --force")
        << QStringList{u"install"_s, u"DIR"_s, u"--force"_s} << "install does not take --force";
    QTest::newRow("set --program")
        << QStringList{u"set"_s, u"DIR/dat.ini"_s, u"--program"_s, u"DIR"_s, u"title=x"_s}
        << "set does not take --program";
    QTest::newRow("remove --codepage")
        << QStringList{u"remove"_s, u"DIR/dat.ini"_s, u"--codepage"_s, u"936"_s, u"title"_s}
        << "remove does not take --codepage";
    QTest::newRow("list --autostart")
        << QStringList{u"list"_s, u"--autostart"_s} << "list does not take --autostart";
    QTest::newRow("trust --icon") << QStringList{u"trust"_s, u"DIR"_s, u"--icon"_s, u"x"_s}
                                  << "trust does not take --icon";
    // --list and --remove are each fine with trust, but they ask for two different things in one
    // call.
    QTest::newRow("trust two ways at once")
        << QStringList{u"trust"_s, u"DIR"_s, u"--list"_s, u"--remove"_s, u"AB"_s}
        << "trust takes a folder and a file";
    QTest::newRow("passwords, neither way")
        << QStringList{u"passwords"_s, u"DIR"_s} << "passwords takes --list or --forget HOST";
    QTest::newRow("passwords, both ways")
        << QStringList{u"passwords"_s, u"DIR"_s, u"--list"_s, u"--forget"_s, u"x"_s}
        << "passwords takes --list or --forget HOST";
    QTest::newRow("set without keys")
        << QStringList{u"set"_s, u"DIR/dat.ini"_s} << "usage: corvella-ini set FILE";
    QTest::newRow("install two folders")
        << QStringList{u"install"_s, u"DIR"_s, u"DIR"_s} << "usage: corvella-ini install DIR";
    // --codepage is the last argument, so there is nothing left to be its value. other.ini does
    // not exist, and the listing shows that it was not created.
    QTest::newRow("an option without its value")
        << QStringList{u"new"_s, u"DIR/other.ini"_s, u"title=x"_s, u"--codepage"_s}
        << "--codepage needs a value";
    QTest::newRow("an unknown command")
        << QStringList{u"make"_s, u"DIR"_s} << "unknown command make";
}

// A command takes its own options and operands; anything else is a usage error (2) that
// changes nothing.
void TestCorvellaIni::usageErrors() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir home, dir;
    WriteAll(dir.filePath(u"dat.ini"_s), "[config]\ntitle=TXkgU2l0ZQ==\n");
    // The rows are written before the temporary folder exists, so its path goes in here.
    // DIR/dat.ini turns into a real file in it, which makes the usage the one thing that is wrong.
    for (QString& argument : arguments)
        argument.replace(u"DIR"_s, dir.path());
    const QStringList before = Listing(dir.path());
    QString output;
    QCOMPARE(RunTool(arguments, &output, home.path()), 2);
    QVERIFY2(output.contains(message), qPrintable(output));
    // Names and content are checked separately, as the listing would not show a rewritten dat.ini.
    QCOMPARE(Listing(dir.path()), before);
    QCOMPARE(ReadAll(dir.filePath(u"dat.ini"_s)), QByteArray("[config]\ntitle=TXkgU2l0ZQ==\n"));
    QCOMPARE(Listing(home.path()), QStringList());
}

// The options are in alphabetical order, because the test sorts the names it finds in the synopsis
// before comparing. A new option has to be added at its place in that order.
void TestCorvellaIni::helpShowsEachCommand_data() {
    // A command and the options it takes.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QStringList>("options");
    QTest::newRow("new") << "new" << QStringList{u"--codepage"_s, u"--force"_s};
    QTest::newRow("set") << "set" << QStringList{u"--codepage"_s, u"--policies"_s};
    QTest::newRow("remove") << "remove" << QStringList();
    QTest::newRow("check") << "check" << QStringList{u"--codepage"_s, u"--policies"_s};
    QTest::newRow("keys") << "keys" << QStringList();
    QTest::newRow("package") << "package"
                             << QStringList{u"--autostart"_s, u"--output"_s, u"--version"_s};
    QTest::newRow("site") << "site" << QStringList{u"--codepage"_s, u"--program"_s};
    QTest::newRow("install") << "install"
                             << QStringList{u"--autostart"_s, u"--from-site"_s, u"--icon"_s};
    QTest::newRow("uninstall") << "uninstall" << QStringList();
    QTest::newRow("list") << "list" << QStringList{u"--json"_s};
    QTest::newRow("forget") << "forget" << QStringList();
    QTest::newRow("trust") << "trust" << QStringList{u"--client"_s, u"--list"_s, u"--remove"_s};
    QTest::newRow("passwords") << "passwords" << QStringList{u"--forget"_s, u"--list"_s};
    QTest::newRow("inject") << "inject" << QStringList{u"--list"_s, u"--remove"_s};
}

// --help gives every command a synopsis line naming the options it takes and a line under
// Commands; the command takes those options, refuses every other one a synopsis names, and
// its refusal shows the same synopsis.
void TestCorvellaIni::helpShowsEachCommand() {
    QFETCH(QString, command);
    QFETCH(QStringList, options);
    QString help;
    QCOMPARE(RunTool({u"--help"_s}, &help), 0);
    QVERIFY2(help.startsWith(u"Usage:\n"_s), qPrintable(help));
    // The synopses are everything up to the first blank line of the help.
    const QString synopses = help.section(u"\n\n"_s, 0, 0);
    QString synopsis;
    for (const QString& line : synopses.split(u'\n')) {
        const QString words = line.simplified();
        // The command has to end there or be followed by a blank. Comparing the beginning alone
        // would let one command match a longer one that starts with the same letters.
        if (words == u"corvella-ini "_s + command ||
            words.startsWith(u"corvella-ini "_s + command + u' '))
            synopsis = words;
    }
    QVERIFY2(!synopsis.isEmpty(), qPrintable(synopses));
    const QRegularExpression optionName(u"--[a-z-]+"_s);
    QStringList named;
    for (const QRegularExpressionMatch& match : optionName.globalMatch(synopsis))
        named << match.captured();
    // An option can stand in more than one place of a synopsis and is still listed once in the
    // row.
    named.removeDuplicates();
    named.sort();
    QCOMPARE(named, options);
    const QString commands = help.section(u"\nCommands:\n"_s, 1).section(u"\n\n"_s, 0, 0);
    QVERIFY2(commands.contains(QRegularExpression(
                 u"(^|\n)  "_s + QRegularExpression::escape(command) + u" +\\S"_s)),
             qPrintable(commands));

    // Collects the options of all commands and adds one that does not exist, so each command is
    // tried with its own options and with those of the others.
    QStringList tried{u"--unknown"_s};
    for (const QRegularExpressionMatch& match : optionName.globalMatch(synopses))
        tried << match.captured();
    tried.removeDuplicates();
    QTemporaryDir home;
    for (const QString& option : std::as_const(tried)) {
        QString output;
        // "list --json" is a whole command; every other one here lacks its operands.
        if (command == u"list" && options.contains(option)) {
            QCOMPARE(RunTool({command, option}, &output, home.path()), 0);
            continue;
        }
        // The exit code is 2 either way, since the operands are missing, so it cannot tell the
        // cases apart. The message can: "install --force" must say that install does not take
        // --force, while "install --icon" must complain of something else. The comparison below
        // asks for that sentence exactly when the option is not one of the command's own.
        QCOMPARE(RunTool({command, option}, &output, home.path()), 2);
        const QString refusal = command + u" does not take "_s + option + u"; usage: "_s +
                                synopsis + u" (see --help)"_s;
        QVERIFY2(output.contains(refusal) == !options.contains(option),
                 qPrintable(option + u": "_s + output));
    }
    QCOMPARE(Listing(home.path()), QStringList());
}

void TestCorvellaIni::siteLinksToTheProgram() {
    QTemporaryDir work;
    // Neither the site folder nor its parent exists yet; the command has to make them.
    const QString program = work.filePath(u"usr/lib/corvella"_s);
    MakeProgramFolder(program);
    const QString site = work.filePath(u"sites/mail"_s);
    QString output;
    QCOMPARE(RunTool({u"site"_s, site, u"--program"_s, program, u"title=Mail"_s,
                      u"u=https://mail.example.org/"_s},
                     &output),
             0);
    const QFileInfo link(site + u"/corvella"_s);
    QVERIFY(link.isSymLink());
    // The site holds a link and not a copy of the program, so an update of the program reaches the
    // site without touching its folder.
    QCOMPARE(link.symLinkTarget(), program + u"/corvella"_s);
    QCOMPARE(ReadAll(site + u"/System4-BLACK2.skn"_s), QByteArray("skin"));
    QVERIFY(QFileInfo(site + u"/corvella-launch"_s).isExecutable());
    // A site that others could write to would later be refused by "install", so the command must
    // not create one.
    QVERIFY(!(QFile::permissions(site) & (QFile::WriteGroup | QFile::WriteOther)));
    QCOMPARE(ReadSettingFrom(site + u"/dat.ini"_s, u"title"_s, QString()), u"Mail"_s);
    // Made again after the program moved: linked anew, its own skin and settings kept.
    WriteAll(site + u"/System4-BLACK2.skn"_s, "its own skin");
    const QString moved = work.filePath(u"opt/corvella"_s);
    MakeProgramFolder(moved);
    // Only p1 is given this time. The link has to change to the new place, while title, the edited
    // skin and the rest of dat.ini stay as they are.
    QCOMPARE(RunTool({u"site"_s, site, u"--program"_s, moved, u"p1=Sales"_s}, &output), 0);
    QCOMPARE(QFileInfo(site + u"/corvella"_s).symLinkTarget(), moved + u"/corvella"_s);
    QCOMPARE(ReadAll(site + u"/System4-BLACK2.skn"_s), QByteArray("its own skin"));
    QCOMPARE(ReadSettingFrom(site + u"/dat.ini"_s, u"title"_s, QString()), u"Mail"_s);
    QCOMPARE(ReadSettingFrom(site + u"/dat.ini"_s, u"p1"_s, QString()), u"Sales"_s);
}

void TestCorvellaIni::siteRefuses_data() {
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("message");
    QTest::newRow("a folder with a program of its own") << "portable"
                                                        << "a program of its own";
    QTest::newRow("a folder others may write to") << "group-writable"
                                                  << "others may write";
    QTest::newRow("no program to link to") << "no program"
                                           << "holds no corvella program";
    QTest::newRow("a file where the link goes") << "in the way"
                                                << "is in the way";
}

void TestCorvellaIni::siteRefuses() {
    QFETCH(QString, shape);
    QFETCH(QString, message);
    QTemporaryDir work;
    QString program = work.filePath(u"program"_s);
    // The program folder is complete on each row, so the refusal can come only from the shape
    // given to the site, or from the empty program path on the one row that asks for it.
    MakeProgramFolder(program);
    const QString site = work.filePath(u"site"_s);
    QDir().mkpath(site);
    if (shape == u"portable")
        MakeProgramFolder(site);
    else if (shape == u"group-writable")
        QFile::setPermissions(site, QFile::permissions(site) | QFile::WriteGroup);
    else if (shape == u"no program")
        program = work.filePath(u"empty"_s);
    else if (shape == u"in the way")
        WriteAll(site + u"/corvella"_s, "a file");
    // Taken after the row's shape has been set up. An equal listing afterwards means that no
    // dat.ini, skin or launcher was written before the refusal.
    const QStringList before = Listing(site);
    QString output;
    QCOMPARE(RunTool({u"site"_s, site, u"--program"_s, program, u"title=X"_s}, &output), 1);
    QVERIFY2(output.contains(message), qPrintable(output));
    QCOMPARE(Listing(site), before);
}

void TestCorvellaIni::listAndForget() {
    QTemporaryDir work;
    const QString home = work.filePath(u"home"_s);
    const QString runtime = work.filePath(u"runtime"_s);
    QDir().mkpath(home);
    QDir().mkpath(runtime);
    // The runtime folder is for its owner alone, as the XDG rules ask of XDG_RUNTIME_DIR.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString program = work.filePath(u"program"_s);
    MakeProgramFolder(program);
    const QString mail = work.filePath(u"sites/mail"_s);
    const QString crm = work.filePath(u"sites/crm"_s);
    QString output;
    QCOMPARE(RunTool({u"site"_s, mail, u"--program"_s, program, u"title=Mail"_s,
                      u"u=https://mail.example.org/"_s},
                     &output, home, runtime),
             0);
    QCOMPARE(
        RunTool({u"site"_s, crm, u"--program"_s, program, u"title=CRM"_s}, &output, home, runtime),
        0);
    // Only mail gets launchers, so the list has one deployment with them and one without.
    QCOMPARE(RunTool({u"install"_s, mail, u"--autostart"_s}, &output, home, runtime), 0);
    // The names are worked out from the folders with the same functions the program uses. crm's
    // has to be worked out before its folder is deleted below.
    const QString mailName = Deployment::AppName(Deployment::Id(mail));
    const QString crmName = Deployment::AppName(Deployment::Id(crm));
    // Both ran once, as the program keeps its storage; mail runs now (its lock is held, as the
    // running program holds it), crm's folder is gone since.
    const QString dataHome = home + u"/.local/share"_s;
    QVERIFY(Deployment::RecordFolder(mailName, dataHome, mail));
    QVERIFY(Deployment::RecordFolder(crmName, dataHome, crm));
    QDir().mkpath(home + u"/.cache/corvella/"_s + crmName);
    // The lock is held by this test process, which looks to the tool like a running program. It
    // stays held until the unlock further down, so mail counts as running for both lists and the
    // first attempt to forget it.
    QLockFile running(runtime + u'/' + mailName + u".lock"_s);
    QVERIFY(running.tryLock(0));
    // Deleted after RecordFolder has noted it: the record is now the one thing that still tells
    // where crm was.
    QVERIFY(QDir(crm).removeRecursively());

    QCOMPARE(RunTool({u"list"_s}, &output, home, runtime), 0);
    // Cuts out the part about one deployment, from its name to the name of the other or to the
    // end. This works whichever of the two is listed first, and a line found under the wrong
    // deployment does not count.
    const QString mailPart = output.section(mailName, 1).section(crmName, 0, 0);
    const QString crmPart = output.section(crmName, 1).section(mailName, 0, 0);
    for (const QString& line :
         {u"folder:    "_s + mail, u"title:     Mail"_s, u"address:   https://mail.example.org/"_s,
          u"program:   "_s + program + u"/corvella (a site)"_s,
          u"launcher:  "_s + dataHome + u"/applications/"_s + mailName + u".desktop"_s,
          u"autostart: "_s + home + u"/.config/autostart/"_s + mailName + u".desktop"_s,
          u"running:   yes"_s})
        QVERIFY2(mailPart.contains(line + u'\n'), qPrintable(line + u"\n in \n"_s + output));
    for (const QString& line : {u"folder:    "_s + crm + u"  (gone)"_s, u"launcher:  none"_s,
                                u"running:   no"_s, u"corvella-ini forget "_s + crmName})
        QVERIFY2(crmPart.contains(line), qPrintable(line + u"\n in \n"_s + output));

    // The same, as a fleet's tools read it.
    QCOMPARE(RunTool({u"list"_s, u"--json"_s}, &output, home, runtime), 0);
    QJsonParseError error;
    const QJsonArray list = QJsonDocument::fromJson(output.toUtf8(), &error).array();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(output));
    QJsonObject mailJson, crmJson;
    for (const QJsonValue& entry : list)
        (entry[u"name"_s] == mailName ? mailJson : crmJson) = entry.toObject();
    QCOMPARE(list.size(), 2);
    QCOMPARE(mailJson[u"folder"_s].toString(), mail);
    QCOMPARE(mailJson[u"title"_s].toString(), u"Mail"_s);
    QCOMPARE(mailJson[u"address"_s].toString(), u"https://mail.example.org/"_s);
    QCOMPARE(mailJson[u"program"_s].toString(), program + u"/corvella"_s);
    // This is the content of corvella-version from MakeProgramFolder, without its line end.
    QCOMPARE(mailJson[u"programVersion"_s].toString(), u"9.8.7"_s);
    QCOMPARE(mailJson[u"launcher"_s].toString(),
             dataHome + u"/applications/"_s + mailName + u".desktop"_s);
    QVERIFY(mailJson[u"autostart"_s].toString().endsWith(mailName + u".desktop"_s));
    QCOMPARE(mailJson[u"running"_s].toBool(), true);
    QCOMPARE(mailJson[u"packaged"_s].toBool(), false);
    QVERIFY(mailJson[u"managed"_s].isArray());
    QCOMPARE(crmJson[u"name"_s].toString(), crmName);
    QCOMPARE(crmJson[u"folderGone"_s].toBool(), true);
    // A missing launcher is a JSON null and not an empty string, so a script can tell "none" from
    // a path.
    QVERIFY(crmJson[u"launcher"_s].isNull());
    QCOMPARE(crmJson[u"running"_s].toBool(), false);

    // What is left of crm goes; mail's folder is there and it runs: it stays.
    QCOMPARE(RunTool({u"forget"_s, crmName}, &output, home, runtime), 0);
    QVERIFY(!QFileInfo::exists(Deployment::DataFolderOf(crmName, dataHome)));
    QVERIFY(!QFileInfo::exists(home + u"/.cache/corvella/"_s + crmName));
    // mail has two reasons against it, and they are tested one after the other: it runs, and once
    // the lock is released its folder still exists.
    QCOMPARE(RunTool({u"forget"_s, mailName}, &output, home, runtime), 1);
    QVERIFY2(output.contains(u"is running"_s), qPrintable(output));
    running.unlock();
    QCOMPARE(RunTool({u"forget"_s, mailName}, &output, home, runtime), 1);
    QVERIFY2(output.contains(u"is still there"_s), qPrintable(output));
    // The argument has to have the form of a deployment's name. Taken as a path, this one would
    // lead out of the data folder to the user's HOME.
    QCOMPARE(RunTool({u"forget"_s, u"../../home"_s}, &output, home, runtime), 1);
    QVERIFY2(output.contains(u"not the name of a deployment"_s), qPrintable(output));
    // After three refusals the data of mail is still there, and the list below still shows it.
    QVERIFY(QFileInfo::exists(Deployment::DataFolderOf(mailName, dataHome)));
    QCOMPARE(RunTool({u"list"_s}, &output, home, runtime), 0);
    QVERIFY(output.contains(mailName));
    QVERIFY(!output.contains(crmName));
}

// The deployment's own styles and scripts: kept in its folder's "inject", listed, taken away;
// what is neither a style nor a script is refused, and changes nothing.
void TestCorvellaIni::inject() {
    QTemporaryDir deployment, files;
    const QString css = files.filePath(u"hide-banner.css"_s);
    const QString js = files.filePath(u"reload.js"_s);
    const QString txt = files.filePath(u"notes.txt"_s);
    WriteAll(css, "#banner { display: none }");
    WriteAll(js, "setTimeout(() => location.reload(), 600000);");
    WriteAll(txt, "notes");
    QString output;
    QCOMPARE(RunTool({u"inject"_s, deployment.path(), css}, &output), 0);
    // The folder is made by the first file put into it and is open to its owner alone, in spite of
    // the umask of 022.
    QCOMPARE(Mode(deployment.filePath(u"inject"_s)), 0700u);
    QCOMPARE(RunTool({u"inject"_s, deployment.path(), js}, &output), 0);
    QCOMPARE(ReadAll(deployment.filePath(u"inject/reload.js"_s)),
             QByteArray("setTimeout(() => location.reload(), 600000);"));
    QCOMPARE(RunTool({u"inject"_s, deployment.path(), txt}, &output), 1);
    QVERIFY2(output.contains(u"a style is a .css file, a script a .js file"_s), qPrintable(output));
    QCOMPARE(RunTool({u"inject"_s, deployment.path(), u"--list"_s}, &output), 0);
    // The whole output is compared, so the order by name, the two blanks and the sizes are fixed:
    // 25 and 44 are the lengths of the two texts written above. The refused notes.txt does not
    // appear.
    QCOMPARE(output, u"hide-banner.css  25 bytes\nreload.js  44 bytes\n"_s);
    // --remove takes the name of a file in the folder. A path that leads out of it is refused, so
    // the command cannot be used on dat.ini.
    QCOMPARE(RunTool({u"inject"_s, deployment.path(), u"--remove"_s, u"../dat.ini"_s}, &output), 1);
    QCOMPARE(RunTool({u"inject"_s, deployment.path(), u"--remove"_s, u"reload.js"_s}, &output), 0);
    // The one script is gone and the style is still there, so the refused path before it removed
    // nothing either.
    QCOMPARE(QDir(deployment.filePath(u"inject"_s)).entryList(QDir::Files),
             QStringList{u"hide-banner.css"_s});
}

// The test's folders are made where no other user may write (support/PrivateFolder.h).
// The README's table of keys is the table the tool and the program read, and the help names
// every key with its meaning.
void TestCorvellaIni::keyTableIsTheReadmes() {
    QString table, help;
    QCOMPARE(RunTool({u"keys"_s}, &table), 0);
    const QString readme =
        QString::fromUtf8(ReadAll(QStringLiteral(CORVELLA_SOURCE_DIR "/README.md")));
    const QString begin = u"<!-- The table of keys"_s, end = u"<!-- end of the table of keys -->"_s;
    QVERIFY(readme.contains(begin) && readme.contains(end));
    // The opening marker is a comment with more text in it, so the table starts after the next -->
    // and its line end and runs to the closing marker. It has to equal the output of "keys" to the
    // character, so after a change to the keys that output is pasted in here.
    const QString inReadme = readme.section(begin, 1).section(u"-->\n"_s, 1).section(end, 0, 0);
    QCOMPARE(inReadme, table);
    QCOMPARE(RunTool({u"--help"_s}, &help), 0);
    const QString keys = help.section(u"\nKeys:\n"_s, 1).section(u"\nOptions"_s, 0, 0).simplified();
    // mid(2) passes over the heading and the line of dashes below it.
    for (const QString& line : table.split(u'\n', Qt::SkipEmptyParts).mid(2)) {
        const QStringList cells = line.split(u" | "_s);
        // The first cell still has the bar in front: from "| `zoom`" mid(2) takes the bar and the
        // blank, chopped the last backtick, and remove the other one, which leaves zoom.
        const QString key = cells[0].mid(2).chopped(1).remove(u'`');
        // The fourth cell is the meaning. Line breaks and runs of blanks are evened out on both
        // sides, because the help wraps its text and lines it up in columns.
        QVERIFY2(keys.contains(key + u' ' + cells[3].simplified()),
                 qPrintable(key + u"\n"_s + keys));
    }
}

// With the organisation's policies: check says where each value comes from, set refuses a key
// the organisation manages, and a policy file others may write counts for nothing.
void TestCorvellaIni::policiesInCheckAndSet() {
    QTemporaryDir work;
    const QString policies = work.filePath(u"policies"_s);
    QDir().mkpath(policies + u"/managed"_s);
    QDir().mkpath(policies + u"/recommended"_s);
    // passwords applies to all deployments. The zoom of 200 is under the name of another host, so
    // it must not reach this one, whose zoom stays 110.
    WriteAll(policies + u"/managed/10-org.ini"_s, "passwords=0\n[erp.corp.example]\nzoom=200\n");
    // A recommendation gives way to the deployment: zoom is set in dat.ini, so 130 loses against
    // 110, while proxy is not set there and takes "direct" from here.
    WriteAll(policies + u"/recommended/10-org.ini"_s, "zoom=130\nproxy=direct\n");
    // Its content is good and would change session. The permissions set next are the reason it
    // must not count, and the check further down expects session at its default.
    WriteAll(policies + u"/managed/20-loose.ini"_s, "session=keep\n");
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
    // A managed key that overrides dat.ini and a policy file left out are both reported, but
    // neither is a fault of the deployment, so the exit code is 0.
    QCOMPARE(RunTool({u"check"_s, site, u"--policies"_s, policies}, &output), 0);
    const QString managed = policies + u"/managed/10-org.ini"_s;
    for (const QString& line :
         {u"passwords: \"0\" (managed, "_s + managed + u')',
          u"dat.ini's \"1\" does not hold: the key is managed"_s, u"zoom: \"110\" (deployment)"_s,
          u"proxy: \"direct\" (recommended, "_s + policies + u"/recommended/10-org.ini)"_s,
          u"session: absent, the program uses \"\" (default)"_s, u"20-loose.ini; left out"_s})
        QVERIFY2(output.contains(line), qPrintable(line + u"\n in \n"_s + output));
    // Writing the value would have no effect, because the managed one overrides it. The command
    // refuses it and does not leave the user to wonder.
    QCOMPARE(RunTool({u"set"_s, site, u"--policies"_s, policies, u"passwords=1"_s}, &output), 1);
    QVERIFY2(output.contains(u"passwords is managed by the organisation"_s), qPrintable(output));
    QCOMPARE(ReadAll(site + u"/dat.ini"_s), before);
    // zoom is merely recommended by the policies, so the deployment may still choose its own.
    QCOMPARE(RunTool({u"set"_s, site, u"--policies"_s, policies, u"zoom=140"_s}, &output), 0);
    QCOMPARE(ReadSettingFrom(site + u"/dat.ini"_s, u"zoom"_s, QString()), u"140"_s);
}

// A site folder as a package for every user: what it holds, what it leaves out, what it says.
void TestCorvellaIni::package() {
    QTemporaryDir work;
    // The folder has a capital and a blank, which a Debian package name cannot contain; the
    // package and its folder become intranet-portal.
    const QString site = work.filePath(u"Intranet Portal"_s);
    QDir().mkpath(site + u"/inject"_s);
    QDir().mkpath(site + u"/certificates/client"_s);
    // The title is Chinese, so the name of the package cannot come from it, while the entry in the
    // menu still can.
    QCOMPARE(RunTool({u"new"_s, site + u"/dat.ini"_s, u"title=内网门户"_s,
                      u"u=https://portal.corp.example/"_s}),
             0);
    WriteAll(site + u"/System4-BLACK2.skn"_s, "skin");
    WriteAll(site + u"/inject/banner.css"_s, "#banner { display: none }");
    WriteAll(site + u"/certificates/corp-ca.pem"_s, "ca");
    // A client certificate with its key belongs to one person. The package is for all users of a
    // machine, so it has to stay out, and the tool has to say so.
    WriteAll(site + u"/certificates/client/me.p12"_s, "a key");
    const QString output = work.filePath(u"out"_s);
    QDir().mkpath(output);
    QString said;
    QCOMPARE(RunTool({u"package"_s, site, u"--autostart"_s, u"--version"_s, u"2.1"_s, u"--output"_s,
                      output},
                     &said),
             0);
    // The usual file name of a Debian package: name, version and architecture. It is "all" because
    // the package holds a link to the program and no machine code.
    const QString deb = output + u"/corvella-site-intranet-portal_2.1_all.deb"_s;
    QVERIFY2(said.startsWith(deb + u'\n'), qPrintable(said));
    QVERIFY2(said.contains(u"me.p12 is left out"_s), qPrintable(said));
    QProcess dpkg;
    dpkg.start(u"dpkg-deb"_s, {u"-c"_s, deb});
    QVERIFY(dpkg.waitForFinished());
    const QString contents = QString::fromUtf8(dpkg.readAllStandardOutput());
    const QString folder = u"/usr/lib/corvella-sites/intranet-portal"_s;
    // The deployment's name depends on its folder, so it has to be worked out from the place where
    // the package puts it and not from the folder it was built from.
    const QString app = Deployment::AppName(Deployment::Id(folder));
    // dpkg-deb lists paths with a dot in front (./usr/lib/...), which is added in the comparison.
    // The link is relative: from /usr/lib/corvella-sites/intranet-portal, two levels up and then
    // corvella/corvella is /usr/lib/corvella/corvella.
    for (const QString& path :
         {folder + u"/dat.ini"_s, folder + u"/System4-BLACK2.skn"_s,
          folder + u"/inject/banner.css"_s, folder + u"/certificates/corp-ca.pem"_s,
          folder + u"/corvella-launch"_s, folder + u"/corvella -> ../../corvella/corvella"_s,
          u"/usr/share/applications/"_s + app + u".desktop"_s,
          u"/etc/xdg/autostart/"_s + app + u".desktop"_s,
          u"/usr/share/icons/hicolor/48x48/apps/"_s + app + u".png"_s})
        QVERIFY2(contents.contains(u'.' + path), qPrintable(path + u"\n in \n"_s + contents));
    QVERIFY2(!contents.contains(u"me.p12"_s), qPrintable(contents));
    QVERIFY2(!contents.contains(u"root/root"_s) ||
                 !contents.contains(QString::number(getuid()) + u'/'),
             qPrintable(contents));
    dpkg.start(u"dpkg-deb"_s, {u"-f"_s, deb, u"Package"_s, u"Version"_s, u"Depends"_s});
    QVERIFY(dpkg.waitForFinished());
    // dpkg-deb prints the fields it was asked for in one block, which is compared as a whole. The
    // dependency matters because the link leads nowhere without the corvella package.
    QCOMPARE(QString::fromUtf8(dpkg.readAllStandardOutput()),
             u"Package: corvella-site-intranet-portal\nVersion: 2.1\nDepends: corvella\n"_s);
    // Debian's own checks of a package: no error.
    QProcess lintian;
    lintian.setProcessChannelMode(QProcess::MergedChannels);
    lintian.start(u"lintian"_s, {deb});
    // Asked separately, so that a machine without lintian fails with a message that says what to
    // install and not with an empty result.
    QVERIFY2(lintian.waitForStarted(), "lintian is not installed (scripts/install-deps.sh tests)");
    QVERIFY(lintian.waitForFinished(120000));
    const QString findings = QString::fromUtf8(lintian.readAll());
    // lintian starts a line with E: for an error. Its warnings and hints begin with other letters
    // and are accepted.
    QVERIFY2(!findings.contains(QRegularExpression(u"^E: "_s, QRegularExpression::MultilineOption)),
             qPrintable(findings));
    // A version has to begin with a digit. This is a mistake in the command line, hence 2 and not
    // 1.
    QCOMPARE(RunTool({u"package"_s, site, u"--version"_s, u"two"_s}, &said), 2);
    QVERIFY2(said.contains(u"two is not a package version"_s), qPrintable(said));
}

void TestCorvellaIni::guidesNameWhatExists_data() {
    QTest::addColumn<QString>("guide");
    QTest::newRow("README") << "README.md";
    QTest::newRow("the Chinese guide") << "docs/README.zh_CN.md";
}

// Every "corvella-ini COMMAND" and every `key` of a settings line the guides name is one the
// tool knows.
void TestCorvellaIni::guidesNameWhatExists() {
    QFETCH(QString, guide);
    const QString text =
        QString::fromUtf8(ReadAll(QStringLiteral(CORVELLA_SOURCE_DIR "/") + guide));
    // ReadAll gives nothing for a file that is missing, and a text without commands would agree
    // with any tool, so a moved guide has to fail here.
    QVERIFY(!text.isEmpty());
    QString help, keys;
    QCOMPARE(RunTool({u"--help"_s}, &help), 0);
    QCOMPARE(RunTool({u"keys"_s}, &keys), 0);
    const QString synopses = help.section(u"\n\n"_s, 0, 0);
    const QRegularExpression command(u"corvella-ini ([a-z]+)"_s);
    int commands = 0;
    for (const QRegularExpressionMatch& m : command.globalMatch(text)) {
        ++commands;
        // The character after the name has to be a blank or a line end, so a command cannot pass
        // as the beginning of a longer one. The line end added to the synopses serves a command
        // that stands last without operands.
        QVERIFY2((synopses + u'\n')
                     .contains(QRegularExpression(u"corvella-ini "_s + m.captured(1) + u"[ \n]"_s)),
                 qPrintable(m.captured(0)));
    }
    // The keys in the policy examples (key=value lines of an ini block).
    const QRegularExpression line(u"^([a-z0-9]+)=[^\n]*$"_s, QRegularExpression::MultilineOption);
    int settings = 0;
    for (const QRegularExpressionMatch& m : line.globalMatch(text)) {
        ++settings;
        // "keys" prints each key between backticks in the first column of its table, so matching
        // the bars as well keeps a word from the descriptions from counting as a key.
        QVERIFY2(keys.contains(u"| `"_s + m.captured(1) + u"` |"_s), qPrintable(m.captured(0)));
    }
    // If the guides were rewritten so that the patterns found nothing, the loops above would pass
    // without checking anything. The counts prevent that.
    QVERIFY(commands > 3 && settings > 3);
}

// Written out instead of using QTEST_GUILESS_MAIN, because the temporary folder and the umask have
// to be set before the test object exists.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Has to come before `test` is constructed, whose QTemporaryDir member is made at once.
    // "install" refuses a deployment below a folder that others may write to, so with temporary
    // folders directly in /tmp the tests that expect it to succeed would fail.
    PrivateFolder::UseForTemporaryFiles();
    // The usual umask, which the tool inherits: what it makes more private is its own doing.
    umask(022);
    // Constructed after the umask is set, so its folder and everything the slots create come under
    // the same conditions as the files of the tool.
    TestCorvellaIni test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_corvella_ini.moc"
