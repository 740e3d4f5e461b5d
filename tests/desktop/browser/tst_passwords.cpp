// Passwords a user keeps for a deployment's sign-in form, in the desktop's keyring: a real
// Secret Service (GNOME Keyring, unlocked with a password of the test's own) on a session bus
// of the test's own, the real program, sign-in pages from a local server.
#include "platform/literals/StringLiterals.h"
#include "support/AccessibleTree.h"
#include "support/BrowserSession.h"
#include "support/Certificates.h"
#include "support/SessionBus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QDirIterator>
#include <QPoint>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <memory>
#include <optional>

namespace {

const QString Password = u"s3cret-of-alice"_s;

// Sign-in pages as web systems write them, laid out where the test clicks: the user's name
// at (200, 80) of the window, the password at (200, 180), the button at (200, 280), a link at
// (200, 380). Each move of the pointer is reported as /pointer, the field that takes the
// keyboard as /focus?<id>.
QByteArray Laid(const QByteArray& body) {
    return "<!doctype html><title>Sign in</title><style>body{margin:0}"
           "#user,#pw,#go,#help{position:absolute;left:0;width:400px;height:80px;margin:0;"
           "font-size:30px;box-sizing:border-box}#user{top:40px}#pw{top:140px}#go{top:240px}"
           "#help{top:340px}</style>" +
           body +
           "<script>addEventListener('pointermove', () => fetch('/pointer'));"
           "addEventListener('focusin', e => fetch('/focus?' + e.target.id));</script>";
}
// A sign-in form laid out so, whose name's field takes the keyboard; what its fields hold is
// reported as /fields?<user>|<password> at each change, the form's sending as /sent.
const QByteArray SignInPage =
    Laid("<form onsubmit=\"event.preventDefault(); fetch('/sent')\"><input id=user name=user"
         " autofocus><input id=pw type=password name=pw><button id=go>Sign in</button></form>"
         "<script>const report = () => fetch('/fields?' + encodeURIComponent(user.value + '|' +"
         " pw.value)); user.addEventListener('input', report);"
         " pw.addEventListener('input', report);</script>");

// The desktop's keyring on `bus`: GNOME Keyring's secrets, its login keyring unlocked, its
// files in a folder of its own.
struct Keyring {
    QTemporaryDir home;
    QProcess daemon;
    bool Start(const SessionBus& bus) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.Address());
        environment.insert(u"HOME"_s, home.path());
        environment.insert(u"XDG_DATA_HOME"_s, home.path());
        environment.insert(u"XDG_RUNTIME_DIR"_s, home.path());
        daemon.setProcessEnvironment(environment);
        daemon.start(u"gnome-keyring-daemon"_s,
                     {u"--foreground"_s, u"--unlock"_s, u"--components=secrets"_s});
        if (!daemon.waitForStarted(5000))
            return false;
        daemon.write("keyring-of-the-test");
        daemon.closeWriteChannel();
        // Ours, before anything asks the bus for a keyring: a request before would have the bus
        // start one of its own, in the test's real home.
        const QDBusConnection connection = bus.Connect(u"keyring-watch"_s);
        return QTest::qWaitFor(
            [&] {
                const QDBusReply<uint> owner =
                    connection.interface()->servicePid(u"org.freedesktop.secrets"_s);
                return owner.isValid() && owner.value() == daemon.processId();
            },
            10000);
    }
    // What secret-tool finds for `attributes` (with the schema's name), attributes and all;
    // nothing when the keyring does not answer.
    static std::optional<QString> Search(const SessionBus& bus, const QStringList& attributes) {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.Address());
        tool.setProcessEnvironment(environment);
        tool.start(u"secret-tool"_s, QStringList{u"search"_s, u"--all"_s, u"xdg:schema"_s,
                                                 u"org.corvella.Password"_s} +
                                         attributes);
        if (!tool.waitForFinished(10000) || tool.exitStatus() != QProcess::NormalExit)
            return std::nullopt;
        const QString said =
            QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
        // Nothing said, and exit code 1, when nothing matches; a word on standard error when
        // the keyring is not there.
        if (tool.exitCode() != 0 && !said.isEmpty())
            return std::nullopt;
        return said;
    }
    ~Keyring() {
        daemon.kill();
        daemon.waitForFinished(3000);
    }
};

// A run of the program on a session bus of its own with the keyring there.
struct KeyringSession {
    BrowserSession s;
    std::unique_ptr<SessionBus> bus;
    Keyring keyring;
    bool Ready() {
        if (!s.desktop.Ready())
            return false;
        bus = std::make_unique<SessionBus>(
            QHash<QString, QString>{{u"DISPLAY"_s, s.desktop.Display()}});
        if (!bus->Ready() || !keyring.Start(*bus))
            return false;
        s.run.SetEnvironment(u"DBUS_SESSION_BUS_ADDRESS"_s, bus->Address());
        return true;
    }
};

// What the page's fields held by its last report (of those after the first `from` requests).
QString Fields(const PageServer& server, int from = 0) {
    QString last;
    for (const QString& request : server.Requests().mid(from))
        if (request.startsWith(u"/fields?"))
            last = QUrl::fromPercentEncoding(request.mid(8).toUtf8());
    return last;
}

// Waits until the page of `server` sees the pointer over the window: it has painted and takes
// input.
bool PagePointed(BrowserSession& s, const PageServer& server) {
    if (!s.desktop.Activate(s.window))
        return false;
    const int before = static_cast<int>(server.Requests().count(u"/pointer"_s));
    return QTest::qWaitFor(
        [&] {
            s.desktop.X(u"xdotool"_s, {u"mousemove"_s, u"--window"_s, s.window, u"650"_s,
                                       QString::number(440 + before % 2)});
            s.desktop.X(u"xdotool"_s,
                        {u"mousemove"_s, u"--window"_s, s.window, u"651"_s, u"450"_s});
            return server.Requests().count(u"/pointer"_s) > before;
        },
        20000);
}

