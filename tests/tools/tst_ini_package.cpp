// package: a site folder as a Debian package for every user.
#include "ToolRun.h"

#include "platform/start/StringLiterals.h"
#include "settings/Deployment.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

class TestIniPackage : public QObject {
    Q_OBJECT
  private slots:
    void package();
};

// A site folder as a package for every user: what it holds, what it leaves out, what it says.
void TestIniPackage::package() {
    QTemporaryDir work;
    const QString site = work.filePath(u"Intranet Portal"_s);
    QDir().mkpath(site + u"/inject"_s);
    QDir().mkpath(site + u"/certificates/client"_s);
    QCOMPARE(RunTool({u"new"_s, site + u"/dat.ini"_s, u"title=内网门户"_s,
                      u"u=https://portal.corp.example/"_s}),
             0);
    WriteAll(site + u"/System4-BLACK2.skn"_s, "skin");
    WriteAll(site + u"/inject/banner.css"_s, "#banner { display: none }");
    WriteAll(site + u"/certificates/corp-ca.pem"_s, "ca");
    WriteAll(site + u"/certificates/client/me.p12"_s, "a key");
    const QString output = work.filePath(u"out"_s);
    QDir().mkpath(output);
    QString said;
    QCOMPARE(RunTool({u"package"_s, site, u"--autostart"_s, u"--version"_s, u"2.1"_s, u"--output"_s,
                      output},
                     &said),
             0);
    const QString deb = output + u"/corvella-site-intranet-portal_2.1_all.deb"_s;
    QVERIFY2(said.startsWith(deb + u'\n'), qPrintable(said));
    QVERIFY2(said.contains(u"me.p12 is left out"_s), qPrintable(said));
    QProcess dpkg;
    dpkg.start(u"dpkg-deb"_s, {u"-c"_s, deb});
    QVERIFY(dpkg.waitForFinished());
    const QString contents = QString::fromUtf8(dpkg.readAllStandardOutput());
    const QString folder = u"/usr/lib/corvella-sites/intranet-portal"_s;
    const QString app = Deployment::AppName(Deployment::Id(folder));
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
    QCOMPARE(QString::fromUtf8(dpkg.readAllStandardOutput()),
             u"Package: corvella-site-intranet-portal\nVersion: 2.1\nDepends: corvella\n"_s);
    // Debian's own checks of a package: no error.
    QProcess lintian;
    lintian.setProcessChannelMode(QProcess::MergedChannels);
    lintian.start(u"lintian"_s, {deb});
    QVERIFY2(lintian.waitForStarted(), "lintian is not installed (scripts/install-deps.sh tests)");
    QVERIFY(lintian.waitForFinished(120000));
    const QString findings = QString::fromUtf8(lintian.readAll());
    QVERIFY2(!findings.contains(QRegularExpression(u"^E: "_s, QRegularExpression::MultilineOption)),
             qPrintable(findings));
    QCOMPARE(RunTool({u"package"_s, site, u"--version"_s, u"two"_s}, &said), 2);
    QVERIFY2(said.contains(u"two is not a package version"_s), qPrintable(said));
}

CORVELLA_TOOL_TEST_MAIN(TestIniPackage)
#include "tst_ini_package.moc"
