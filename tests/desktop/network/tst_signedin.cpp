// What keeps a user signed in: the keyboard in the sign-in field from the first key, session
// cookies a deployment keeps to the next start, the Windows domain's sign-in, and a user agent
// that sites do not refuse.
#include "platform/literals/StringLiterals.h"
#include "support/BrowserSession.h"
#include "support/CookieFiles.h"
#include "support/KerberosRealm.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUrlQuery>

namespace {

// A sign-in field that takes the keyboard as the page loads; each change is reported as
// /typed?<value>.
const QByteArray SignInPage =
    PageWith("<input id=user autofocus style='position:absolute;left:0;top:300px'"
             " oninput=\"fetch('/typed?' + encodeURIComponent(this.value))\">"
             "<p style='position:absolute;top:360px'>alice</p>");

// What the field holds, by the page's last report.
QString Typed(const PageServer& server) {
    QString last;
    for (const QString& request : server.Requests())
        if (request.startsWith(u"/typed?"))
            last = QUrl::fromPercentEncoding(request.mid(7).toUtf8());
    return last;
}

// Types `text` as a user does, to whatever window has the keyboard.
void Type(const BrowserSession& s, const QString& text) {
    s.desktop.X(u"xdotool"_s, {u"type"_s, u"--delay"_s, u"60"_s, text});
}

// Sends the program's window to the tray with the window manager's minimise and brings it back
// with a click on the tray icon.
bool ToTrayAndBack(BrowserSession& s) {
    const QString icon = s.desktop.TrayIconWindow(u"corvella"_s);
    if (icon.isEmpty())
        return false;
    s.desktop.X(u"xdotool"_s, {u"windowminimize"_s, s.window});
    if (!QTest::qWaitFor([&] { return !s.desktop.IsViewable(s.window); }, 10000))
        return false;
    s.desktop.X(u"xdotool"_s,
                {u"mousemove"_s, u"--window"_s, icon, u"10"_s, u"10"_s, u"click"_s, u"1"_s});
    if (!QTest::qWaitFor([&] { return s.desktop.IsViewable(s.window); }, 10000))
        return false;
    return s.desktop.Activate(s.window);
}

// An input method of the user's own: ibus with its pinyin engine, on the program's desktop,
// found by the program through its HOME; empty when it did not start.
struct InputMethod {
    QProcess daemon;
    QString Start(const BrowserSession& s) {
        QProcessEnvironment environment = s.desktop.Environment();
        environment.insert(u"HOME"_s, s.run.Home());
        daemon.setProcessEnvironment(environment);
        daemon.start(u"ibus-daemon"_s,
                     {u"--daemonize=no"_s, u"--replace"_s, u"--panel=disable"_s, u"--xim"_s});
        if (!daemon.waitForStarted(5000))
            return u"no ibus-daemon"_s;
        // Setting the engine says it failed while no field has the input method; asking which
        // engine it has says whether it took it.
        QString engine;
        (void)QTest::qWaitFor(
            [&] {
                QProcess set;
                set.setProcessEnvironment(environment);
                set.start(u"ibus"_s, {u"engine"_s, u"libpinyin"_s});
                set.waitForFinished(5000);
                QProcess ask;
                ask.setProcessEnvironment(environment);
                ask.start(u"ibus"_s, {u"engine"_s});
                ask.waitForFinished(5000);
                engine = QString::fromLocal8Bit(ask.readAll()).trimmed();
                return engine == u"libpinyin";
            },
            15000);
        return engine == u"libpinyin" ? QString()
                                      : u"ibus does not take the pinyin engine: "_s + engine;
    }
    ~InputMethod() {
        daemon.kill();
        daemon.waitForFinished(3000);
    }
};

// The request for `path` in `server` at `index` (-1: the last), and a header of it.
QByteArray HeaderOf(const PageServer& server, const QString& path, const QByteArray& name,
                    int index = -1) {
    const QList<QByteArray> all = server.Headers(path, name);
    if (all.isEmpty())
        return {};
    return index < 0 ? all.constLast() : all.value(index);
}

// The cookies in the cookie files of the profiles under `home`, as "name=value"; a file that
// cannot be read says so in the list.
QStringList CookiesOnDisk(const QString& home) {
    return CookiesOnDisk(home, [](const QString&, const QString& name, const QString& value) {
        return name + u'=' + value;
    });
}

// Puts a session cookie `name`=`value` of the host into the cookie file under `home`, as a run
// the system killed leaves one there (beside the host's cookie "remember"); what went wrong,
// empty when it is there.
QString LeaveSessionCookie(const QString& home, const QString& name, const QString& value) {
    QDirIterator files(home, {u"Cookies"_s}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    if (!files.hasNext())
        return u"no cookie file under "_s + home;
    const QString path = files.next();
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, path);
        db.setDatabaseName(path);
        if (!db.open())
            return path + u": "_s + db.lastError().text();
        QSqlQuery query(db);
        // A copy of the row of "remember", whatever columns the engine's version has.
        for (const QString& statement :
             {u"CREATE TEMP TABLE left AS SELECT * FROM cookies WHERE name = 'remember'"_s,
              u"UPDATE left SET name = '%1', value = '%2', is_persistent = 0, has_expires = 0, "
              "expires_utc = 0"_s.arg(name, value),
              u"INSERT INTO cookies SELECT * FROM left"_s})
            if (problem.isEmpty() && !query.exec(statement))
                problem = statement + u": "_s + query.lastError().text();
        if (problem.isEmpty() && query.numRowsAffected() != 1)
            problem = u"no cookie \"remember\" to copy in "_s + path;
    }
    QSqlDatabase::removeDatabase(path);
    return problem;
}

} // namespace

