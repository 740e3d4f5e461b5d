// Several deployments on one machine, and a deployment started again: each keeps its own
// browser storage and window class, a second start brings the running window back and ends,
// and nothing of a killed program stands in the way of the next start.
#include "platform/literals/StringLiterals.h"
#include "support/PageServer.h"
#include "support/PrivateFolder.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <deque>
#include <sys/stat.h>
#include <utility>

namespace {

// A page that sets a 30-day cookie `name`=1 for the whole host, then asks for
// /`name`-loaded: the browser has taken the cookie once that request comes.
PageServer::Response CookiePage(const QByteArray& name) {
    PageServer::Response response;
    response.headers += "Set-Cookie: " + name + "=1; Max-Age=2592000; Path=/\r\n";
    response.body = "<!DOCTYPE html><html><body><h1>" + name + "</h1><img src=\"/" + name +
                    "-loaded\"></body></html>";
    return response;
}

// The deployments' storage folders in a HOME.
QStringList StorageFolders(const QString& home) {
    return QDir(home + u"/.local/share/corvella"_s).entryList({u"corvella-*"_s}, QDir::Dirs);
}

// A desktop entry's keys.
QHash<QString, QString> EntryKeys(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QHash<QString, QString> keys;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n'))
        if (const auto equals = line.indexOf(u'='); equals > 0)
            keys.insert(line.left(equals), line.mid(equals + 1));
    return keys;
}

// The device and inode of the program's library as the process `pid` mapped it, and its path.
QString MappedLibrary(qint64 pid, QString* path) {
    QFile maps(u"/proc/%1/maps"_s.arg(pid));
    maps.open(QIODevice::ReadOnly);
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 6 && fields[5].endsWith("/corvella-program.so")) {
            *path = QString::fromLocal8Bit(fields[5]);
            return QString::fromLatin1(fields[3] + ' ' + fields[4]);
        }
    }
    return QString();
}

quint64 Inode(const QString& path) {
    struct stat info {};
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// A file replaced as a package upgrade replaces it: a new file renamed over the old one.
bool Replace(const QString& path) {
    const QString next = path + u".new"_s;
    return QFile::copy(path, next) && QFile::setPermissions(next, QFile::permissions(path)) &&
           std::rename(QFile::encodeName(next).constData(), QFile::encodeName(path).constData()) ==
               0;
}

bool Ended(QProcess& process, int ms = 20000) {
    return QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, ms) &&
           process.exitStatus() == QProcess::NormalExit;
}

// A desktop of the test's own and deployments of the program on it, all of one user: each after
// the first runs in the first one's HOME and session.
struct OneUser {
    Desktop desktop;
    std::deque<ProgramRun> runs;

    bool Ready() const { return desktop.Ready(); }
    // A deployment titled `title`, at `address` when one is given, in a folder under `parent`
    // when one is given (else the run's own temporary folder).
    ProgramRun& Deploy(const QString& title, const QString& address = QString(),
                       const QString& parent = QString()) {
        ProgramRun& run =
            parent.isEmpty() ? runs.emplace_back(desktop) : runs.emplace_back(desktop, parent);
        if (runs.size() > 1)
            run.ShareSession(runs.front());
        QList<std::pair<QString, QString>> settings{{u"title"_s, title}};
        if (!address.isEmpty())
            settings.append({u"u"_s, address});
        run.WriteSettings(settings);
        return run;
    }
    // A site of the program that `installed` runs: its folder links to that program.
    ProgramRun& Site(const ProgramRun& installed, const QString& title,
                     const QString& parent = QString()) {
        ProgramRun& site = Deploy(title, QString(), parent);
        site.LinkToProgramOf(installed);
        return site;
    }
};

} // namespace

class TestDeployments : public QObject {
    Q_OBJECT
  private slots:
    void deploymentsKeepTheirOwnCookies();
    void upgradeAdoptsTheSharedStorage();
    void windowClassPerDeployment();
    void secondStartBringsTheWindowBack_data();
    void secondStartBringsTheWindowBack();
    void killedProgramDoesNotBlockTheNextStart();
    void simultaneousStartsRunOnce();
    void installedLauncherStartsTheDeployment();
    void sitesFollowTheProgramTheyLinkTo();
    void siteFolderOthersMayChangeIsNotRun_data();
    void siteFolderOthersMayChangeIsNotRun();
};

