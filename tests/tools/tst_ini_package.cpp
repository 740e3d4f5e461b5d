// package: a site folder as a Debian package for every user.
#include "ToolRun.h"

#include "platform/literals/StringLiterals.h"
#include "settings/DeploymentStorage.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

// Builds site folders in a temporary place, runs the tool's package command on them and looks at
// the result from outside. The first test packs a sound site and reads the .deb back with dpkg-deb
// and lintian, so both must be installed. The second is driven by a table: a row names one change
// to an otherwise sound site, the exit code and the start of the message. It builds the site,
// makes that change, then checks the refusal and that the output folder stays empty.
class TestIniPackage : public QObject {
    Q_OBJECT
  private slots:
    void package();
    void packageRefuses_data();
    void packageRefuses();
};

// A site folder as a package for every user: what it holds, what it leaves out, what it says.
void TestIniPackage::package() {
    QTemporaryDir work;
    // The folder's name gives the package its name, lower-cased and with a hyphen for the space:
    // "Intranet Portal" becomes corvella-site-intranet-portal, installed in
    // corvella-sites/intranet-portal.
    const QString site = work.filePath(u"Intranet Portal"_s);
    QDir().mkpath(site + u"/inject"_s);
    QDir().mkpath(site + u"/certificates/client"_s);
    QCOMPARE(RunTool({u"new"_s, site + u"/dat.ini"_s, u"title=内网门户"_s,
                      u"u=https://portal.corp.example/"_s}),
             0);
    WriteAll(site + u"/System4-BLACK2.skn"_s, "skin");
    WriteAll(site + u"/inject/banner.css"_s, "#banner { display: none }");
    WriteAll(site + u"/certificates/corp-ca.pem"_s, "ca");
    // A client's key belongs to one person, and a package goes to every user: this file must be
    // missing from the .deb and named in the output, while the CA certificate beside it is packed.
    WriteAll(site + u"/certificates/client/me.p12"_s, "a key");
    const QString output = work.filePath(u"out"_s);
    QDir().mkpath(output);
    QString said;
    QCOMPARE(RunTool({u"package"_s, site, u"--autostart"_s, u"--version"_s, u"2.1"_s, u"--output"_s,
                      output},
                     &said),
             0);
    const QString deb = output + u"/corvella-site-intranet-portal_2.1_all.deb"_s;
    // The first line of the output is the package's path and nothing else, so a script can take it
    // from there.
    QVERIFY2(said.startsWith(deb + u'\n'), qPrintable(said));
    QVERIFY2(said.contains(u"me.p12 is left out"_s), qPrintable(said));
    QProcess dpkg;
    dpkg.start(u"dpkg-deb"_s, {u"-c"_s, deb});
    QVERIFY(dpkg.waitForFinished());
    const QString contents = QString::fromUtf8(dpkg.readAllStandardOutput());
    const QString folder = u"/usr/lib/corvella-sites/intranet-portal"_s;
    // The name comes from the folder the package installs to, not from the packager's own copy in
    // site: the launcher, autostart entry and icon in the package carry the installed path's name.
    const QString app = Deployment::AppName(Deployment::Id(folder));
    // dpkg-deb lists paths with a leading dot, hence the dot put before each one, and shows a link
    // with its target. From /usr/lib/corvella-sites/intranet-portal, ../../corvella/corvella leads
    // to /usr/lib/corvella/corvella.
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
    // Asked for several fields, dpkg-deb prints them with their names. The dependency on corvella
    // brings in the program, which the site's package only links to.
    dpkg.start(u"dpkg-deb"_s, {u"-f"_s, deb, u"Package"_s, u"Version"_s, u"Depends"_s});
    QVERIFY(dpkg.waitForFinished());
    QCOMPARE(QString::fromUtf8(dpkg.readAllStandardOutput()),
             u"Package: corvella-site-intranet-portal\nVersion: 2.1\nDepends: corvella\n"_s);
    // The description as the control file has always held it (one field: its value alone).
    dpkg.start(u"dpkg-deb"_s, {u"-f"_s, deb, u"Description"_s});
    QVERIFY(dpkg.waitForFinished());
    // In a control file the first line is the summary and the lines after it start with a space,
    // which marks them as part of the same field. The title and address of dat.ini end up in this
    // text.
    QCOMPARE(QString::fromUtf8(dpkg.readAllStandardOutput()),
             u"内网门户 as an application of its own\n"
             u" The site https://portal.corp.example/ in a window of its own,\n"
             u" with a menu entry for every user of the machine.\n"
             u" Each user keeps their own sign-ins and storage.\n"_s);
    // Debian's own checks of a package: no error.
    QProcess lintian;
    lintian.setProcessChannelMode(QProcess::MergedChannels);
    lintian.start(u"lintian"_s, {deb});
    QVERIFY2(lintian.waitForStarted(), "lintian is not installed (scripts/install-deps.sh tests)");
    // Two minutes, as lintian can take longer than the 30 seconds QProcess waits by default.
    QVERIFY(lintian.waitForFinished(120000));
    const QString findings = QString::fromUtf8(lintian.readAll());
    // MultilineOption lets ^ match at the start of every line, not just of the whole text. Lines
    // starting with "E: " are errors; warnings do not fail the test.
    QVERIFY2(!findings.contains(QRegularExpression(u"^E: "_s, QRegularExpression::MultilineOption)),
             qPrintable(findings));
    // A malformed version is a mistake in the arguments and ends with 2, where the refusals in the
    // table below end with 1 or 3.
    QCOMPARE(RunTool({u"package"_s, site, u"--version"_s, u"two"_s}, &said), 2);
    QVERIFY2(said.contains(u"two is not a package version"_s), qPrintable(said));
}