// Types a sign-in as a user does, once the page of `server` takes input: the user's name into
// the field that has the keyboard, the password into the next, then Return.
bool SignIn(BrowserSession& s, const PageServer& server, const QString& user = u"alice"_s) {
    if (!PagePointed(s, server))
        return false;
    s.desktop.X(u"xdotool"_s, {u"type"_s, u"--delay"_s, u"40"_s, user});
    s.desktop.X(u"xdotool"_s, {u"key"_s, u"Tab"_s});
    s.desktop.X(u"xdotool"_s, {u"type"_s, u"--delay"_s, u"40"_s, Password});
    s.desktop.X(u"xdotool"_s, {u"key"_s, u"Return"_s});
    return QTest::qWaitFor([&] { return server.Requested(u"/sent"_s); }, 10000);
}

// The user presses Return in the sign-in form's field that has the keyboard.
bool ReturnInForm(BrowserSession& s, const PageServer& server) {
    if (!PagePointed(s, server))
        return false;
    s.desktop.X(u"xdotool"_s, {u"key"_s, u"Return"_s});
    return true;
}

// The first start on a sign-in page of `host`: the user signs in and keeps it.
bool KeepSignIn(KeyringSession& session, const QString& host) {
    BrowserSession& s = session.s;
    s.server.SetPage(u"/signin"_s, SignInPage);
    s.window = s.run.StartOn(s.server.Url(u"/signin"_s, host), u"Sign in"_s);
    if (s.window.isEmpty() ||
        !QTest::qWaitFor([&] { return s.server.Requested(u"/signin"_s); }, 20000) ||
        !SignIn(s, s.server) || !s.Answer(u"^Save password$"_s, {u"Return"_s}))
        return false;
    const QString origin = s.server.Url(QString(), host);
    if (!QTest::qWaitFor(
            [&] {
                return Keyring::Search(*session.bus, {u"origin"_s, origin})
                    .value_or(QString())
                    .contains(u"secret = "_s + Password);
            },
            10000))
        return false;
    s.run.Process().terminate();
    return s.run.WaitForExit() == 0;
}

void Click(BrowserSession& s, int x, int y) {
    s.desktop.X(u"xdotool"_s, {u"mousemove"_s, u"--window"_s, s.window, QString::number(x),
                               QString::number(y), u"click"_s, u"1"_s});
}

const QByteArray TwoFields = "<input id=user name=user><input id=pw name=pw type=password>";
// What a page's script sends of the two fields.
const QByteArray Query = "new URLSearchParams({user: user.value, pw: pw.value})";

// Clicks a field of a page laid out by Laid, and waits until it has the keyboard.
bool Focus(BrowserSession& s, int x, int y, const QString& field) {
    const QString focused = u"/focus?"_s + field;
    const auto count = [&] { return s.server.Requests().count(focused); };
    const qsizetype before = count();
    // A click before the page's first paint goes nowhere: again until the field has it.
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        Click(s, x, y);
        if (QTest::qWaitFor([&] { return count() > before; }, 1000))
            return true;
    }
    return false;
}

// A page of the server's main host whose one frame, covering it, shows `frame`.
QByteArray Portal(const QString& frame) {
    return "<!doctype html><title>Portal</title><style>body{margin:0}iframe{position:absolute;"
           "left:0;top:0;width:100%;height:100%;border:0}</style><iframe src='" +
           frame.toUtf8() + "'></iframe>";
}

// The query of the last request for `path` after the first `from` requests; empty when none.
std::optional<QUrlQuery> LastQuery(const PageServer& server, const QString& path, int from) {
    std::optional<QUrlQuery> query;
    for (const QString& request : server.Requests().mid(from))
        if (request.section(u'?', 0, 0) == path)
            query = QUrlQuery(request.section(u'?', 1));
    return query;
}

// Every file under `folder` that holds `text`.
QStringList FilesHolding(const QString& folder, const QByteArray& text) {
    QStringList found;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text))
            found << file.fileName();
    }
    return found;
}

} // namespace

class TestPasswords : public QObject {
    Q_OBJECT
  private slots:
    void keep_data();
    void keep();
    void signInsOffered_data();
    void signInsOffered();
    void passwordOnlyOnTheUsersAction_data();
    void passwordOnlyOnTheUsersAction();
    void passwordOnlyForTheFieldActedOn_data();
    void passwordOnlyForTheFieldActedOn();
    void boxShowsTheUserAsTyped_data();
    void boxShowsTheUserAsTyped();
    void httpSignIn();
    void signInBoxFilledWhere_data();
    void signInBoxFilledWhere();
    void httpsNotIntoHttp();
    void noKeyring();
    void lockedKeyring();
};

void TestPasswords::keep_data() {
    QTest::addColumn<QString>("answer");  // the keys that answer the box; empty: no box comes
    QTest::addColumn<QString>("setting"); // the deployment's "passwords"
    QTest::addColumn<QString>("kept");    // what the keyring holds of the origin afterwards
    QTest::addColumn<QString>("next");    // the next start: "same", "other origin", "framed"
    QTest::addColumn<bool>("filled");
    QTest::newRow("Save, then filled") << "Return"
                                       << ""
                                       << "alice"
                                       << "same" << true;
    QTest::newRow("Never for this site") << "alt+v"
                                         << ""
                                         << "never"
                                         << "same" << false;
    QTest::newRow("Not now") << "Escape"
                             << ""
                             << ""
                             << "same" << false;
    QTest::newRow("saved, another origin") << "Return"
                                           << ""
                                           << "alice"
                                           << "other origin" << false;
    QTest::newRow("saved, its page in a frame of another site") << "Return"
                                                                << ""
                                                                << "alice"
                                                                << "framed" << false;
    QTest::newRow("passwords=0") << ""
                                 << "0"
                                 << ""
                                 << "same" << false;
}