// Two deployments of the same site (same host), run one after the other and then together.
void TestDeployments::deploymentsKeepTheirOwnCookies() {
    OneUser user;
    QVERIFY(user.Ready());
    PageServer server;
    server.SetResponse(u"/a"_s, CookiePage("a"));
    server.SetResponse(u"/b"_s, CookiePage("b"));
    ProgramRun& a = user.Deploy(u"Site A"_s, server.Url(u"/a"_s));
    ProgramRun& b = user.Deploy(u"Site B"_s, server.Url(u"/b"_s));

    a.Start();
    QVERIFY(!a.WaitForWindow(u"^Site A$"_s).isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return server.Requested(u"/a-loaded"_s); }, 20000));
    b.Start();
    QVERIFY(!b.WaitForWindow(u"^Site B$"_s).isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return server.Requested(u"/b-loaded"_s); }, 20000));
    // Side by side, and B's first request carries nothing of A's.
    QCOMPARE(a.Process().state(), QProcess::Running);
    QCOMPARE(server.Headers(u"/b"_s, "Cookie"), QList<QByteArray>{QByteArray()});

    a.Process().terminate();
    b.Process().terminate();
    QCOMPARE(a.WaitForExit(), 0);
    QCOMPARE(b.WaitForExit(), 0);

    // Started again together: each gets its own cookie back, never the other's.
    a.Start();
    b.Start();
    QVERIFY(QTest::qWaitFor(
        [&] {
            return server.Headers(u"/a"_s, "Cookie").size() == 2 &&
                   server.Headers(u"/b"_s, "Cookie").size() == 2;
        },
        30000));
    QCOMPARE(server.Headers(u"/a"_s, "Cookie").last(), QByteArray("a=1"));
    QCOMPARE(server.Headers(u"/b"_s, "Cookie").last(), QByteArray("b=1"));
    QCOMPARE(StorageFolders(a.Home()).size(), 2);
    a.Process().terminate();
    b.Process().terminate();
    QCOMPARE(a.WaitForExit(), 0);
    QCOMPARE(b.WaitForExit(), 0);
    for (ProgramRun* run : {&a, &b}) {
        const QString errors = run->ErrorOutput();
        QVERIFY2(!errors.contains(u"lock"_s, Qt::CaseInsensitive) &&
                     !errors.contains(u"in use"_s) && !errors.contains(u"busy"_s),
                 qPrintable(errors));
    }
}

// The storage an earlier version shared (made here by moving a deployment's storage to where
// that version kept it) goes to the first deployment started, and to no other.
void TestDeployments::upgradeAdoptsTheSharedStorage() {
    OneUser user;
    QVERIFY(user.Ready());
    PageServer server;
    server.SetResponse(u"/a"_s, CookiePage("a"));
    server.SetPage(u"/b"_s, "<html><body>b</body></html>");
    server.SetPage(u"/c"_s, "<html><body>c</body></html>");
    ProgramRun& earlier = user.Deploy(u"Earlier"_s, server.Url(u"/a"_s));
    ProgramRun& first = user.Deploy(u"First"_s, server.Url(u"/b"_s));
    ProgramRun& second = user.Deploy(u"Second"_s, server.Url(u"/c"_s));

    earlier.Start();
    QVERIFY(QTest::qWaitFor([&] { return server.Requested(u"/a-loaded"_s); }, 30000));
    earlier.Process().terminate();
    QCOMPARE(earlier.WaitForExit(), 0);
    const QString home = earlier.Home();
    const QStringList made = StorageFolders(home);
    QCOMPARE(made.size(), 1);
    for (const QString& base : {u"/.local/share/corvella/"_s, u"/.cache/corvella/"_s}) {
        QVERIFY(QDir().mkpath(home + base + u"QtWebEngine"_s));
        QVERIFY(QDir().rename(home + base + made[0] + u"/QtWebEngine/browser"_s,
                              home + base + u"QtWebEngine/corvella"_s));
        QVERIFY(QDir(home + base + made[0]).removeRecursively());
    }

    first.Start();
    QVERIFY(QTest::qWaitFor([&] { return server.Requested(u"/b"_s); }, 30000));
    QCOMPARE(server.Headers(u"/b"_s, "Cookie"), QList<QByteArray>{"a=1"});
    QVERIFY(first.WaitForErrorOutput(u"moved the browser storage of an earlier version"_s));
    QVERIFY(!QDir(home + u"/.local/share/corvella/QtWebEngine/corvella"_s).exists());
    QVERIFY(!QDir(home + u"/.cache/corvella/QtWebEngine/corvella"_s).exists());
    first.Process().terminate();
    QCOMPARE(first.WaitForExit(), 0);

    second.Start();
    QVERIFY(QTest::qWaitFor([&] { return server.Requested(u"/c"_s); }, 30000));
    QCOMPARE(server.Headers(u"/c"_s, "Cookie"), QList<QByteArray>{QByteArray()});
    second.Process().terminate();
    QCOMPARE(second.WaitForExit(), 0);
    QVERIFY(!second.ErrorOutput().contains(u"earlier version"_s));
    QCOMPARE(StorageFolders(home).size(), 2);
}

