// What the sites stored is there at the next start, however the program was ended: two
// deployments of different sites store a cookie and a local-storage value, and are ended
// together shortly after, each way a user or the desktop ends them.
#include "platform/literals/StringLiterals.h"
#include "support/CookieFiles.h"
#include "support/PageServer.h"
#include "support/ProgramRun.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QUrlQuery>
#include <QUuid>
#include <csignal>
#include <vector>

namespace {

enum class Ending { Terminate, CloseButton, QuitMenu, SessionEnd };

// A page that stores `token` as a 30-day cookie and in local storage, then says so. Its
// response sets another 30-day cookie to the same value ("header").
QByteArray StorePage(const QString& token) {
    return "<!DOCTYPE html><html><body><h1>store</h1><script>"
           "document.cookie = 'kept=" +
           token.toLatin1() +
           "; Max-Age=2592000; Path=/';"
           "localStorage.setItem('kept', '" +
           token.toLatin1() +
           "');"
           "fetch('/stored?' + document.cookie);"
           "</script></body></html>";
}

// A page that reports what it finds, and where.
QByteArray ReadPage() {
    return "<!DOCTYPE html><html><body><h1>read</h1><script>"
           "fetch('/found?' + new URLSearchParams({host: location.hostname,"
           " cookie: document.cookie, storage: localStorage.getItem('kept') || ''}));"
           "</script></body></html>";
}

// The cookies named "kept" and "header" in the cookie files under `home`, as
// "host name=value", sorted; a file that cannot be read says so in the list.
QStringList KeptCookies(const QString& home) {
    QStringList cookies =
        CookiesOnDisk(home, [](const QString& host, const QString& name, const QString& value) {
            return name == u"kept" || name == u"header" ? host + u' ' + name + u'=' + value
                                                        : QString();
        });
    cookies.sort();
    return cookies;
}

// One deployment of a site: its program, window and tray icon.
struct Site {
    QString host;
    QString title;
    ProgramRun& run;
    QString window;
    QString icon;
};

// Two deployments of different sites (the same server under two names), or the first alone,
// of one user on a desktop of their own; a page of each stores a new token, another reads it.
struct StoringSites {
    Desktop desktop;
    PageServer server;
    ProgramRun runA{desktop}, runB{desktop};
    std::vector<Site> sites = {{u"127.0.0.1"_s, u"Store A"_s, runA, {}, {}},
                               {u"localhost"_s, u"Store B"_s, runB, {}, {}}};
    const QString token = QUuid::createUuid().toString(QUuid::Id128);

    explicit StoringSites(int deployments) {
        runB.ShareSession(runA);
        if (deployments == 1)
            sites.pop_back();
        PageServer::Response store;
        store.headers += "Set-Cookie: header=" + token.toLatin1() + "; Max-Age=2592000; Path=/\r\n";
        store.body = StorePage(token);
        server.SetResponse(u"/store"_s, store);
        server.SetPage(u"/read"_s, ReadPage());
        server.SetPage(u"/stored"_s, "");
        server.SetPage(u"/found"_s, "");
    }

    // Starts every site on its page at `path`.
    void Start(const QString& path) {
        for (Site& site : sites) {
            site.run.WriteSettings(
                {{u"title"_s, site.title}, {u"u"_s, server.Url(path, site.host)}});
            site.run.Start();
        }
    }
    // Waits for every site's window; what the program wrote when one did not come.
    QString WaitForWindows() {
        for (Site& site : sites) {
            site.window = site.run.WaitForWindow(u"^"_s + site.title + u"$"_s);
            if (site.window.isEmpty())
                return site.title + u": "_s + site.run.ErrorOutput();
        }
        return QString();
    }
    // Waits until every site's page has reported at `path` (with `holding` in the report).
    bool Reported(const QString& path, const QString& holding = QString()) {
        return QTest::qWaitFor(
            [&] {
                return server.Requests().filter(path).filter(holding).size() ==
                       static_cast<qsizetype>(sites.size());
            },
            30000);
    }
    // Finds each site's tray icon, the small window of its process.
    bool FindIcons() {
        for (Site& site : sites) {
            if (!QTest::qWaitFor(
                    [&] {
                        for (const QString& w : desktop.SearchInstance(u"^corvella$"_s)) {
                            const QRect r = desktop.Geometry(w);
                            if (r.width() <= 40 && r.height() <= 40 && desktop.IsViewable(w) &&
                                desktop.Property(w, u"_NET_WM_PID"_s)
                                    .endsWith(QString::number(site.run.Process().processId())))
                                site.icon = w;
                        }
                        return !site.icon.isEmpty();
                    },
                    10000)) {
                qWarning("no tray icon of %s", qPrintable(site.title));
                return false;
            }
        }
        return true;
    }