// The box after a sign-in, what the keyring keeps, and where the next start fills the form.
void TestPasswords::keep() {
    QFETCH(QString, answer);
    QFETCH(QString, setting);
    QFETCH(QString, kept);
    QFETCH(QString, next);
    QFETCH(bool, filled);
    KeyringSession session;
    QVERIFY(session.Ready());
    BrowserSession& s = session.s;
    const SessionBus& bus = *session.bus;
    if (!setting.isEmpty())
        s.run.AddSetting(u"passwords"_s, setting);
    QVERIFY(s.Start(SignInPage, u"Sign in"_s));
    const QUrl page(s.server.Url(u"/main"_s));
    const QString origin = u"%1://%2:%3"_s.arg(page.scheme(), page.host()).arg(page.port());
    QVERIFY(SignIn(s, s.server));
    if (answer.isEmpty()) {
        QVERIFY(s.run.WaitForWindow(u"^Save password$"_s, 3000).isEmpty());
    } else {
        QVERIFY(s.Answer(u"^Save password$"_s, {answer}));
    }
    const QStringList ofOrigin{u"origin"_s, origin};
    if (kept.isEmpty()) {
        QTest::qWait(1000); // nothing comes: the keyring gets nothing
        QCOMPARE(Keyring::Search(bus, ofOrigin).value_or(u"no keyring"_s), QString());
    } else {
        QString found;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         found = Keyring::Search(bus, ofOrigin).value_or(QString());
                         return !found.isEmpty();
                     },
                     10000),
                 qPrintable(s.run.ErrorOutput()));
        QVERIFY2(found.contains(u"attribute.deployment = corvella-"_s), qPrintable(found));
        QVERIFY2(found.contains(u"label = corvella-"_s) && found.contains(origin),
                 qPrintable(found));
        if (kept == u"never") {
            QVERIFY2(found.contains(u"attribute.never = 1"_s), qPrintable(found));
            QVERIFY2(!found.contains(Password), qPrintable(found));
        } else {
            QVERIFY2(found.contains(u"attribute.user = "_s + kept), qPrintable(found));
            QVERIFY2(found.contains(u"secret = "_s + Password), qPrintable(found));
        }
    }
    s.run.Process().terminate();
    QCOMPARE(s.run.WaitForExit(), 0);
    // Kept in the keyring alone.
    for (const QString& folder : {s.run.Home(), s.run.Folder()})
        QVERIFY2(FilesHolding(folder, Password.toUtf8()).isEmpty(),
                 qPrintable(FilesHolding(folder, Password.toUtf8()).join(u", "_s)));

    const int reportsBefore = static_cast<int>(s.server.Requests().size());
    QString address = s.server.Url(u"/main"_s);
    if (next == u"other origin") {
        address = s.server.Url(u"/main"_s, u"localhost"_s);
    } else if (next == u"framed") {
        s.server.SetPage(u"/portal"_s, Portal(address));
        address = s.server.Url(u"/portal"_s, u"localhost"_s);
    }
    QVERIFY(!(s.window = s.run.StartOn(address, u"Sign in"_s)).isEmpty());
    QVERIFY(QTest::qWaitFor(
        [&] { return s.server.Requests().mid(reportsBefore).contains(u"/main"_s); }, 20000));
    // The user clicks into the name's field and presses Return: the kept sign-in goes into the
    // form then, never before (passwordOnlyOnTheUsersAction).
    // (The field has the keyboard from the page's autofocus, which a frame of another site
    // does not get: there, until the click gives it.)
    if (next == u"framed") {
        QVERIFY(Focus(s, 200, 80, u"user"_s));
    } else {
        QVERIFY(s.PointAt(200, 80));
        Click(s, 200, 80);
    }
    s.desktop.X(u"xdotool"_s, {u"key"_s, u"Return"_s});
    QVERIFY(QTest::qWaitFor(
        [&] { return s.server.Requests().mid(reportsBefore).contains(u"/sent"_s); }, 20000));
    QCOMPARE(Fields(s.server, reportsBefore), filled ? u"alice|"_s + Password : QString());
}

void TestPasswords::signInsOffered_data() {
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("frameHost"); // the page in a frame of /main, from this host
    // "Return" in the password field, or "click" the button; empty: the user types nothing
    QTest::addColumn<QString>("finish");
    QTest::addColumn<QString>("shows"); // the request the page makes when it is through
    QTest::addColumn<bool>("offered");  // the box comes, and Save keeps what was typed
    const QByteArray submitted =
        Laid("<form action=/app>" + TwoFields + "<button id=go>Sign in</button></form>");
    QTest::newRow("the form is submitted") << submitted << ""
                                           << "Return"
                                           << "/app?" << true;
    QTest::newRow("fetch on the button's click, the fields removed")
        << Laid("<div id=box>" + TwoFields +
                "<button id=go type=button>Sign in</button></div><script>"
                "go.onclick = () => fetch('/login?' + " +
                Query +
                ").then(r => r.text()).then(() => {"
                " box.remove(); document.body.append('Welcome'); fetch('/replaced'); });"
                "</script>")
        << ""
        << "click"
        << "/replaced" << true;
    QTest::newRow("XMLHttpRequest on Enter, the form replaced")
        << Laid("<form id=box>" + TwoFields +
                "</form><script>pw.addEventListener('keydown', e => {"
                " if (e.key !== 'Enter') return; e.preventDefault();"
                " const request = new XMLHttpRequest(); request.open('GET', '/login?' + " +
                Query +
                "); request.onload = () => { box.replaceWith('Welcome'); fetch('/replaced'); };"
                " request.send(); });</script>")
        << ""
        << "Return"
        << "/replaced" << true;
    QTest::newRow("the page goes to another document after its request")
        << Laid(TwoFields +
                "<script>pw.addEventListener('keydown', e => {"
                " if (e.key === 'Enter') fetch('/login?' + " +
                Query + ").then(r => r.text()).then(() => location.assign('/app')); });</script>")
        << ""
        << "Return"
        << "/app" << true;
    // The page says the password is wrong and empties its field; the user then follows a link.
    QTest::newRow("refused: an error, the form stays")
        << Laid(TwoFields +
                "<p id=error style='position:absolute;top:440px'></p>"
                "<a id=help href=/help>Forgot your password?</a><script>"
                "pw.addEventListener('keydown', e => { if (e.key !== 'Enter') return;"
                " fetch('/login?' + " +
                Query +
                ").then(r => r.text()).then(() => {"
                " pw.value = ''; error.textContent = 'Wrong password'; fetch('/refused'); });"
                " });</script>")
        << ""
        << "Return"
        << "/help" << false;
    QTest::newRow("the page's script fills the fields and submits")
        << Laid("<form id=box action=/app>" + TwoFields +
                "</form><script>addEventListener('load', () => {"
                " user.value = 'mallory'; pw.value = 'planted'; pw.dispatchEvent("
                "new Event('input', {bubbles: true})); box.requestSubmit(); });</script>")
        << ""
        << ""
        << "/app?" << false;
    QTest::newRow("a frame of the page's origin") << submitted << "127.0.0.1"
                                                  << "Return"
                                                  << "/app?" << true;
    QTest::newRow("a frame of another site") << submitted << "localhost"
                                             << "Return"
                                             << "/app?" << false;
}