class TestSignedIn : public QObject {
    Q_OBJECT
  private slots:
    void keyboard_data();
    void keyboard();
    void sessions_data();
    void sessions();
    void negotiate_data();
    void negotiate();
    void agent_data();
    void agent();
};

void TestSignedIn::keyboard_data() {
    QTest::addColumn<QString>("when");
    QTest::newRow("first show") << "first show";
    QTest::newRow("back from the tray") << "tray";
    QTest::newRow("the find bar keeps the keys, back from the tray too") << "find bar";
    QTest::newRow("Chinese through an input method") << "input method";
}

// The page has the keyboard whenever its window does: the first key of the user reaches the
// field that asked for it, without a click.
void TestSignedIn::keyboard() {
    QFETCH(QString, when);
    BrowserSession s;
    InputMethod ibus;
    if (when == u"input method") {
        QVERIFY(s.desktop.Ready());
        const QString problem = ibus.Start(s);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        s.run.SetEnvironment(u"QT_IM_MODULE"_s, u"ibus"_s);
    }
    QVERIFY(s.Start(SignInPage, u"Sign in"_s));
    QVERIFY(s.PointAt(600, 450)); // painted and taking input; nothing clicked
    QString expected = u"alice"_s;
    if (when == u"tray") {
        QVERIFY(ToTrayAndBack(s));
    } else if (when == u"find bar") {
        s.desktop.X(u"xdotool"_s, {u"key"_s, u"ctrl+f"_s});
        QVERIFY(ToTrayAndBack(s));
        Type(s, u"bob"_s);
        QTest::qWait(1500); // nothing comes: the page gets none of it
        QVERIFY2(Typed(s.server).isEmpty(), qPrintable(Typed(s.server)));
        s.desktop.X(u"xdotool"_s, {u"key"_s, u"Escape"_s});
    }
    if (when == u"input method") {
        // Pinyin, and the space that takes the first candidate.
        expected = u"你好"_s;
        Type(s, u"nihao"_s);
        s.desktop.X(u"xdotool"_s, {u"key"_s, u"space"_s});
    } else {
        Type(s, expected);
    }
    QVERIFY2(
        QTest::qWaitFor([&] { return Typed(s.server) == expected; }, 10000),
        qPrintable(u"the field holds \""_s + Typed(s.server) + u"\"; "_s + s.run.ErrorOutput()));
}

void TestSignedIn::sessions_data() {
    QTest::addColumn<QString>("session"); // the deployment's "session" in a run; empty: no key
    QTest::addColumn<QString>("next");    // and in the next run
    // After the run, a session cookie "left" is put into the cookie file, as a run the system
    // killed may leave it there.
    QTest::addColumn<bool>("left");
    QTest::addColumn<bool>("onDisk"); // the session cookie in the cookie file after the run
    QTest::addColumn<bool>("kept");   // the session cookies sent at the next start
    QTest::newRow("no key: as a browser") << QString() << QString() << false << false << false;
    QTest::newRow("end") << u"end"_s << u"end"_s << false << false << false;
    QTest::newRow("end, then keep") << u"end"_s << u"keep"_s << false << false << false;
    QTest::newRow("no key, then keep") << QString() << u"keep"_s << false << false << false;
    QTest::newRow("end, killed, then keep") << u"end"_s << u"keep"_s << true << false << false;
    QTest::newRow("keep") << u"keep"_s << u"keep"_s << false << true << true;
    QTest::newRow("Keep, as a user may write it")
        << u" Keep "_s << u" Keep "_s << false << true << true;
    QTest::newRow("keep, killed, then keep") << u"keep"_s << u"keep"_s << true << true << true;
    QTest::newRow("keep, then end") << u"keep"_s << u"end"_s << false << true << false;
}