// Rows about who owns or can change a file, or about links, expect 1; rows about the text inside
// dat.ini expect 3. A message may stop early, since only the start of the output is compared.
void TestIniPackage::packageRefuses_data() {
    QTest::addColumn<QString>("shape");
    QTest::addColumn<int>("exitCode");
    // What the tool says; SITE is the site's folder, ABOVE the folder it is in, SECRET a file
    // only the packager may read, OUTSIDE a folder beside the site.
    QTest::addColumn<QString>("message");
    QTest::newRow("a folder another user owns")
        << "site of another user" << 1 << "SITE is not packed: it belongs to another user";
    QTest::newRow("a folder others may write to")
        << "site writable" << 1 << "SITE is not packed: others may write to it";
    // The site itself keeps its mode here: whoever can write to the folder above can rename the
    // site and put another in its place.
    QTest::newRow("in a folder every user may write to")
        << "above writable" << 1
        << "SITE is not packed: another user could replace it, as ABOVE is above it and every "
           "user may write to it";
    QTest::newRow("a script another user owns")
        << "script of another user" << 1
        << "SITE/inject/app.js is not packed: it belongs to another user";
    QTest::newRow("a script others may write to")
        << "script writable" << 1 << "SITE/inject/app.js is not packed: others may write to it";
    QTest::newRow("a symlink to a file only the packager may read")
        << "script linked" << 1
        << "SITE/inject/app.js is a symbolic link (to SECRET): a package takes files only";
    QTest::newRow("a symlinked skin")
        << "skin linked" << 1 << "SITE/System4-BLACK2.skn is a symbolic link (to SECRET)";
    QTest::newRow("inject/ a symlink to a folder outside")
        << "inject linked" << 1 << "SITE/inject is a symbolic link (to OUTSIDE)";
    // In a control file, a line that does not start with a space begins a new field: the address's
    // second line, "X-Injected: yes", would become a field of the package.
    QTest::newRow("an address with a line break")
        << "u with a line break" << 3
        << "the address (u) of SITE/dat.ini holds a control character (U+000A), which the "
           "package's control file does not take";
    // The title holds two control characters, U+001B and later U+0007; the message names the
    // first.
    QTest::newRow("a title with an escape")
        << "title with an escape" << 3
        << "the title of SITE/dat.ini holds a control character (U+001B)";
}

