// site: a site folder linked to an installed program, and the folders it refuses.
#include "ToolRun.h"

#include "platform/literals/StringLiterals.h"
#include "settings/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

// Tests the command that builds a site folder around a program installed elsewhere. One test
// follows a site through its creation and a second run after the program has moved; the other
// shapes a folder or a program that must be refused, then checks the message and that the site's
// listing is the same as before. The program folders are made by a helper, inside a temporary
// folder that each run of a test creates for itself.
class TestIniSite : public QObject {
    Q_OBJECT
  private slots:
    void siteLinksToTheProgram();
    void siteRefuses_data();
    void siteRefuses();
};

// Neither sites nor sites/mail exists yet, so the command has to create both levels. The program
// is linked, whereas the skin is a file of the site's own that can be changed without touching the
// program.
void TestIniSite::siteLinksToTheProgram() {
    QTemporaryDir work;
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
    QCOMPARE(link.symLinkTarget(), program + u"/corvella"_s);
    QCOMPARE(ReadAll(site + u"/System4-BLACK2.skn"_s), QByteArray("skin"));
    QVERIFY(QFileInfo(site + u"/corvella-launch"_s).isExecutable());
    QVERIFY(!(QFile::permissions(site) & (QFile::WriteGroup | QFile::WriteOther)));
    QCOMPARE(ReadSettingFrom(site + u"/dat.ini"_s, u"title"_s, QString()), u"Mail"_s);
    // Made again after the program moved: linked anew, its own skin and settings kept.
    WriteAll(site + u"/System4-BLACK2.skn"_s, "its own skin");
    const QString moved = work.filePath(u"opt/corvella"_s);
    MakeProgramFolder(moved);
    // The second run names only p1, so title has to survive from the first one: settings are
    // merged into dat.ini, not written anew. The link is replaced while the edited skin stays.
    QCOMPARE(RunTool({u"site"_s, site, u"--program"_s, moved, u"p1=Sales"_s}, &output), 0);
    QCOMPARE(QFileInfo(site + u"/corvella"_s).symLinkTarget(), moved + u"/corvella"_s);
    QCOMPARE(ReadAll(site + u"/System4-BLACK2.skn"_s), QByteArray("its own skin"));
    QCOMPARE(ReadSettingFrom(site + u"/dat.ini"_s, u"title"_s, QString()), u"Mail"_s);
    QCOMPARE(ReadSettingFrom(site + u"/dat.ini"_s, u"p1"_s, QString()), u"Sales"_s);
}

// The messages are fragments in which PROGRAM and WORK stand for paths that are known only once
// the test has made its temporary folder.
void TestIniSite::siteRefuses_data() {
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
    // The site starts the program it links to, and at every login once installed with
    // --autostart: no other user may be able to change it (PROGRAM is its folder).
    QTest::newRow("a program of another user")
        << "program of another user"
        << "PROGRAM is not linked to: another user could change the program: PROGRAM: it "
           "belongs to another user";
    QTest::newRow("a program folder others may write to")
        << "program writable"
        << "the program: PROGRAM: others may write to it";
    QTest::newRow("a program's library others may write to")
        << "library writable"
        << "the program: PROGRAM/corvella-program.so: others may write to it";
    // The program folder itself is in order here. The folder above it is open to every user, and
    // whoever may write there can rename the program folder and put another in its place.
    QTest::newRow("a program in a folder every user may write to")
        << "program in shared"
        << "the program: PROGRAM: another user could replace it, as WORK/shared is above it and "
           "every user may write to it";
}

void TestIniSite::siteRefuses() {
    QFETCH(QString, shape);
    QFETCH(QString, message);
    QTemporaryDir work;
    QString program =
        work.filePath(shape == u"program in shared" ? u"shared/program"_s : u"program"_s);
    MakeProgramFolder(program);
    const QString site = work.filePath(u"site"_s);
    QDir().mkpath(site);
    // Starts from a sound site and program and spoils one thing for the row. The call in the
    // condition for another user does the work itself: if it succeeds, no later branch matches and
    // the test goes on, and if it fails, just this row is skipped. For "no program" the path is
    // pointed at a folder that is never made.
    if (shape == u"portable")
        MakeProgramFolder(site);
    else if (shape == u"group-writable")
        QFile::setPermissions(site, QFile::permissions(site) | QFile::WriteGroup);
    else if (shape == u"no program")
        program = work.filePath(u"empty"_s);
    else if (shape == u"in the way")
        WriteAll(site + u"/corvella"_s, "a file");
    else if (shape == u"program of another user" && !GiveToAnotherUser(program))
        QSKIP("only the administrator gives a folder to another user");
    else if (shape == u"program writable")
        QVERIFY(chmod(QFile::encodeName(program).constData(), 0777) == 0);
    else if (shape == u"library writable")
        QVERIFY(chmod(QFile::encodeName(program + u"/corvella-program.so"_s).constData(), 0664) ==
                0);
    else if (shape == u"program in shared")
        QVERIFY(chmod(QFile::encodeName(work.filePath(u"shared"_s)).constData(), 0777) == 0);
    message.replace(u"PROGRAM"_s, program).replace(u"WORK"_s, work.path());
    // Taken after the shape is set up, so that the file in the way or the site's own program
    // counts as already there.
    const QStringList before = Listing(site);
    QString output;
    QCOMPARE(RunTool({u"site"_s, site, u"--program"_s, program, u"title=X"_s}, &output), 1);
    QVERIFY2(output.contains(message), qPrintable(output));
    QCOMPARE(Listing(site), before);
}

CORVELLA_TOOL_TEST_MAIN(TestIniSite)
#include "tst_ini_site.moc"