    // Ends every site as `ending` does; false, with what failed said, when a step could not be
    // taken.
    bool End(Ending ending) {
        switch (ending) {
        case Ending::Terminate:
            for (Site& site : sites)
                site.run.Process().terminate();
            return true;
        case Ending::CloseButton:
            return PressCloseButtons();
        case Ending::QuitMenu:
            return QuitFromMenus();
        case Ending::SessionEnd:
            EndSession();
            return true;
        }
        return false;
    }

    // The cookies each site stored: one from its page's script, one from its response.
    QStringList StoredCookies() const {
        QStringList cookies;
        for (const Site& site : sites)
            cookies << site.host + u" header="_s + token << site.host + u" kept="_s + token;
        cookies.sort();
        return cookies;
    }
    // What the read pages found: both sites' findings in one list, so that a rare loss shows
    // which site lost which value.
    QStringList Found() const {
        QStringList found;
        for (const QString& request : server.Requests().filter(u"/found?"_s)) {
            const QUrlQuery query(request.section(u'?', 1));
            found << u"%1: cookie \"%2\", storage \"%3\""_s.arg(
                query.queryItemValue(u"host"_s),
                // URLSearchParams writes a space as "+".
                query.queryItemValue(u"cookie"_s, QUrl::FullyDecoded).replace(u'+', u' '),
                query.queryItemValue(u"storage"_s, QUrl::FullyDecoded));
        }
        found.sort();
        return found;
    }
    // What they find when nothing was lost.
    QStringList ToBeFound() const {
        QStringList expected;
        for (const Site& site : sites)
            expected << u"%1: cookie \"header=%2; kept=%2\", storage \"%2\""_s.arg(site.host,
                                                                                   token);
        expected.sort();
        return expected;
    }

  private:
    // The window manager's close button, at the right of each frame's title bar; the windows
    // overlap, so each is raised first.
    bool PressCloseButtons() {
        for (Site& site : sites) {
            if (!desktop.Activate(site.window)) {
                qWarning("%s could not be made the active window", qPrintable(site.title));
                return false;
            }
            const QRect frame = desktop.FrameGeometry(site.window);
            const QRect client = desktop.Geometry(site.window);
            const int titleHeight = client.top() - frame.top();
            desktop.X(u"xdotool"_s,
                      {u"mousemove"_s, QString::number(frame.right() - titleHeight / 2),
                       QString::number(frame.top() + titleHeight / 2), u"click"_s, u"1"_s});
        }
        return true;
    }
    // Right-clicks each icon and takes the menu's last item, 退出.
    bool QuitFromMenus() {
        for (Site& site : sites) {
            desktop.X(u"xdotool"_s, {u"mousemove"_s, u"--window"_s, site.icon, u"10"_s, u"10"_s,
                                     u"click"_s, u"3"_s});
            QString menu;
            if (!QTest::qWaitFor(
                    [&] {
                        menu = desktop.ShownMenu(u"corvella"_s, {site.icon, site.window});
                        return !menu.isEmpty();
                    },
                    10000)) {
                qWarning("no menu came for the icon of %s", qPrintable(site.title));
                return false;
            }
            desktop.X(u"xdotool"_s,
                      {u"mousemove"_s, u"--window"_s, menu, u"15"_s, u"10"_s, u"click"_s, u"1"_s});
            if (!QTest::qWaitFor([&] { return !desktop.IsViewable(menu); }, 10000)) {
                qWarning("the menu of %s stayed open", qPrintable(site.title));
                return false;
            }
        }
        return true;
    }
    // As a session's end signals its processes: SIGTERM, then SIGHUP, and SIGHUP again every
    // few milliseconds while the program is still there (its exit takes some 40 ms).
    void EndSession() {
        for (Site& site : sites)
            ::kill(static_cast<pid_t>(site.run.Process().processId()), SIGTERM);
        const QDeadlineTimer deadline(20000);
        bool running = true;
        while (running && !deadline.hasExpired()) {
            running = false;
            for (Site& site : sites)
                if (site.run.Process().state() == QProcess::Running) {
                    ::kill(static_cast<pid_t>(site.run.Process().processId()), SIGHUP);
                    running = true;
                }
            QTest::qWait(2); // the few milliseconds between the session's signals
        }
    }
};

} // namespace

