// install and uninstall: a deployment's launcher, icon and autostart entry, written whole or
// not at all, for a folder no other user can change, and taken away to the last folder.
#include "ToolRun.h"

#include "platform/literals/StringLiterals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

class TestIniInstall : public QObject {
    Q_OBJECT
  private slots:
    void installThenUninstall_data();
    void installThenUninstall();
    void installRefusesWhatIsNoDeployment();
    void installRefusesAFolderOthersCanChange_data();
    void installRefusesAFolderOthersCanChange();
    void installRefusesAProgramOthersCanChange_data();
    void installRefusesAProgramOthersCanChange();
    void installFailingHalfWayLeavesNothing_data();
    void installFailingHalfWayLeavesNothing();
};

void TestIniInstall::installThenUninstall_data() {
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

void TestIniInstall::installThenUninstall() {
    QFETCH(QString, icon);
    QFETCH(QString, where);
    QFETCH(bool, autostart);
    QFETCH(bool, lived);
    QFETCH(QStringList, empty);
    QTemporaryDir home, site;
    WriteAll(site.filePath(u"dat.ini"_s), "[config]\ntitle=TXkgU2l0ZQ==\n"); // "My Site"
    WriteAll(site.filePath(u"corvella"_s), "#!/bin/sh\n");
    QFile::setPermissions(site.filePath(u"corvella"_s), QFile::ReadOwner | QFile::ExeOwner);
    WriteAll(site.filePath(u"corvella-program.so"_s), "");
    if (lived) {
        for (const QString& file : {u".local/share/applications/other.desktop"_s,
                                    u".local/share/icons/hicolor/48x48/apps/other.png"_s,
                                    u".config/autostart/other.desktop"_s}) {
            QDir().mkpath(QFileInfo(home.filePath(file)).absolutePath());
            WriteAll(home.filePath(file), "x");
        }
    }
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
    const QStringList before = Listing(home.path());

    QStringList arguments{u"install"_s, site.path()};
    if (!iconFile.isEmpty())
        arguments << u"--icon"_s << iconFile;
    if (autostart)
        arguments << u"--autostart"_s;
    QString output;
    QCOMPARE(RunTool(arguments, &output, home.path()), 0);
    const QStringList entries =
        QDir(home.filePath(u".local/share/applications"_s)).entryList({u"corvella-*"_s});
    QCOMPARE(entries.size(), 1);
    const QString app = entries[0].chopped(8); // ".desktop"
    QVERIFY2(output.contains(entries[0]), qPrintable(output));
    QVERIFY(QFile::exists(home.filePath(u".local/share/icons/hicolor/"_s + where + u'/' + app +
                                        (icon == u"svg" ? u".svg"_s : u".png"_s))));
    if (icon == u"png")
        QCOMPARE(
            QImage(home.filePath(u".local/share/icons/hicolor/"_s + where + u'/' + app + u".png"_s))
                .size(),
            QSize(128, 128));
    QCOMPARE(QFile::exists(home.filePath(u".config/autostart/"_s + entries[0])), autostart);
    QVERIFY(ReadAll(home.filePath(u".local/share/applications/"_s + entries[0]))
                .contains("\nName=My Site\n"));

    QCOMPARE(RunTool({u"uninstall"_s, site.path()}, &output, home.path()), 0);
    QCOMPARE(Listing(home.path()), before);
    // Nothing left to remove.
    QCOMPARE(RunTool({u"uninstall"_s, site.path()}, &output, home.path()), 1);
}

void TestIniInstall::installRefusesWhatIsNoDeployment() {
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
    QCOMPARE(RunTool({u"install"_s, site.path(), u"--icon"_s, site.filePath(u"icon.png"_s)},
                     &output, home.path()),
             3);
    QVERIFY2(output.contains(u"is not an icon"_s), qPrintable(output));
    QCOMPARE(Listing(home.path()), QStringList());
}

void TestIniInstall::installRefusesAFolderOthersCanChange_data() {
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
    QTest::newRow("in a folder every user may write to, sticky")
        << "above" << 01777u << 0700u << "every user may write to it";
    QTest::newRow("in a folder its group may write to")
        << "above" << 0770u << 0700u << "its group may write to it";
    QTest::newRow("in /tmp") << "tmp" << 0u << 0700u << "every user may write to it";
    QTest::newRow("in a folder of another user")
        << "owner" << 0755u << 0700u << "it belongs to another user";
    QTest::newRow("a folder its group may write to")
        << "home" << 0700u << 0770u << "others may write to it";
}

// A launcher starts what is in the deployment's folder when the user logs in or clicks it: no
// other user may be able to change that folder or put another in its place.
void TestIniInstall::installRefusesAFolderOthersCanChange() {
    QFETCH(QString, where);
    QFETCH(uint, above);
    QFETCH(uint, self);
    QFETCH(QString, why);
    QTemporaryDir home, work;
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
        QVERIFY(chmod(QFile::encodeName(parent).constData(), above) == 0);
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
    const int exitCode = RunTool({u"install"_s, site, u"--autostart"_s}, &output, home.path());
    const QStringList entries =
        QDir(home.filePath(u".local/share/applications"_s)).entryList({u"corvella-*"_s});
    if (why.isEmpty()) {
        QCOMPARE(exitCode, 0);
        QCOMPARE(entries.size(), 1);
        return;
    }
    QCOMPARE(exitCode, 1);
    QVERIFY2(output.contains(u"corvella-ini: "_s + site + u" is not installed: "_s),
             qPrintable(output));
    if (named != site)
        QVERIFY2(output.contains(u"as "_s + named + u" is above it and "_s + why),
                 qPrintable(output));
    QVERIFY2(output.contains(why), qPrintable(output));
    QVERIFY2(output.contains(u"under your home ("_s + home.path() + u')'), qPrintable(output));
    // No entry, no icon, no folder for them.
    QVERIFY(!QFileInfo::exists(home.filePath(u".local"_s)));
    QVERIFY(!QFileInfo::exists(home.filePath(u".config"_s)));
}

void TestIniInstall::installRefusesAProgramOthersCanChange_data() {
    QTest::addColumn<QString>("shape");
    // What the refusal says after "SITE is not installed: another user could change the
    // program: " (PROGRAM the program's folder); "": installed.
    QTest::addColumn<QString>("why");
    QTest::newRow("linked to the user's own program") << "linked"
                                                      << "";
    QTest::newRow("linked to a program of another user")
        << "linked, another user's"
        << "PROGRAM/corvella: it belongs to another user";
    QTest::newRow("linked to a program in a folder others may write to")
        << "linked, folder writable"
        << "PROGRAM: others may write to it";
    QTest::newRow("its own program, another user's") << "own, another user's"
                                                     << "SITE/corvella: it belongs to another user";
}

// The launcher starts the program the site links to (or the folder's own), at every login with
// --autostart: it is held to the rule the site's folder is.
void TestIniInstall::installRefusesAProgramOthersCanChange() {
    QFETCH(QString, shape);
    QFETCH(QString, why);
    QTemporaryDir home, work;
    const QString program = work.filePath(u"program"_s);
    const QString site = work.filePath(u"site"_s);
    QString output;
    if (shape.startsWith(u"linked"_s)) {
        MakeProgramFolder(program);
        QCOMPARE(RunTool({u"site"_s, site, u"--program"_s, program, u"title=Desk"_s}, &output), 0);
    } else {
        MakeProgramFolder(site);
        WriteAll(site + u"/dat.ini"_s, "[config]\ntitle=RGVzaw==\n");
    }
    // Changed after the site was made: another user's since, or opened to others.
    if (shape == u"linked, another user's" && !GiveToAnotherUser(program + u"/corvella"_s))
        QSKIP("only the administrator gives a file to another user");
    if (shape == u"own, another user's" && !GiveToAnotherUser(site + u"/corvella"_s))
        QSKIP("only the administrator gives a file to another user");
    if (shape == u"linked, folder writable")
        QVERIFY(chmod(QFile::encodeName(program).constData(), 0777) == 0);

    const int exitCode = RunTool({u"install"_s, site, u"--autostart"_s}, &output, home.path());
    if (why.isEmpty()) {
        QCOMPARE(exitCode, 0);
        QVERIFY(QFileInfo::exists(home.filePath(u".config/autostart"_s)));
        return;
    }
    QCOMPARE(exitCode, 1);
    why.replace(u"PROGRAM"_s, program).replace(u"SITE"_s, site);
    QVERIFY2(output.contains(u"corvella-ini: "_s + site +
                             u" is not installed: another user could change the program: "_s + why),
             qPrintable(output));
    QVERIFY(!QFileInfo::exists(home.filePath(u".local"_s)));
    QVERIFY(!QFileInfo::exists(home.filePath(u".config"_s)));
}

void TestIniInstall::installFailingHalfWayLeavesNothing_data() {
    // A file where install makes a folder: the menu's, or the autostart's.
    QTest::addColumn<QString>("blocker");
    QTest::newRow("the menu folder") << ".local/share/applications";
    QTest::newRow("the autostart folder") << ".config/autostart";
}

// Half an install is none: the files written before the one that could not be go, and with
// them the folders made for them.
void TestIniInstall::installFailingHalfWayLeavesNothing() {
    QFETCH(QString, blocker);
    QTemporaryDir home, site;
    WriteAll(site.filePath(u"dat.ini"_s), "[config]\n");
    WriteAll(site.filePath(u"corvella"_s), "#!/bin/sh\n");
    QFile::setPermissions(site.filePath(u"corvella"_s), QFile::ReadOwner | QFile::ExeOwner);
    WriteAll(site.filePath(u"corvella-program.so"_s), "");
    QDir().mkpath(QFileInfo(home.filePath(blocker)).absolutePath());
    WriteAll(home.filePath(blocker), "x");
    const QStringList before = Listing(home.path());
    QString output;
    QCOMPARE(RunTool({u"install"_s, site.path(), u"--autostart"_s}, &output, home.path()), 3);
    QVERIFY2(output.contains(u"cannot make the folder of "_s + home.filePath(blocker)),
             qPrintable(output));
    QCOMPARE(Listing(home.path()), before);
}

CORVELLA_TOOL_TEST_MAIN(TestIniInstall)
#include "tst_ini_install.moc"