// What a package holds is root's on every machine it is installed on: its scripts run in every
// user's signed-in pages, its certificates are trusted. It is made only of the packager's own
// files, in folders nobody else can change, and its control file only of text.
void TestIniPackage::packageRefuses() {
    QFETCH(QString, shape);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir work;
    const QString above = work.filePath(u"above"_s);
    const QString site = above + u"/Portal"_s;
    const QString outside = work.filePath(u"outside"_s);
    const QString secret = work.filePath(u"secret.txt"_s);
    const QString output = work.filePath(u"out"_s);
    for (const QString& folder : {site + u"/inject"_s, outside, output})
        QVERIFY(QDir().mkpath(folder));
    WriteAll(secret, "only the packager's");
    // Mode 0600: a package that followed a link to this file would hand its content to every user.
    QVERIFY(QFile::setPermissions(secret, QFile::ReadOwner | QFile::WriteOwner));
    WriteAll(outside + u"/app.js"_s, "only the packager's");
    WriteAll(site + u"/inject/app.js"_s, "console.log('portal')");
    WriteAll(site + u"/System4-BLACK2.skn"_s, "skin");
    QString address = u"https://portal.corp.example/"_s;
    QString title = u"Portal"_s;
    if (shape == u"u with a line break")
        address += u"\nX-Injected: yes"_s;
    else if (shape == u"title with an escape")
        title += u"\x1b]0;owned\x07"_s;
    // Written by hand in the form the tool reads. Base64 keeps a line break or an escape inside
    // one value, where a raw line break would start a new line of the ini file.
    WriteAll(site + u"/dat.ini"_s, "[config]\nu=" + address.toUtf8().toBase64() +
                                       "\ntitle=" + title.toUtf8().toBase64() + "\n");
    // QFile::link does not replace an existing file, so the sound file goes first. The inject
    // folder needs removeRecursively instead, further down.
    const auto link = [](const QString& target, const QString& path) {
        return QFile::remove(path) && QFile::link(target, path);
    };
    // Without the right to change owners, this row alone is skipped; the others still run.
    if (shape == u"site of another user" && !GiveToAnotherUser(site))
        QSKIP("only the administrator gives a folder to another user");
    if (shape == u"script of another user" && !GiveToAnotherUser(site + u"/inject/app.js"_s))
        QSKIP("only the administrator gives a file to another user");
    // Write access for the group is enough to be refused, here and in the script's 0664; only the
    // folder above is opened to everyone.
    if (shape == u"site writable")
        QVERIFY(QFile::setPermissions(site, QFile::permissions(site) | QFile::WriteGroup));
    else if (shape == u"above writable")
        QVERIFY(chmod(QFile::encodeName(above).constData(), 0777) == 0);
    else if (shape == u"script writable")
        QVERIFY(chmod(QFile::encodeName(site + u"/inject/app.js"_s).constData(), 0664) == 0);
    else if (shape == u"script linked")
        QVERIFY(link(secret, site + u"/inject/app.js"_s));
    else if (shape == u"skin linked")
        QVERIFY(link(secret, site + u"/System4-BLACK2.skn"_s));
    else if (shape == u"inject linked")
        QVERIFY(QDir(site + u"/inject"_s).removeRecursively() &&
                QFile::link(outside, site + u"/inject"_s));

    QString said;
    QCOMPARE(RunTool({u"package"_s, site, u"--output"_s, output}, &said), exitCode);
    // The rows are written before the temporary paths exist, so the placeholders are filled in
    // here. The replacement is case-sensitive: "above" in the site's path is not taken for ABOVE.
    message.replace(u"SITE"_s, site)
        .replace(u"ABOVE"_s, above)
        .replace(u"SECRET"_s, secret)
        .replace(u"OUTSIDE"_s, outside);
    QVERIFY2(said.startsWith(u"corvella-ini: "_s + message), qPrintable(said));
    QVERIFY2(said.contains(u"; no package was made\n"_s), qPrintable(said));
    // Folders are counted as well as files: a refusal must not leave a half-built package or a
    // working folder behind.
    QCOMPARE(QDir(output).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

CORVELLA_TOOL_TEST_MAIN(TestIniPackage)
#include "tst_ini_package.moc"
