// What tells deployments apart, where each keeps its browser storage, how the storage an
// earlier version shared is taken over, and how a launcher names the program.
#include "platform/literals/StringLiterals.h"
#include "settings/DeploymentStorage.h"
#include "tools/Launcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

bool Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

} // namespace

class TestDeployment : public QObject {
    Q_OBJECT
  private slots:
    void id_data();
    void id();
    void idsDifferPerFolder();
    void packagedEntryMatchesTheProgram();
    void adoption_data();
    void adoption();
    void execArgument_data();
    void execArgument();
    void entryNamesTheDeployment();
};

void TestDeployment::id_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name"); // the readable part
    QTest::newRow("plain") << "/opt/sites/Mail"
                           << "mail";
    QTest::newRow("punctuation and spaces") << "/opt/My Site (2).v1"
                                            << "my-site-2-v1";
    QTest::newRow("leading and trailing marks") << "/opt/--shop--"
                                                << "shop";
    QTest::newRow("not ASCII") << "/opt/我的网站"
                               << "site";
    QTest::newRow("mixed") << "/opt/网站 ERP"
                           << "erp";
    QTest::newRow("long, cut without a trailing dash") << "/opt/abcdefghijklmnopqrstuvw-xyz"
                                                       << "abcdefghijklmnopqrstuvw";
    QTest::newRow("root") << "/"
                          << "site";
}

void TestDeployment::id() {
    QFETCH(QString, folder);
    QFETCH(QString, name);
    const QString id = Deployment::Id(folder);
    QCOMPARE(id.section(u'-', 0, -2), name);
    QVERIFY2(QRegularExpression(u"^[a-z0-9-]{1,24}-[0-9a-f]{8}$"_s).match(id).hasMatch(),
             qPrintable(id));
    QCOMPARE(Deployment::Id(folder), id); // the same every run
    QCOMPARE(Deployment::AppName(id), u"corvella-"_s + id);
}

void TestDeployment::packagedEntryMatchesTheProgram() {
#ifdef CORVELLA_PACKAGED_WM_CLASS
    // The .deb's menu entry names the class the packaged program will have.
    QCOMPARE(Deployment::AppName(Deployment::Id(QStringLiteral(CORVELLA_PACKAGED_FOLDER))),
             QStringLiteral(CORVELLA_PACKAGED_WM_CLASS));
#else
    QSKIP("built without the package");
#endif
}

void TestDeployment::idsDifferPerFolder() {
    // Same folder name, different places: the readable part is the same, the ids are not.
    const QString a = Deployment::Id(u"/home/a/site"_s), b = Deployment::Id(u"/home/b/site"_s);
    QCOMPARE(a.section(u'-', 0, -2), b.section(u'-', 0, -2));
    QCOMPARE_NE(a, b);
}

void TestDeployment::adoption_data() {
    QTest::addColumn<bool>("shared"); // the earlier version's storage exists
    QTest::addColumn<bool>("own");    // the deployment has storage of its own
    QTest::addColumn<bool>("cache");  // the shared storage has a cache
    QTest::addColumn<int>("outcome");
    using A = Deployment::Adoption;
    QTest::newRow("first start after the upgrade") << true << false << true << int(A::Adopted);
    QTest::newRow("no cache to take along") << true << false << false << int(A::Adopted);
    QTest::newRow("already has its own") << true << true << true << int(A::NotNeeded);
    QTest::newRow("nothing to take") << false << false << false << int(A::NotNeeded);
    QTest::newRow("later start") << false << true << false << int(A::NotNeeded);
}