// A sign-in counts as done when the user typed it and the page sent it, in whatever way web
// systems do: the box comes once, and Save keeps what the user typed for the document's
// origin. A refused one, or one in a frame of another site, is not offered.
void TestPasswords::signInsOffered() {
    QFETCH(QByteArray, page);
    QFETCH(QString, frameHost);
    QFETCH(QString, finish);
    QFETCH(QString, shows);
    QFETCH(bool, offered);
    KeyringSession session;
    QVERIFY(session.Ready());
    BrowserSession& s = session.s;
    for (const QString& path : {u"/app"_s, u"/help"_s})
        s.server.SetPage(path, "<!doctype html><title>Inside</title>inside");
    QString origin = s.server.Url(QString());
    QByteArray top = page;
    if (!frameHost.isEmpty()) {
        s.server.SetPage(u"/form"_s, page);
        top = Portal(s.server.Url(u"/form"_s, frameHost));
        origin = s.server.Url(QString(), frameHost);
    }
    QVERIFY(s.Start(top, u"Sign in"_s));
    if (!finish.isEmpty()) {
        QVERIFY(s.PointAt(200, 80));
        QVERIFY(Focus(s, 200, 80, u"user"_s));
        s.desktop.X(u"xdotool"_s, {u"type"_s, u"--delay"_s, u"40"_s, u"alice"_s});
        QVERIFY(Focus(s, 200, 180, u"pw"_s));
        s.desktop.X(u"xdotool"_s, {u"type"_s, u"--delay"_s, u"40"_s, Password});
    }
    if (finish == u"click")
        Click(s, 200, 280);
    else if (finish == u"Return")
        s.desktop.X(u"xdotool"_s, {u"key"_s, u"Return"_s});
    if (shows == u"/help") {
        QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/refused"_s); }, 20000));
        Click(s, 200, 380);
    }
    QVERIFY2(QTest::qWaitFor([&] { return s.server.Requested(shows); }, 20000),
             qPrintable(s.server.Requests().join(u' ')));
    // What the user typed went to the page's server as it was typed.
    const QString sent = shows == u"/app?" ? u"/app"_s : u"/login"_s;
    QCOMPARE(LastQuery(s.server, sent, 0).value_or(QUrlQuery()).queryItemValue(u"pw"_s),
             finish.isEmpty() ? u"planted"_s : Password);
    const QStringList ofOrigin{u"origin"_s, origin};
    if (!offered) {
        QVERIFY(s.run.WaitForWindow(u"^Save password$"_s, 3000).isEmpty());
        QCOMPARE(Keyring::Search(*session.bus, ofOrigin).value_or(u"no keyring"_s), QString());
        return;
    }
    QVERIFY2(s.Answer(u"^Save password$"_s, {u"Return"_s}), qPrintable(s.run.ErrorOutput()));
    QString found;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     found = Keyring::Search(*session.bus, ofOrigin).value_or(QString());
                     return !found.isEmpty();
                 },
                 10000),
             qPrintable(s.run.ErrorOutput()));
    QVERIFY2(found.contains(u"attribute.user = alice"_s), qPrintable(found));
    QVERIFY2(found.contains(u"secret = "_s + Password), qPrintable(found));
    // Once: however many ways the page said it was through.
    QVERIFY(s.run.WaitForWindow(u"^Save password$"_s, 2000).isEmpty());
}

void TestPasswords::passwordOnlyOnTheUsersAction_data() {
    QTest::addColumn<QString>("frameHost");     // the form in a frame of /main, from this host
    QTest::addColumn<QString>("action");        // the form's; %1: the server's port
    QTest::addColumn<QString>("passwordStyle"); // of its password field
    QTest::addColumn<QString>("keptFor");       // the host whose origin keeps the sign-in
    QTest::addColumn<QString>("user");          // the name the form sends after the user acts
    QTest::addColumn<QString>("sent");          // and the password
    QTest::newRow("the top document") << ""
                                      << "/app"
                                      << ""
                                      << "127.0.0.1"
                                      << "alice" << Password;
    QTest::newRow("a frame of its origin") << "127.0.0.1"
                                           << "/app"
                                           << ""
                                           << "127.0.0.1"
                                           << "alice" << Password;
    QTest::newRow("a hidden password field") << ""
                                             << "/app"
                                             << "display:none"
                                             << "127.0.0.1"
                                             << ""
                                             << "";
    QTest::newRow("a frame of another origin") << "localhost"
                                               << "/app"
                                               << ""
                                               << "localhost"
                                               << ""
                                               << "";
    QTest::newRow("a form that posts to another site") << ""
                                                       << "http://localhost:%1/app"
                                                       << ""
                                                       << "127.0.0.1"
                                                       << ""
                                                       << "";
}