void TestDeployments::windowClassPerDeployment() {
    OneUser user;
    QVERIFY(user.Ready());
    const Desktop& desktop = user.desktop;
    ProgramRun& a = user.Deploy(u"Class A"_s);
    ProgramRun& b = user.Deploy(u"Class B"_s);
    a.Start();
    b.Start();
    const QString windowA = a.WaitForWindow(u"^Class A$"_s);
    const QString windowB = b.WaitForWindow(u"^Class B$"_s);
    QVERIFY(!windowA.isEmpty() && !windowB.isEmpty());
    const QString classA = desktop.Property(windowA, u"WM_CLASS"_s);
    const QString classB = desktop.Property(windowB, u"WM_CLASS"_s);
    QVERIFY2(classA.startsWith(u"\"corvella\", \"corvella-"_s), qPrintable(classA));
    QVERIFY2(classB.startsWith(u"\"corvella\", \"corvella-"_s), qPrintable(classB));
    QCOMPARE_NE(classA, classB);
    // The tray icon's window belongs to the deployment too.
    const QString icon = desktop.TrayIconWindow(u"corvella"_s);
    QVERIFY(!icon.isEmpty());
    const QString iconClass = desktop.Property(icon, u"WM_CLASS"_s);
    QVERIFY2(iconClass == classA || iconClass == classB, qPrintable(iconClass));

    // The same in the next run.
    a.Process().terminate();
    QCOMPARE(a.WaitForExit(), 0);
    a.Start();
    const QString again = a.WaitForWindow(u"^Class A$"_s);
    QVERIFY(!again.isEmpty());
    QCOMPARE(desktop.Property(again, u"WM_CLASS"_s), classA);
}

void TestDeployments::secondStartBringsTheWindowBack_data() {
    QTest::addColumn<QString>("state");
    QTest::newRow("shown") << "shown";
    QTest::newRow("shown behind another program's window") << "behind";
    QTest::newRow("hidden in the tray") << "tray";
    QTest::newRow("minimised on the task bar") << "minimised";
}