void TestDeployment::adoption() {
    QFETCH(bool, shared);
    QFETCH(bool, own);
    QFETCH(bool, cache);
    QFETCH(int, outcome);
    QTemporaryDir home;
    const QString data = home.filePath(u"data"_s), caches = home.filePath(u"cache"_s);
    const Deployment::Storage old = Deployment::SharedStorage(data, caches);
    const Deployment::Storage mine = Deployment::StorageOf(u"corvella-a-1"_s, data, caches);
    QVERIFY(old.data != mine.data && old.cache != mine.cache);
    if (shared)
        QVERIFY(Touch(old.data + u"/Cookies"_s));
    if (shared && cache)
        QVERIFY(Touch(old.cache + u"/Cache/data_0"_s));
    if (own)
        QVERIFY(Touch(mine.data + u"/Cookies-mine"_s));

    QString error;
    QCOMPARE(int(Deployment::AdoptSharedStorage(old, mine, &error)), outcome);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    if (outcome == int(Deployment::Adoption::Adopted)) {
        // Moved, not copied.
        QVERIFY(QFile::exists(mine.data + u"/Cookies"_s));
        QVERIFY(!QFile::exists(old.data));
        QCOMPARE(QFile::exists(mine.cache + u"/Cache/data_0"_s), cache);
        QVERIFY(!QFile::exists(old.cache));
        // A second deployment finds nothing left to take.
        const Deployment::Storage other = Deployment::StorageOf(u"corvella-b-2"_s, data, caches);
        QCOMPARE(int(Deployment::AdoptSharedStorage(old, other)),
                 int(Deployment::Adoption::NotNeeded));
        QVERIFY(!QFile::exists(other.data));
    } else {
        // What was there stays as it was.
        QCOMPARE(QFile::exists(old.data + u"/Cookies"_s), shared);
        QCOMPARE(QFile::exists(mine.data + u"/Cookies-mine"_s), own);
        QVERIFY(!QFile::exists(mine.data + u"/Cookies"_s));
    }
}

void TestDeployment::execArgument_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << "/opt/a/corvella"
                           << "\"/opt/a/corvella\"";
    QTest::newRow("space") << "/opt/my site/corvella"
                           << "\"/opt/my site/corvella\"";
    QTest::newRow("quote") << "/opt/a\"b/corvella"
                           << "\"/opt/a\\\\\"b/corvella\"";
    QTest::newRow("dollar and backtick") << "/opt/$x`y`/corvella"
                                         << "\"/opt/\\\\$x\\\\`y\\\\`/corvella\"";
    QTest::newRow("backslash") << "/opt/a\\b/corvella"
                               << "\"/opt/a\\\\\\\\b/corvella\"";
    QTest::newRow("percent is no field code") << "/opt/100%/corvella"
                                              << "\"/opt/100%%/corvella\"";
    QTest::newRow("chinese") << "/opt/网站/corvella"
                             << "\"/opt/网站/corvella\"";
}

void TestDeployment::execArgument() {
    QFETCH(QString, path);
    QFETCH(QString, exec);
    QCOMPARE(ExecArgument(path), exec);
}

void TestDeployment::entryNamesTheDeployment() {
    QTemporaryDir folder;
    QFile ini(folder.filePath(u"dat.ini"_s));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    // "Mail\nDesk" and an address, Base64 of their bytes.
    ini.write("[config]\r\ntitle=TWFpbApEZXNr\r\nu=aHR0cHM6Ly9leGFtcGxlLm9yZy8=\r\n");
    ini.close();
    const LauncherPlan plan = PlanLauncher(folder.path(), u"/h/data"_s, u"/h/config"_s);
    const QString app = Deployment::AppName(Deployment::Id(folder.path()));
    QCOMPARE(plan.appName, app);
    QCOMPARE(plan.entry, u"/h/data/applications/"_s + app + u".desktop"_s);
    QCOMPARE(plan.autostart, u"/h/config/autostart/"_s + app + u".desktop"_s);

    const QStringList menu = QString::fromUtf8(DesktopEntry(plan, false)).split(u'\n');
    QVERIFY(menu.contains(u"Name=Mail Desk"_s)); // one line, whatever the title holds
    QVERIFY(menu.contains(u"Comment=https://example.org/"_s));
    QVERIFY(menu.contains(u"Path="_s + folder.path()));
    QVERIFY(menu.contains(u"Icon="_s + app));
    QVERIFY(menu.contains(u"StartupWMClass="_s + app));
    QVERIFY(menu.contains(u"Exec=\""_s + folder.path() + u"/corvella\""_s));
    const QStringList login = QString::fromUtf8(DesktopEntry(plan, true)).split(u'\n');
    QVERIFY(login.contains(u"Exec=env CORVELLA_SHOW=tray \""_s + folder.path() + u"/corvella\""_s));
    QVERIFY(login.contains(u"StartupNotify=false"_s));
}

QTEST_GUILESS_MAIN(TestDeployment)
#include "tst_deployment.moc"