// A kept sign-in reaches the page only when the user acts on its form: a script of the page
// that reads the fields at once and for 2 s after the load sees neither the name nor the
// password; after the user's click into the name's field and Return the form's own submission
// carries them, but never from a hidden field, a frame of another origin, or a form that sends
// to another site.
void TestPasswords::passwordOnlyOnTheUsersAction() {
    QFETCH(QString, frameHost);
    QFETCH(QString, action);
    QFETCH(QString, passwordStyle);
    QFETCH(QString, keptFor);
    QFETCH(QString, user);
    QFETCH(QString, sent);
    KeyringSession session;
    QVERIFY(session.Ready());
    BrowserSession& s = session.s;
    QVERIFY(s.desktop.Ready());
    QVERIFY(KeepSignIn(session, keptFor));

    // The page reads its fields as soon as they are there, then every 100 ms; it reports each
    // change as /saw?<user>|<password>, and /polled 2 s after its load.
    const QByteArray form =
        Laid("<form action='" +
             QString(action).replace(u"%1"_s, QString::number(s.server.serverPort())).toUtf8() +
             "'><input id=user name=user><input id=pw name=pw type=password style='" +
             passwordStyle.toUtf8() +
             "'><button id=go>Sign in</button></form><script>let seen = null;"
             "const read = () => { const now = user.value + '|' + pw.value;"
             " if (now !== seen) fetch('/saw?' + encodeURIComponent(seen = now)); };"
             "read(); setInterval(read, 100);"
             "addEventListener('load', () => setTimeout(() => { read(); fetch('/polled'); },"
             " 2000));</script>");
    s.server.SetPage(u"/app"_s, "<!doctype html><title>Inside</title>inside");
    QByteArray top = form;
    if (!frameHost.isEmpty()) {
        s.server.SetPage(u"/form"_s, form);
        top = Portal(s.server.Url(u"/form"_s, frameHost));
    }
    const int before = static_cast<int>(s.server.Requests().size());
    QVERIFY(s.Start(top, u"Sign in"_s));
    auto saw = [&] {
        QStringList seen;
        for (const QString& request : s.server.Requests().mid(before))
            if (request.startsWith(u"/saw?"))
                seen << QUrl::fromPercentEncoding(request.mid(5).toUtf8());
        return seen;
    };
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requests().mid(before).contains(u"/polled"_s); },
                            20000));
    QCOMPARE(saw(), QStringList{u"|"_s});

    // The user clicks into the name's field and presses Return.
    QVERIFY(s.PointAt(200, 80));
    QVERIFY(Focus(s, 200, 80, u"user"_s));
    s.desktop.X(u"xdotool"_s, {u"key"_s, u"Return"_s});
    QVERIFY2(
        QTest::qWaitFor([&] { return LastQuery(s.server, u"/app"_s, before).has_value(); }, 20000),
        qPrintable(s.server.Requests().mid(before).join(u' ')));
    const QUrlQuery query = *LastQuery(s.server, u"/app"_s, before);
    QCOMPARE(query.queryItemValue(u"user"_s), user);
    QCOMPARE(query.queryItemValue(u"pw"_s), sent);
}

void TestPasswords::passwordOnlyForTheFieldActedOn_data() {
    // The page's body (laid out by Laid); a frame's, covering the page, in `frame`; %1 in `page`:
    // the frame's address.
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QPoint>("click"); // where the user clicks; none: the user presses Tab
    QTest::addColumn<bool>("filled");  // the name and the password are in the fields then
    const QByteArray text = "<p id=text style='position:absolute;left:0;top:40px;width:400px;"
                            "height:80px;margin:0;font-size:30px'>Welcome to the portal</p>";
    const QByteArray visible = "<form onsubmit='event.preventDefault()'>" + TwoFields +
                               "<button id=go>Sign in</button><p id=help>Forgot your password?"
                               "</p></form>";
    const QByteArray tiny = "style='position:absolute;left:600px;top:400px;width:1px;height:1px;"
                            "opacity:0.01'";
    QTest::newRow("text in a form of almost invisible fields, clicked")
        << "<form onsubmit='event.preventDefault()'>" + text + "<input id=user name=user " + tiny +
               "><input id=pw name=pw type=password " + tiny + "></form>"
        << QByteArray() << QPoint(200, 80) << false;
    QTest::newRow("an almost invisible form over the text, clicked")
        << text + "<form style='opacity:0.01' onsubmit='event.preventDefault()'>" + TwoFields +
               "</form>"
        << QByteArray() << QPoint(200, 80) << false;
    QTest::newRow("an almost invisible frame over the text, clicked")
        << text + "<iframe src='%1' style='position:absolute;left:0;top:0;width:100%;"
                  "height:100%;border:0;opacity:0.01'></iframe>"
        << visible << QPoint(200, 80) << false;
    QTest::newRow("a visible form, its text clicked")
        << visible << QByteArray() << QPoint(200, 380) << false;
    QTest::newRow("a visible form, the password field clicked")
        << visible << QByteArray() << QPoint(200, 180) << true;
    QTest::newRow("a visible form, the name's field clicked")
        << visible << QByteArray() << QPoint(200, 80) << true;
    QTest::newRow("a visible form, its button clicked")
        << visible << QByteArray() << QPoint(200, 280) << true;
    QTest::newRow("a visible form, Tab into the password field")
        << QByteArray(visible).replace("<input id=user name=user>",
                                       "<input id=user name=user autofocus>")
        << QByteArray() << QPoint() << true;
}

// The kept sign-in goes into a form only from the user's own click or key on its password
// field, its name's field or its button, plainly there: the page reports what its fields hold
// as it sees the click or the key. A page that covers itself with an almost invisible form, or
// frame, gets nothing from a click on its text; nor does a click on a visible form's text.
void TestPasswords::passwordOnlyForTheFieldActedOn() {
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, frame);
    QFETCH(QPoint, click);
    QFETCH(bool, filled);
    KeyringSession session;
    QVERIFY(session.Ready());
    BrowserSession& s = session.s;
    QVERIFY(KeepSignIn(session, u"127.0.0.1"_s));

    // The document with the fields reports them as /acted?<user>|<password> at each click or
    // key that reaches it.
    const QByteArray report =
        "<script>const acted = () => fetch('/acted?' + encodeURIComponent(user.value + '|' +"
        " pw.value)); addEventListener('click', acted); addEventListener('keyup', acted);"
        "</script>";
    if (frame.isEmpty()) {
        page += report;
    } else {
        s.server.SetPage(u"/form"_s, Laid(frame + report));
        page.replace("%1", s.server.Url(u"/form"_s).toUtf8());
    }
    const int before = static_cast<int>(s.server.Requests().size());
    QVERIFY(s.Start(Laid(page), u"Sign in"_s));
    const auto acted = [&] {
        std::optional<QString> last;
        for (const QString& request : s.server.Requests().mid(before))
            if (request.startsWith(u"/acted?"))
                last = QUrl::fromPercentEncoding(request.mid(7).toUtf8());
        return last;
    };
    if (click.isNull()) {
        QVERIFY(s.PointAt(600, 450));
        s.desktop.X(u"xdotool"_s, {u"key"_s, u"Tab"_s});
    } else {
        QVERIFY(s.PointAt(click.x(), click.y()));
        Click(s, click.x(), click.y());
    }
    QVERIFY2(QTest::qWaitFor([&] { return acted().has_value(); }, 20000),
             qPrintable(s.server.Requests().mid(before).join(u' ')));
    QCOMPARE(*acted(), filled ? u"alice|"_s + Password : u"|"_s);
}