void TestDeployments::secondStartBringsTheWindowBack() {
    QFETCH(QString, state);
    OneUser user;
    QVERIFY(user.Ready());
    const Desktop& desktop = user.desktop;
    ProgramRun& run = user.Deploy(u"Again"_s);
    ProgramRun& other = user.Deploy(u"Other"_s);
    if (state == u"minimised")
        run.SetEnvironment(u"CORVELLA_SHOW"_s, u"minimized"_s);
    run.Start();
    QString window;
    QVERIFY(QTest::qWaitFor(
        [&] {
            window = desktop.SearchName(u"^Again$"_s).value(0);
            return !window.isEmpty() && desktop.ClientList().contains(window);
        },
        30000));
    // Where the program put it: its outer size (the default) fitted to the window manager's
    // frame, centred. A window started minimised is placed when it first comes.
    const QRect centred(QPoint((1280 - 838) / 2, (1024 - 580) / 2), QSize(838, 580));
    if (state != u"minimised")
        QTRY_COMPARE_WITH_TIMEOUT(desktop.FrameGeometry(window), centred, 5000);
    const QRect frame = desktop.FrameGeometry(window);
    if (state == u"behind") {
        other.Start();
        const QString otherWindow = other.WaitForWindow(u"^Other$"_s);
        QVERIFY(!otherWindow.isEmpty());
        QVERIFY(desktop.Activate(otherWindow));
    } else if (state == u"tray") {
        QVERIFY(desktop.HideToTray(window));
    } else if (state == u"minimised") {
        QTRY_VERIFY_WITH_TIMEOUT(
            desktop.Property(window, u"_NET_WM_STATE"_s).contains(u"_NET_WM_STATE_HIDDEN"_s), 5000);
    }
    const int programWindows = desktop.SearchInstance(u"^corvella$"_s).size();

    // The loader lists each library it loads.
    std::unique_ptr<QProcess> again = run.StartAnother({{u"LD_DEBUG"_s, u"files"_s}});
    QVERIFY(Ended(*again));
    QCOMPARE(again->exitCode(), 0);
    // It only asked: it loaded nothing of the windows, the browser engine or the program
    // proper.
    const QByteArray loaded = again->readAllStandardError();
    QVERIFY2(loaded.contains("file=libQt6Core.so.6"), loaded.constData());
    for (const char* library : {"libQt6Gui.so", "libQt6Widgets.so", "libQt6WebEngineCore.so",
                                "libxcb.so", "corvella-program.so"})
        QVERIFY2(!loaded.contains(library), library);
    // The running window is back, normal, where it was, and has the focus.
    QVERIFY(QTest::qWaitFor([&] { return desktop.IsViewable(window); }, 10000));
    QTRY_VERIFY_WITH_TIMEOUT(
        !desktop.Property(window, u"_NET_WM_STATE"_s).contains(u"_NET_WM_STATE_HIDDEN"_s), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(desktop.ActiveWindow(), window, 5000);
    // Where it was on screen. (A window started minimised has never been placed on screen by
    // the window manager, which places it when it first comes.)
    if (state != u"minimised")
        QCOMPARE(desktop.FrameGeometry(window), frame);
    // The second start showed nothing of its own: no window, no icon.
    QCOMPARE(desktop.SearchInstance(u"^corvella$"_s).size(), programWindows);
    QCOMPARE(desktop.SearchName(u"^Again$"_s).size(), 1);
    QCOMPARE(run.Process().state(), QProcess::Running);
}

void TestDeployments::killedProgramDoesNotBlockTheNextStart() {
    OneUser user;
    QVERIFY(user.Ready());
    const Desktop& desktop = user.desktop;
    ProgramRun& run = user.Deploy(u"Killed"_s);
    run.Start();
    QVERIFY(!run.WaitForWindow(u"^Killed$"_s).isEmpty());
    run.Process().kill(); // SIGKILL: its lock and socket stay behind
    QVERIFY(run.Process().waitForFinished(10000));
    QVERIFY(!QDir(run.Runtime()).entryList(QDir::Files | QDir::System).isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return desktop.SearchName(u"^Killed$"_s).isEmpty(); }, 10000));

    run.Start();
    const QString window = run.WaitForWindow(u"^Killed$"_s);
    QVERIFY2(!window.isEmpty(), qPrintable(run.ErrorOutput()));
    // It is the running one now: a later start hands over to it.
    QVERIFY(desktop.HideToTray(window));
    std::unique_ptr<QProcess> again = run.StartAnother();
    QVERIFY(Ended(*again));
    QCOMPARE(again->exitCode(), 0);
    QVERIFY(QTest::qWaitFor([&] { return desktop.IsViewable(window); }, 10000));
}

void TestDeployments::simultaneousStartsRunOnce() {
    OneUser user;
    QVERIFY(user.Ready());
    const Desktop& desktop = user.desktop;
    ProgramRun& run = user.Deploy(u"Twice"_s);
    std::unique_ptr<QProcess> one = run.StartAnother();
    std::unique_ptr<QProcess> two = run.StartAnother();
    // One of them ends at once, handing over; the other runs.
    QVERIFY(QTest::qWaitFor(
        [&] {
            return one->state() == QProcess::NotRunning || two->state() == QProcess::NotRunning;
        },
        30000));
    QProcess& ended = one->state() == QProcess::NotRunning ? *one : *two;
    QProcess& running = &ended == one.get() ? *two : *one;
    QCOMPARE(ended.exitStatus(), QProcess::NormalExit);
    QCOMPARE(ended.exitCode(), 0);
    QVERIFY(!run.WaitForWindow(u"^Twice$"_s).isEmpty());
    QTest::qWait(2000); // nothing more comes: no second window or icon
    QCOMPARE(running.state(), QProcess::Running);
    QCOMPARE(desktop.SearchName(u"^Twice$"_s).size(), 1);
    int icons = 0;
    for (const QString& w : desktop.SearchInstance(u"^corvella$"_s)) {
        const QRect r = desktop.Geometry(w);
        if (r.width() <= 40 && r.height() <= 40 && desktop.IsViewable(w))
            ++icons;
    }
    QCOMPARE(icons, 1);
    running.terminate();
    QVERIFY(Ended(running));
}

