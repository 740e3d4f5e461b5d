// What tells deployments apart, where each keeps its browser storage and the links its site
// handles, how the storage an earlier version shared is taken over, and how a launcher names
// the program and makes it the desktop's program for links.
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
    void handledLinksAreKept();
    void entryForLinks();
    void defaultsWithout_data();
    void defaultsWithout();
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

// What the user let the site handle, in the order let; a second answer for a scheme takes its
// first's place, and a line that is not a scheme and template a site may ask for is left out.
// An install of the deployment finds them.
void TestDeployment::handledLinksAreKept() {
    QTemporaryDir home, folder;
    const QString app = Deployment::AppName(Deployment::Id(folder.path()));
    QVERIFY(Deployment::HandledLinks(app, home.path()).isEmpty());
    const LinkHandler mail{u"mailto"_s, u"https://mail.example.org/?to=%s"_s};
    const LinkHandler ticket{u"web+ticket"_s, u"https://desk.example.org/t/%s"_s};
    const LinkHandler mailAgain{u"mailto"_s, u"https://mail.example.org/compose?to=%s"_s};
    for (const LinkHandler& handler : {mail, ticket, mailAgain})
        QVERIFY(Deployment::RecordHandledLink(app, home.path(), handler));
    QCOMPARE(Deployment::HandledLinks(app, home.path()), (QList<LinkHandler>{mailAgain, ticket}));

    QFile kept(Deployment::DataFolderOf(app, home.path()) + u"/link-handlers"_s);
    QVERIFY(kept.open(QIODevice::Append));
    kept.write("tel https://mail.example.org/?%s\nweb+news https://news.example.org/\n"
               "web+ticket https://other.example.org/%s\n");
    kept.close();
    QCOMPARE(Deployment::HandledLinks(app, home.path()), (QList<LinkHandler>{mailAgain, ticket}));
    // Installed again, its menu entry is the program for them again.
    QCOMPARE(PlanLauncher(folder.path(), home.path(), u"/h/config"_s).schemes,
             (QStringList{u"mailto"_s, u"web+ticket"_s}));
}

// The program's change of an installed menu entry gives the entry install writes for a
// deployment that handles those links, and taking the schemes away gives the entry back.
void TestDeployment::entryForLinks() {
    LauncherPlan plan =
        PlanLauncherNamed(u"corvella-mail-0123abcd"_s, u"/h/data"_s, u"/h/config"_s);
    plan.folder = u"/home/u/sites/mail"_s;
    plan.name = u"Mail"_s;
    plan.actions << LauncherAction{u"Compose"_s, QUrl(u"https://mail.example.org/c"_s), {}};
    const QByteArray plain = DesktopEntry(plan, false);
    plan.schemes = QStringList{u"mailto"_s, u"web+ticket"_s};
    const QByteArray handling = DesktopEntry(plan, false);
    QVERIFY2(handling.contains("\nExec=\"/home/u/sites/mail/corvella\" --open-link %u\n"
                               "TryExec="),
             handling.constData());
    QVERIFY(handling.contains("\nMimeType=x-scheme-handler/mailto;x-scheme-handler/web+ticket;\n"
                              "\n[Desktop Action shortcut1]\n"));
    // The action's own Exec is left as it was.
    QVERIFY(handling.contains(" --open \"https://mail.example.org/c\"\n"));
    QCOMPARE(EntryForLinks(plain, plan.schemes), handling);
    QCOMPARE(EntryForLinks(handling, {}), plain);
    QCOMPARE(EntryForLinks(handling, plan.schemes), handling);
    // The autostart entry starts in the tray and takes no link.
    QVERIFY(!DesktopEntry(plan, true).contains("%u"));
    QVERIFY(!DesktopEntry(plan, true).contains("MimeType"));
}

void TestDeployment::defaultsWithout_data() {
    QTest::addColumn<QByteArray>("list");    // a mimeapps.list
    QTest::addColumn<QByteArray>("without"); // ...without the deployment's entry
    QTest::addColumn<QStringList>("schemes");
    const QByteArray ours = "corvella-mail-0123abcd.desktop";
    QTest::newRow("its own default: the key goes")
        << "[Default Applications]\nx-scheme-handler/mailto=" + ours + "\ntext/html=b.desktop\n"
        << QByteArray("[Default Applications]\ntext/html=b.desktop\n") << QStringList{u"mailto"_s};
    QTest::newRow("among others: they stay")
        << "[Added Associations]\nx-scheme-handler/mailto=a.desktop;" + ours +
               ";b.desktop;\n[Default Applications]\nx-scheme-handler/web+ticket=" + ours + "\n"
        << QByteArray("[Added Associations]\nx-scheme-handler/mailto=a.desktop;b.desktop;\n"
                      "[Default Applications]\n")
        << QStringList{u"mailto"_s, u"web+ticket"_s};
    QTest::newRow("another group, another type, a longer name: untouched")
        << "[Removed Associations]\nx-scheme-handler/mailto=" + ours +
               "\n[Default Applications]\ntext/html=" + ours +
               "\nx-scheme-handler/mailto=corvella-mail-0123abcd.desktop.old\n"
        << QByteArray() << QStringList();
}

// The desktop's defaults without the deployment as the program of any scheme's links.
void TestDeployment::defaultsWithout() {
    QFETCH(QByteArray, list);
    QFETCH(QByteArray, without);
    QFETCH(QStringList, schemes);
    QStringList taken;
    const QByteArray result = DefaultsWithout(list, u"corvella-mail-0123abcd.desktop"_s, &taken);
    QCOMPARE(result, without.isEmpty() ? list : without);
    QCOMPARE(taken, schemes);
}

QTEST_GUILESS_MAIN(TestDeployment)
#include "tst_deployment.moc"