void TestPasswords::boxShowsTheUserAsTyped_data() {
    QTest::addColumn<QString>("user");
    QTest::newRow("a plain name") << "alice";
    QTest::newRow("markup") << "<b>x</b><img src=x>";
    QTest::newRow("an entity") << "a&amp;b";
}

// The user name is the page's: the box shows it as typed, never as markup of its own.
void TestPasswords::boxShowsTheUserAsTyped() {
    QFETCH(QString, user);
    KeyringSession session;
    QVERIFY(session.Ready());
    AccessibleTree tree(session.bus->Address());
    QVERIFY(tree.Enable());
    BrowserSession& s = session.s;
    QVERIFY(s.Start(SignInPage, u"Sign in"_s));
    QVERIFY(SignIn(s, s.server, user));
    QVERIFY2(QTest::qWaitFor([&] { return Fields(s.server) == user + u'|' + Password; }, 10000),
             qPrintable(Fields(s.server)));
    QVERIFY(!s.run.WaitForWindow(u"^Save password$"_s, 20000).isEmpty());
    const QString said =
        u"Save the password of %1 for %2?"_s.arg(user, QUrl(s.server.Url(u"/main"_s)).host());
    QString dump;
    QVERIFY2(tree.WaitFor([&](const AccessibleTree::Node& n) { return n.name == said; }, &dump),
             qPrintable(said + u"\nnot in\n"_s + dump));
    s.run.Process().terminate();
    QCOMPARE(s.run.WaitForExit(), 0);
}

// The site's "Sign in" box (HTTP authentication) offers to keep what it was given, and comes
// filled with it at the next start.
void TestPasswords::httpSignIn() {
    KeyringSession session;
    QVERIFY(session.Ready());
    BrowserSession& s = session.s;
    const SessionBus& bus = *session.bus;
    const QByteArray expected = "Basic " + (u"alice:"_s + Password).toUtf8().toBase64();
    PageServer::Response protectedPage;
    protectedPage.authorization = expected;
    protectedPage.body = "<!doctype html><title>Intranet</title>in<script>fetch('/in')</script>";
    s.server.SetResponse(u"/main"_s, protectedPage);
    const QString address = s.server.Url(u"/main"_s);
    QVERIFY(!(s.window = s.run.StartOn(address, u"Intranet"_s)).isEmpty());
    QVERIFY(
        s.Answer(u"^Sign in$"_s, {u"text:alice"_s, u"Tab"_s, u"text:"_s + Password, u"Return"_s}));
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/in"_s); }, 20000));
    QVERIFY(s.Answer(u"^Save password$"_s, {u"Return"_s}));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return Keyring::Search(bus, {u"user"_s, u"alice"_s})
                .value_or(QString())
                .contains(u"secret = "_s + Password);
        },
        10000));
    s.run.Process().terminate();
    QCOMPARE(s.run.WaitForExit(), 0);

    const int before = static_cast<int>(s.server.Authorizations(u"/main"_s).size());
    QVERIFY(!(s.window = s.run.StartOn(address, u"Intranet"_s)).isEmpty());
    // Filled: OK alone signs in.
    QVERIFY(s.Answer(u"^Sign in$"_s, {u"Return"_s}));
    QVERIFY(QTest::qWaitFor([&] { return s.server.Authorizations(u"/main"_s).size() > before + 1; },
                            20000));
    QCOMPARE(s.server.Authorizations(u"/main"_s).constLast(), expected);
    // Kept as it is: not offered again.
    QVERIFY(s.run.WaitForWindow(u"^Save password$"_s, 3000).isEmpty());
    s.run.Process().terminate();
    QCOMPARE(s.run.WaitForExit(), 0);

    // The user's own look at what the deployment keeps, and forgetting it.
    auto tool = [&](const QStringList& arguments) {
        QProcess ini;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.Address());
        ini.setProcessEnvironment(environment);
        ini.setProcessChannelMode(QProcess::MergedChannels);
        ini.start(QStringLiteral(CORVELLA_INI),
                  QStringList{u"passwords"_s, s.run.Folder()} + arguments);
        ini.waitForFinished(20000);
        return std::pair(ini.exitCode(), QString::fromUtf8(ini.readAll()));
    };
    const auto [listed, list] = tool({u"--list"_s});
    QCOMPARE(listed, 0);
    QCOMPARE(list.trimmed(), s.server.Url(QString()) + u"  alice"_s);
    QVERIFY(!list.contains(Password));
    const auto [forgot, said] = tool({u"--forget"_s, u"127.0.0.1"_s});
    QCOMPARE(forgot, 0);
    QVERIFY2(said.contains(u"1 sign-in(s) of 127.0.0.1 forgotten"_s), qPrintable(said));
    QCOMPARE(Keyring::Search(bus, {u"user"_s, u"alice"_s}).value_or(u"no keyring"_s), QString());
}

void TestPasswords::signInBoxFilledWhere_data() {
    // %1: the address that asks for a sign-in, on `host`; an empty page: the deployment's
    // address asks itself.
    QTest::addColumn<QByteArray>("page"); // the deployment's page, on app.example.com
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("sites"); // the deployment's setting
    QTest::addColumn<bool>("filled");
    QTest::newRow("a frame of another site")
        << QByteArray("<iframe src='%1'></iframe>") << "other.example.org"
        << "" << false;
    QTest::newRow("a frame of a host the deployment names")
        << QByteArray("<iframe src='%1'></iframe>") << "idp.example.org"
        << "idp.example.org" << false;
    QTest::newRow("the page goes to another site")
        << QByteArray("<script>location.href = '%1'</script>") << "other.example.org"
        << "" << false;
    QTest::newRow("the page goes to a host the deployment names")
        << QByteArray("<script>location.href = '%1'</script>") << "idp.example.org"
        << "idp.example.org" << true;
    QTest::newRow("an image of another host of its site")
        << QByteArray("<img src='%1'>") << "img.example.com"
        << "" << true;
}