// corvella-ini install makes the deployment a desktop application: its entry starts it in
// its own folder (skin found) under its own window class, and its autostart entry starts it
// in the tray. (No launcher starts a deployment below /tmp, which every user may write to.)
void TestDeployments::installedLauncherStartsTheDeployment() {
    OneUser user;
    QVERIFY(user.Ready());
    QVERIFY(!PrivateFolder::Path().isEmpty());
    const Desktop& desktop = user.desktop;
    ProgramRun& run = user.Deploy(u"Launched"_s, QString(), PrivateFolder::Path());
    run.InstallSkin(run.Folder());
    QTemporaryDir elsewhere;
    run.SetWorkingDirectory(elsewhere.path()); // no skin here

    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, run.Home());
    for (const char* xdg : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        env.remove(QString::fromLatin1(xdg));
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(CORVELLA_INI), {u"install"_s, run.Folder(), u"--autostart"_s});
    QVERIFY(tool.waitForFinished(10000));
    QCOMPARE(tool.exitCode(), 0);
    const QString applications = run.Home() + u"/.local/share/applications"_s;
    const QStringList entries = QDir(applications).entryList({u"*.desktop"_s}, QDir::Files);
    QCOMPARE(entries.size(), 1);
    const QHash<QString, QString> entry = EntryKeys(applications + u'/' + entries[0]);
    QCOMPARE(entry[u"Name"_s], u"Launched"_s);
    QCOMPARE(entries[0], entry[u"StartupWMClass"_s] + u".desktop"_s);
    QVERIFY(QFile::exists(run.Home() + u"/.local/share/icons/hicolor/48x48/apps/"_s +
                          entry[u"Icon"_s] + u".png"_s));
    QCOMPARE(entry[u"Exec"_s], u"\""_s + run.Folder() + u"/corvella\""_s);
    for (const QString& path :
         {applications + u'/' + entries[0], run.Home() + u"/.config/autostart/"_s + entries[0]}) {
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(u"desktop-file-validate"_s, {path});
        QVERIFY(validate.waitForFinished(10000));
        QCOMPARE(validate.exitCode(), 0);
        QCOMPARE(validate.readAll(), QByteArray());
    }

    // As a launcher starts it: in the entry's Path.
    run.SetWorkingDirectory(entry[u"Path"_s]);
    run.Start();
    const QString window = run.WaitForWindow(u"^Launched$"_s);
    QVERIFY(!window.isEmpty());
    QCOMPARE(desktop.Property(window, u"WM_CLASS"_s),
             u"\"corvella\", \""_s + entry[u"StartupWMClass"_s] + u'"');
    // The skin draws the frame: the window manager's is gone.
    QTRY_COMPARE_WITH_TIMEOUT(desktop.Property(window, u"_NET_FRAME_EXTENTS"_s), u"0, 0, 0, 0"_s,
                              5000);
    run.Process().terminate();
    QCOMPARE(run.WaitForExit(), 0);

    // At login: in the tray, the window first shown by a click on the icon.
    const QHash<QString, QString> login =
        EntryKeys(run.Home() + u"/.config/autostart/"_s + entries[0]);
    QCOMPARE(login[u"Exec"_s], u"env CORVELLA_SHOW=tray "_s + entry[u"Exec"_s]);
    QCOMPARE(login[u"Path"_s], entry[u"Path"_s]);
    run.SetEnvironment(u"CORVELLA_SHOW"_s, u"tray"_s);
    run.Start();
    QString icon;
    QVERIFY(QTest::qWaitFor(
        [&] { return !(icon = desktop.TrayIconWindow(u"corvella"_s)).isEmpty(); }, 30000));
    QTest::qWait(2000); // nothing comes: the window stays in the tray
    for (const QString& w : desktop.SearchName(u"^Launched$"_s))
        QVERIFY(!desktop.IsViewable(w));
    desktop.X(u"xdotool"_s,
              {u"mousemove"_s, u"--window"_s, icon, u"10"_s, u"10"_s, u"click"_s, u"1"_s});
    QVERIFY(!run.WaitForWindow(u"^Launched$"_s, 10000).isEmpty());
}