// A sign-in kept in a session cookie lasts to the next start only where the deployment asks:
// a run that lets it end leaves nothing of it in the cookie file as it ends, and what such a
// run left there when it was killed is never sent, not by a later start that keeps sign-ins
// either. A cookie with an expiry is kept either way.
void TestSignedIn::sessions() {
    QFETCH(QString, session);
    QFETCH(QString, next);
    QFETCH(bool, left);
    QFETCH(bool, onDisk);
    QFETCH(bool, kept);
    BrowserSession s;
    PageServer::Response signedIn;
    signedIn.headers += "Set-Cookie: ASP.NET_SessionId=s3ss10n; Path=/; HttpOnly\r\n"
                        "Set-Cookie: remember=r3m3mb3r; Max-Age=2592000; Path=/\r\n";
    signedIn.body = "<!doctype html><title>Signed in</title>signed in"
                    "<script>fetch('/seen')</script>";
    s.server.SetResponse(u"/main"_s, signedIn);
    if (!session.isEmpty())
        s.run.SetSetting(u"session"_s, session);
    const QString main = s.server.Url(u"/main"_s);
    QVERIFY(!(s.window = s.run.StartOn(main, u"Signed in"_s)).isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/seen"_s); }, 20000));
    s.run.Process().terminate();
    QCOMPARE(s.run.WaitForExit(), 0);
    // The profile's cookie file as the run left it.
    QStringList files = CookiesOnDisk(s.run.Home());
    QVERIFY2(files.contains(u"remember=r3m3mb3r"_s), qPrintable(files.join(u", "_s)));
    QVERIFY2(files.contains(u"ASP.NET_SessionId=s3ss10n"_s) == onDisk,
             qPrintable(files.join(u", "_s)));
    if (left) {
        const QString problem = LeaveSessionCookie(s.run.Home(), "left", "k1ll3d");
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    if (!next.isEmpty())
        s.run.SetSetting(u"session"_s, next);
    QVERIFY(!(s.window = s.run.StartOn(main, u"Signed in"_s)).isEmpty());
    QVERIFY(
        QTest::qWaitFor([&] { return s.server.Headers(u"/main"_s, "Cookie").size() == 2; }, 20000));
    const QByteArray cookies = HeaderOf(s.server, u"/main"_s, "Cookie");
    QVERIFY2(cookies.contains("remember=r3m3mb3r"), cookies.constData());
    QVERIFY2(cookies.contains("ASP.NET_SessionId=s3ss10n") == kept, cookies.constData());
    QVERIFY2(cookies.contains("left=k1ll3d") == (left && kept), cookies.constData());
    QVERIFY(HeaderOf(s.server, u"/main"_s, "Cookie", 0).isEmpty());
    s.run.Process().terminate();
    QCOMPARE(s.run.WaitForExit(), 0);
    // What a killed run left is gone from the file once a start did not send it.
    files = CookiesOnDisk(s.run.Home());
    QVERIFY2(files.contains(u"left=k1ll3d"_s) == (left && kept), qPrintable(files.join(u", "_s)));
}

void TestSignedIn::negotiate_data() {
    QTest::addColumn<QString>("negotiate"); // the deployment's "negotiate"; empty: no key
    QTest::addColumn<bool>("ticket");       // the user holds a ticket of the realm
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("the host named") << u"intranet.corp.example"_s << true << true;
    QTest::newRow("the hosts under a domain") << u"*.corp.example, erp"_s << true << true;
    QTest::newRow("no key") << QString() << true << false;
    QTest::newRow("another domain named") << u"*.other.example"_s << true << false;
    QTest::newRow("the host named, no ticket") << u"intranet.corp.example"_s << false << false;
}

// An intranet server that asks for Negotiate signs in the domain's user without a box, when
// the deployment names it; otherwise it shows its 401 page, as before.
void TestSignedIn::negotiate() {
    QFETCH(QString, negotiate);
    QFETCH(bool, ticket);
    QFETCH(bool, signedIn);
    // The engine names the service after the address the host resolves to.
    KerberosRealm realm(u"127.0.0.1"_s);
    QVERIFY2(realm.Problem().isEmpty(), qPrintable(realm.Problem()));
    QProcess server;
    server.setProcessEnvironment(realm.ServiceEnvironment());
    // Debian's interpreter, which has its gssapi module.
    server.start(u"/usr/bin/python3"_s,
                 {QStringLiteral(CORVELLA_SOURCE_DIR "/tests/support/negotiate_server.py")});
    QVERIFY(server.waitForStarted(5000));
    QVERIFY(QTest::qWaitFor([&] { return server.canReadLine(); }, 10000));
    const QString port = QString::fromLatin1(server.readLine()).trimmed();
    QStringList requests;
    auto requested = [&](const QString& prefix) {
        while (server.canReadLine())
            requests << QString::fromUtf8(server.readLine()).trimmed();
        return std::any_of(requests.cbegin(), requests.cend(),
                           [&](const QString& r) { return r.startsWith(prefix); });
    };

    BrowserSession s;
    const QProcessEnvironment client = realm.ClientEnvironment();
    for (const QString& name : client.keys())
        s.run.SetEnvironment(name, client.value(name));
    if (!ticket)
        s.run.SetEnvironment(u"KRB5CCNAME"_s, u"FILE:"_s + s.run.Home() + u"/no-ticket"_s);
    s.run.SetArguments(
        {u"--webEngineArgs"_s, u"--host-resolver-rules=MAP *.corp.example 127.0.0.1"_s});
    if (!negotiate.isEmpty())
        s.run.AddSetting(u"negotiate"_s, negotiate);
    QVERIFY(!(s.window = s.run.StartOn(u"http://intranet.corp.example:"_s + port + u"/main"_s,
                                       u"Intranet"_s))
                 .isEmpty());
    QVERIFY2(QTest::qWaitFor(
                 [&] { return requested(u"/signed-in?"_s) || requested(u"/saw-401"_s); }, 20000),
             qPrintable(requests.join(u'\n') + s.run.ErrorOutput()));
    QCOMPARE(requested(u"/signed-in?alice@"_s + QLatin1String(KerberosRealm::Name)), signedIn);
    QCOMPARE(requested(u"/saw-401"_s), !signedIn);
    // Never a box.
    QVERIFY(s.Windows(u"^Sign in"_s).isEmpty());
    server.kill();
    server.waitForFinished(3000);
}

void TestSignedIn::agent_data() {
    QTest::addColumn<QString>("agent");    // the deployment's "agent"; empty: no key
    QTest::addColumn<QString>("expected"); // empty: the engine's without its own name
    QTest::newRow("no key") << QString() << QString();
    QTest::newRow("the deployment's own") << u"Mozilla/5.0 (X11; Linux x86_64) Portal/2.0"_s
                                          << u"Mozilla/5.0 (X11; Linux x86_64) Portal/2.0"_s;
    QTest::newRow("the deployment's own, with spaces around")
        << u"  Portal/2.0  "_s << u"Portal/2.0"_s;
}

// Sites hear an agent without the embedded engine's name, in the header and the page's
// navigator alike; a deployment's own agent wins.
void TestSignedIn::agent() {
    QFETCH(QString, agent);
    QFETCH(QString, expected);
    BrowserSession s;
    if (!agent.isEmpty())
        s.run.AddSetting(u"agent"_s, agent);
    QVERIFY(s.Start("<!doctype html><title>Agent</title><script>"
                    "fetch('/agent?' + encodeURIComponent(JSON.stringify({agent: "
                    "navigator.userAgent, brands: navigator.userAgentData ? "
                    "navigator.userAgentData.brands.map(b => b.brand) : null})))"
                    "</script>",
                    u"Agent"_s));
    QString report;
    QVERIFY(QTest::qWaitFor(
        [&] {
            for (const QString& request : s.server.Requests())
                if (request.startsWith(u"/agent?"))
                    report = QUrl::fromPercentEncoding(request.mid(7).toUtf8());
            return !report.isEmpty();
        },
        20000));
    const QJsonObject page = QJsonDocument::fromJson(report.toUtf8()).object();
    const QString header = QString::fromUtf8(HeaderOf(s.server, u"/main"_s, "User-Agent"));
    QCOMPARE(page.value(u"agent"_s).toString(), header);
    if (expected.isEmpty()) {
        QVERIFY2(!header.contains(u"QtWebEngine"_s), qPrintable(header));
        QVERIFY2(header.contains(u" Chrome/"_s) && header.endsWith(u" Safari/537.36"_s),
                 qPrintable(header));
    } else {
        QCOMPARE(header, expected);
    }
    // The client hints name no other product than the agent does.
    const QByteArray hints = HeaderOf(s.server, u"/main"_s, "Sec-CH-UA");
    QVERIFY2(!hints.contains("QtWebEngine"), hints.constData());
    const QJsonArray brands = page.value(u"brands"_s).toArray();
    for (const QJsonValue& brand : brands)
        QVERIFY2(!brand.toString().contains(u"QtWebEngine"_s), qPrintable(report));
    qInfo("agent %s; hints \"%s\"; the page's brands %s", qPrintable(header), hints.constData(),
          qPrintable(QString::fromUtf8(QJsonDocument(brands).toJson(QJsonDocument::Compact))));
}

QTEST_GUILESS_MAIN(TestSignedIn)
#include "tst_signedin.moc"