class TestExit : public QObject {
    Q_OBJECT
  private slots:
    void storedDataOutlivesTheExit_data();
    void storedDataOutlivesTheExit();
};

// Each way of ending at the shortest and the longest delay; CORVELLA_EXIT_ROUNDS=N (as
// bench/exit sets it) makes N rows instead, going through the ways and five delays in turn.
void TestExit::storedDataOutlivesTheExit_data() {
    QTest::addColumn<int>("endingValue");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("deployments"); // 1: the first site alone
    const std::pair<const char*, Ending> endings[] = {{"SIGTERM", Ending::Terminate},
                                                      {"close button", Ending::CloseButton},
                                                      {"tray menu", Ending::QuitMenu},
                                                      {"session end", Ending::SessionEnd}};
    if (const int rounds = qEnvironmentVariableIntValue("CORVELLA_EXIT_ROUNDS"); rounds > 0) {
        const int delays[] = {200, 500, 1000, 2000, 3000};
        for (int round = 0; round < rounds; ++round) {
            const auto& [name, ending] = endings[round % 4];
            const int delay = delays[round % 5];
            const int deployments = 1 + round / 4 % 2;
            QTest::addRow("round %d: %s after %d ms, %d deployment(s)", round + 1, name, delay,
                          deployments)
                << static_cast<int>(ending) << delay << deployments;
        }
        return;
    }
    for (const auto& [name, ending] : endings)
        for (int delay : {200, 3000})
            QTest::addRow("%s after %d ms", name, delay) << static_cast<int>(ending) << delay << 2;
    // The loss once seen: one deployment, its response's cookie, SIGTERM a second later.
    QTest::addRow("SIGTERM after 1000 ms, one deployment")
        << static_cast<int>(Ending::Terminate) << 1000 << 1;
}

void TestExit::storedDataOutlivesTheExit() {
    QFETCH(int, endingValue);
    const auto ending = static_cast<Ending>(endingValue);
    QFETCH(int, delay);
    QFETCH(int, deployments);
    StoringSites store(deployments);
    QVERIFY(store.desktop.Ready());

    // Each site's page stores the token and says so.
    store.Start(u"/store"_s);
    const QString missing = store.WaitForWindows();
    QVERIFY2(missing.isEmpty(), qPrintable(missing));
    QVERIFY(store.Reported(u"/stored?"_s, u"kept="_s + store.token));
    // Each icon, found before the wait: the menus open at once after it.
    if (ending == Ending::QuitMenu)
        QVERIFY(store.FindIcons());

    // Ended the row's delay after: what the rows vary, not a wait for anything.
    QTest::qWait(delay);
    QVERIFY(store.End(ending));
    for (Site& site : store.sites)
        QCOMPARE(site.run.WaitForExit(), 0);
    // The cookies are in the files as the programs end (so a loss shows whether the exit or
    // the next start lost them).
    const QStringList onDisk = KeptCookies(store.runA.Home());
    QVERIFY2(onDisk == store.StoredCookies(),
             qPrintable(u"the cookie files hold: "_s + onDisk.join(u", "_s)));

    // The next start finds both values, in each site's own storage.
    store.Start(u"/read"_s);
    QVERIFY(store.Reported(u"/found?"_s));
    const QStringList found = store.Found();
    QVERIFY2(found == store.ToBeFound(), qPrintable(found.join(u"; "_s)));
    for (Site& site : store.sites) {
        site.run.Process().terminate();
        QCOMPARE(site.run.WaitForExit(), 0);
    }
}

QTEST_GUILESS_MAIN(TestExit)
#include "tst_exit.moc"