void TestDeployments::sitesFollowTheProgramTheyLinkTo() {
    OneUser user;
    QVERIFY(user.Ready());
    const Desktop& desktop = user.desktop;
    const ProgramRun& installed = user.Deploy(u"Installed"_s);
    ProgramRun& mail = user.Site(installed, u"Mail"_s);
    ProgramRun& crm = user.Site(installed, u"CRM"_s);
    const QString program = QFileInfo(installed.Folder() + u"/corvella"_s).canonicalFilePath();
    const QString library =
        QFileInfo(installed.Folder()).canonicalFilePath() + u"/corvella-program.so"_s;

    for (const QString& round : {u"installed"_s, u"upgraded"_s}) {
        if (round == u"upgraded") {
            QVERIFY(Replace(program));
            QVERIFY(Replace(library));
        }
        QStringList classes;
        for (ProgramRun* site : {&mail, &crm}) {
            site->Start();
            const QString title = site == &mail ? u"Mail"_s : u"CRM"_s;
            const QString window = site->WaitForWindow(u"^"_s + title + u'$');
            QVERIFY2(!window.isEmpty(), qPrintable(round));
            const qint64 pid = site->Process().processId();
            QCOMPARE(QFileInfo(u"/proc/%1/exe"_s.arg(pid)).symLinkTarget(), program);
            QString mapped;
            const QString device = MappedLibrary(pid, &mapped);
            QCOMPARE(mapped, library);
            // The file there now, not the one it replaced.
            QCOMPARE(device.section(u' ', 1), QString::number(Inode(library)));
            classes << desktop.Property(window, u"WM_CLASS"_s);
            site->Process().terminate();
            QCOMPARE(site->WaitForExit(), 0);
        }
        QCOMPARE_NE(classes[0], classes[1]);
        QCOMPARE(StorageFolders(installed.Home()).size(), 2);
    }
}

void TestDeployments::siteFolderOthersMayChangeIsNotRun_data() {
    // The mode of the site folder, and of the folder it is made in (0: the system's temporary
    // folder, /tmp); empty `refusal` when the site runs.
    QTest::addColumn<int>("siteMode");
    QTest::addColumn<int>("parentMode");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("the user's own under /tmp") << 0700 << 0 << QString();
    QTest::newRow("the user's own under a sticky folder") << 0700 << 01777 << QString();
    QTest::newRow("its group may write to it") << 0770 << 0 << u"others may write to it"_s;
    QTest::newRow("in a folder its group may write")
        << 0700 << 0770 << u"its group may write to it"_s;
    QTest::newRow("in a folder every user may write")
        << 0700 << 0777 << u"every user may write to it"_s;
}

void TestDeployments::siteFolderOthersMayChangeIsNotRun() {
    QFETCH(int, siteMode);
    QFETCH(int, parentMode);
    QFETCH(QString, refusal);
    // The folder the site is made in: one of the test's own where nobody else may write above
    // it, given the row's mode.
    QTemporaryDir parent(PrivateFolder::Path() + u"/shared-XXXXXX"_s);
    QVERIFY(parent.isValid());
    QVERIFY(chmod(QFile::encodeName(parent.path()).constData(), mode_t(parentMode)) == 0);
    OneUser user;
    QVERIFY(user.Ready());
    ProgramRun& site =
        user.Site(user.Deploy(u"Installed"_s), u"Shared"_s, parentMode ? parent.path() : QString());
    QVERIFY(chmod(QFile::encodeName(site.Folder()).constData(), mode_t(siteMode)) == 0);
    site.Start();
    if (refusal.isEmpty()) {
        QVERIFY2(!site.WaitForWindow(u"^Shared$"_s).isEmpty(), qPrintable(site.ErrorOutput()));
        return;
    }
    site.AllowWarning(u"^corvella: critical: .*"_s + QRegularExpression::escape(refusal));
    QCOMPARE(site.WaitForExit(), 1);
    const QStringList lines = site.ErrorOutput().trimmed().split(u'\n');
    QCOMPARE(lines.size(), 1);
    QVERIFY2(lines[0].contains(refusal), qPrintable(lines[0]));
    QVERIFY(!QFileInfo::exists(site.Home() + u"/.local/share/corvella"_s));
    QVERIFY(!QFileInfo::exists(site.Home() + u"/.cache"_s));
}

QTEST_GUILESS_MAIN(TestDeployments)
#include "tst_deployments.moc"