// The site's "Sign in" box comes filled with what the user kept only for the deployment's own
// sites, asked by a document of that very site: a frame of another site gets an empty box
// (which the user may still fill). (The engine itself shows no box for an image of another
// site.)
void TestPasswords::signInBoxFilledWhere() {
    QFETCH(QByteArray, page);
    QFETCH(QString, host);
    QFETCH(QString, sites);
    QFETCH(bool, filled);
    KeyringSession session;
    QVERIFY(session.Ready());
    BrowserSession& s = session.s;
    const SessionBus& bus = *session.bus;
    s.run.SetArguments({u"--webEngineArgs"_s, u"--host-resolver-rules=MAP *.example.com 127.0.0.1, "
                                              "MAP *.example.org 127.0.0.1"_s});
    if (!sites.isEmpty())
        s.run.AddSetting(u"sites"_s, sites);
    const auto basic = [](const QString& user, const QString& password) {
        return "Basic " + (user + u':' + password).toUtf8().toBase64();
    };
    PageServer::Response protectedPage;
    protectedPage.authorization = basic(u"alice"_s, Password);
    protectedPage.body = "<!doctype html><title>Inside</title>in";
    s.server.SetResponse(u"/inside"_s, protectedPage);
    const QString asking = s.server.Url(u"/inside"_s, host);
    // The first start keeps the sign-in of that origin, typed into the box of its own address.
    QVERIFY(!(s.window = s.run.StartOn(asking, u"Intranet"_s)).isEmpty());
    QVERIFY(
        s.Answer(u"^Sign in$"_s, {u"text:alice"_s, u"Tab"_s, u"text:"_s + Password, u"Return"_s}));
    QVERIFY(s.Answer(u"^Save password$"_s, {u"Return"_s}));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return Keyring::Search(bus, {u"origin"_s, s.server.Url(QString(), host)})
                .value_or(QString())
                .contains(u"secret = "_s + Password);
        },
        10000));
    s.run.Process().terminate();
    QCOMPARE(s.run.WaitForExit(), 0);

    // The deployment's page asks for it; the user adds an x to the name and a y to the
    // password, so the server sees what the box held.
    s.server.SetPage(u"/main"_s, PageWith(QString::fromLatin1(page).arg(asking).toUtf8()));
    const qsizetype before = s.server.Authorizations(u"/inside"_s).size();
    QVERIFY(!(s.window = s.run.StartOn(s.server.Url(u"/main"_s, u"app.example.com"_s), u"Main"_s))
                 .isEmpty());
    QVERIFY2(s.Answer(u"^Sign in$"_s,
                      {u"End"_s, u"text:x"_s, u"Tab"_s, u"End"_s, u"text:y"_s, u"Return"_s}),
             qPrintable(s.run.ErrorOutput()));
    QByteArray sent;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     for (const QByteArray& header :
                          s.server.Authorizations(u"/inside"_s).mid(before))
                         if (!header.isEmpty())
                             sent = header;
                     return !sent.isEmpty();
                 },
                 20000),
             qPrintable(s.run.ErrorOutput()));
    QCOMPARE(sent, filled ? basic(u"alicex"_s, Password + u'y') : basic(u"x"_s, u"y"_s));
}

// What an https page kept is filled in at the next https sign-in of that host, never into an
// http page of the same host.
void TestPasswords::httpsNotIntoHttp() {
    QTemporaryDir certificates;
    QVERIFY(TestCertificates::Make(certificates.path()));
    const QString dir = certificates.path() + u'/';
    KeyringSession session;
    QVERIFY(session.Ready());
    BrowserSession& s = session.s;
    const SessionBus& bus = *session.bus;
    // The organisation's authority, as its deployment trusts it.
    QProcess trust;
    trust.start(QStringLiteral(CORVELLA_INI), {u"trust"_s, s.run.Folder(), dir + u"ca.pem"_s});
    QVERIFY(trust.waitForFinished(20000) && trust.exitCode() == 0);
    PageServer https(dir + u"leaf.pem"_s, dir + u"leaf.key"_s);
    for (PageServer* server : {&https, &s.server})
        server->SetPage(u"/main"_s, SignInPage);
    s.run.SetArguments(
        {u"--webEngineArgs"_s, u"--host-resolver-rules=MAP *.corp.test 127.0.0.1"_s});
    const QString secure = u"https://intranet.corp.test:%1/main"_s.arg(https.serverPort());
    QVERIFY(!(s.window = s.run.StartOn(secure, u"Sign in"_s)).isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return https.Requested(u"/main"_s); }, 20000));
    QVERIFY(SignIn(s, https));
    QVERIFY(s.Answer(u"^Save password$"_s, {u"Return"_s}));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return Keyring::Search(bus, {u"origin"_s, secure.chopped(5)})
                .value_or(QString())
                .contains(u"secret = "_s + Password);
        },
        10000));
    s.run.Process().terminate();
    QCOMPARE(s.run.WaitForExit(), 0);

    // The same host over http: not filled.
    const QString plain = u"http://intranet.corp.test:%1/main"_s.arg(s.server.serverPort());
    QVERIFY(!(s.window = s.run.StartOn(plain, u"Sign in"_s)).isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/main"_s); }, 20000));
    // The user presses Return in the form: it goes out empty.
    QVERIFY(ReturnInForm(s, s.server));
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/sent"_s); }, 20000));
    QCOMPARE(Fields(s.server), QString());
    s.run.Process().terminate();
    QCOMPARE(s.run.WaitForExit(), 0);

    // Over https again: filled.
    const int before = static_cast<int>(https.Requests().size());
    QVERIFY(!(s.window = s.run.StartOn(secure, u"Sign in"_s)).isEmpty());
    QVERIFY(
        QTest::qWaitFor([&] { return https.Requests().mid(before).contains(u"/main"_s); }, 20000));
    QVERIFY(ReturnInForm(s, https));
    QVERIFY2(
        QTest::qWaitFor([&] { return Fields(https, before) == u"alice|"_s + Password; }, 20000),
        qPrintable(Fields(https, before)));
}

// Without a Secret Service a sign-in goes on as before: no box, nothing said but a line.
void TestPasswords::noKeyring() {
    BrowserSession s;
    s.run.SetEnvironment(u"DBUS_SESSION_BUS_ADDRESS"_s,
                         u"unix:path="_s + s.run.Home() + u"/no-bus"_s);
    QVERIFY(s.Start(SignInPage, u"Sign in"_s));
    QVERIFY(SignIn(s, s.server));
    QVERIFY(s.run.WaitForWindow(u"^Save password$"_s, 3000).isEmpty());
    QVERIFY(s.Running());
    QVERIFY(s.run.ErrorOutput().contains(u"no password kept: the keyring cannot be reached"_s));
}

// A keyring the user locked and does not open: nothing is filled; Save has the keyring ask in
// its own prompt (GNOME's prompter), and keeps nothing when the user says no; the program has
// no box of its own for it, and ends when asked to while the prompt is still open.
void TestPasswords::lockedKeyring() {
    KeyringSession session;
    QVERIFY(session.Ready());
    BrowserSession& s = session.s;
    const SessionBus& bus = *session.bus;
    QVERIFY(s.Start(SignInPage, u"Sign in"_s));
    QVERIFY(SignIn(s, s.server));
    QVERIFY(s.Answer(u"^Save password$"_s, {u"Return"_s}));
    QVERIFY(QTest::qWaitFor(
        [&] {
            return !Keyring::Search(bus, {u"user"_s, u"alice"_s}).value_or(QString()).isEmpty();
        },
        10000));
    s.run.Process().terminate();
    QCOMPARE(s.run.WaitForExit(), 0);

    // The user locks the keyring (its items stay listed, their secrets closed).
    const QDBusConnection connection = bus.Connect(u"keyring-lock"_s);
    const QString login = u"/org/freedesktop/secrets/collection/login"_s;
    auto property = [&](const QString& name) {
        const QDBusReply<QDBusVariant> reply = connection.call(
            QDBusMessage::createMethodCall(u"org.freedesktop.secrets"_s, login,
                                           u"org.freedesktop.DBus.Properties"_s, u"Get"_s)
            << u"org.freedesktop.Secret.Collection"_s << name);
        return reply.isValid() ? reply.value().variant() : QVariant();
    };
    auto items = [&] { return qdbus_cast<QList<QDBusObjectPath>>(property(u"Items"_s)).size(); };
    const qsizetype kept = items();
    QDBusMessage lock =
        QDBusMessage::createMethodCall(u"org.freedesktop.secrets"_s, u"/org/freedesktop/secrets"_s,
                                       u"org.freedesktop.Secret.Service"_s, u"Lock"_s);
    lock << QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(login)});
    const QDBusMessage locked = connection.call(lock, QDBus::Block, 10000);
    QVERIFY2(locked.type() == QDBusMessage::ReplyMessage, qPrintable(locked.errorMessage()));
    QVERIFY(property(u"Locked"_s).toBool());

    const int reportsBefore = static_cast<int>(s.server.Requests().size());
    QVERIFY(!(s.window = s.run.StartOn(s.server.Url(u"/main"_s), u"Sign in"_s)).isEmpty());
    QVERIFY(QTest::qWaitFor(
        [&] { return s.server.Requests().mid(reportsBefore).contains(u"/main"_s); }, 20000));
    // The user presses Return in the form: it goes out empty.
    QVERIFY(ReturnInForm(s, s.server));
    QVERIFY(QTest::qWaitFor(
        [&] { return s.server.Requests().mid(reportsBefore).contains(u"/sent"_s); }, 20000));
    QVERIFY2(!s.server.Requests().mid(reportsBefore).join(u' ').contains(u"/fields?"_s),
             qPrintable(Fields(s.server)));
    // Save: the keyring asks to be opened in a prompt of its own; the user says no.
    const QUrl page(s.server.Url(u"/main"_s));
    const QString origin = u"%1://%2:%3"_s.arg(page.scheme(), page.host()).arg(page.port());
    auto prompt = [&] {
        QStringList shown;
        for (const QString& w : s.desktop.SearchClass(u"^Gcr-prompter$"_s))
            if (s.desktop.IsViewable(w))
                shown << w;
        return shown;
    };
    QVERIFY(SignIn(s, s.server));
    QVERIFY(s.Answer(u"^Save password$"_s, {u"Return"_s}));
    QVERIFY2(QTest::qWaitFor([&] { return !prompt().isEmpty(); }, 10000),
             qPrintable(s.run.ErrorOutput()));
    QVERIFY(s.Running());
    QVERIFY(s.Windows(u"^Save password$"_s).isEmpty());
    s.Key(prompt().constFirst(), u"Escape"_s);
    s.run.AllowWarning(u"^corvella: warning: the sign-in for "_s +
                       QRegularExpression::escape(origin) + u" is not kept: "_s);
    QVERIFY2(s.run.WaitForErrorOutput(u"the sign-in for %1 is not kept"_s.arg(origin)),
             qPrintable(s.run.ErrorOutput()));
    QVERIFY(prompt().isEmpty());
    QVERIFY(s.PointAt(300, 300));
    QVERIFY(property(u"Locked"_s).toBool());
    QCOMPARE(items(), kept);

    // Save again, and the program is asked to end while the keyring's prompt is still open.
    QVERIFY(SignIn(s, s.server));
    QVERIFY(s.Answer(u"^Save password$"_s, {u"Return"_s}));
    QVERIFY(QTest::qWaitFor([&] { return !prompt().isEmpty(); }, 10000));
    s.run.Process().terminate();
    QVERIFY2(s.run.Process().waitForFinished(15000), "the program did not end in 15 s");
    QCOMPARE(s.run.Process().exitCode(), 0);
    QCOMPARE(items(), kept);
}

QTEST_GUILESS_MAIN(TestPasswords)
#include "tst_passwords.moc"
