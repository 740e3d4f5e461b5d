// What a page asks of the user, answered on the test desktop as a user would: sign-in
// prompts, certificate errors, permission requests, script dialogs and file choosers.
#include "platform/literals/StringLiterals.h"
#include "support/BrowserSession.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// The whole value of an Authorization header: scheme, one space, then base64 of name, colon and
// password. signIn() gives it to the server as the value it wants and also compares it byte for
// byte with what arrived, so both uses must keep this form.
const QByteArray RightCredentials = "Basic " + QByteArray("user:secret").toBase64();

// Keys for the sign-in box: user name, Tab, password, then Return (OK) or Escape (Cancel).
QStringList SignIn(const QString& user, const QString& password) {
    // An entry with the "text:" prefix is typed as text, a bare one is pressed as a key. signIn()
    // reads the last entry to tell whether a request will follow, so Return has to stay at the
    // end.
    return {u"text:"_s + user, u"Tab"_s, u"text:"_s + password, u"Return"_s};
}

// Starts the program on a page whose one button runs `onclick`, with the page's own `script`
// beside it, and a server that takes what the page reports at `reports`; then clicks the
// button once the page takes input.
bool ClickButtonOf(BrowserSession& s, const QString& reports, const QByteArray& onclick,
                   const QByteArray& script = QByteArray()) {
    s.server.SetPage(reports, "");
    // `onclick` goes unescaped into a double-quoted attribute, so the callers' code uses single
    // quotes only. The && leaves the click out when the program did not start.
    return s.Start(PageWith("<button onclick=\"" + onclick + "\">go</button><script>" + script +
                            "</script>")) &&
           s.ClickControl();
}

} // namespace

// Qt Test pairs each slot with the one of the same name ending in _data and runs it once for each
// row. Every run builds its own server, desktop and program as locals, so no answer or remembered
// permission carries over from one row to the next. The pages report by requesting an address with
// the outcome in its query, and the tests wait for that request.
class TestPrompts : public QObject {
    Q_OBJECT
  private slots:
    void signIn_data();
    void signIn();
    void invalidCertificateIsRefused();
    void permission_data();
    void permission();
    void scriptDialog_data();
    void scriptDialog();
    void leavePageConfirmation_data();
    void leavePageConfirmation();
    void fileChooser_data();
    void fileChooser();
};

// `sent` lists the Authorization values of all requests for the private page, in order. The first
// is empty because the browser does not yet know that the page wants a sign-in; each OK adds one.
// Wrong then right thus gives three entries, and Cancel leaves the one.
void TestPrompts::signIn_data() {
    QTest::addColumn<QList<QStringList>>("answers");
    QTest::addColumn<QList<QByteArray>>("sent");
    QTest::addColumn<bool>("signedIn");
    const QByteArray wrong = "Basic " + QByteArray("user:wrong").toBase64();
    QTest::newRow("right") << QList<QStringList>{SignIn(u"user"_s, u"secret"_s)}
                           << QList<QByteArray>{"", RightCredentials} << true;
    QTest::newRow("wrong, asked again, right")
        << QList<QStringList>{SignIn(u"user"_s, u"wrong"_s), SignIn(u"user"_s, u"secret"_s)}
        << QList<QByteArray>{"", wrong, RightCredentials} << true;
    QTest::newRow("cancel") << QList<QStringList>{{u"Escape"_s}} << QList<QByteArray>{""} << false;
}

// The server sees no credentials first, then exactly what was typed, once per OK; Cancel
// sends nothing more and shows the server's own 401 page.
void TestPrompts::signIn() {
    QFETCH(QList<QStringList>, answers);
    QFETCH(QList<QByteArray>, sent);
    QFETCH(bool, signedIn);
    BrowserSession s;
    s.server.SetPage(u"/shown"_s, "");
    PageServer::Response page;
    // Only the protected body holds this script, so a request for /shown?in proves that the page
    // itself was shown, not merely that credentials were sent.
    page.body = "<!doctype html><title>In</title><script>fetch('/shown?in')</script>";
    page.authorization = RightCredentials;
    page.realm = "Staff area";
    s.server.SetResponse(u"/private"_s, page);
    QVERIFY(s.Start(PageWith("<script>location.href = '/private'</script>")));
    for (const QStringList& keys : answers) {
        // Counted before the keys go out: read afterwards, the number could already include the
        // new request, and the wait below would run into its timeout.
        const int before = s.server.Authorizations(u"/private"_s).size();
        QVERIFY2(s.Answer(u"^Sign in$"_s, keys), qPrintable(s.run.ErrorOutput()));
        // Escape sends no request, so there is nothing to wait for after it.
        if (keys.last() == u"Return")
            QVERIFY(QTest::qWaitFor(
                [&] { return s.server.Authorizations(u"/private"_s).size() > before; }, 20000));
    }
    if (signedIn) {
        QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/shown?in"_s); }, 20000));
    } else {
        // The 401 response's own body is what the page shows.
        QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/saw-401"_s); }, 20000));
    }
    QTest::qWait(1500); // nothing more comes: anything more the engine would send
    QCOMPARE(s.server.Authorizations(u"/private"_s), sent);
    QVERIFY(s.Windows(u"^Sign in$"_s).isEmpty());
    QVERIFY(s.Running());
    // The passwords typed into the box must not turn up in what the program logs.
    QVERIFY(!s.run.ErrorOutput().contains(u"secret"_s));
    QVERIFY(!s.run.ErrorOutput().contains(u"wrong"_s));
}

// A self-signed certificate: the engine refuses it, the page's request never arrives.
void TestPrompts::invalidCertificateIsRefused() {
    // Declared before the server, so it is destroyed after it, and the certificate and key files
    // last as long as the server does.
    QTemporaryDir dir;
    QProcess openssl;
    // With -x509 openssl writes a finished certificate instead of a signing request, and -nodes
    // leaves the key without a passphrase, so nothing here waits for input.
    openssl.start(u"openssl"_s,
                  {u"req"_s, u"-x509"_s, u"-newkey"_s, u"rsa:2048"_s, u"-nodes"_s, u"-days"_s,
                   u"2"_s, u"-subj"_s, u"/CN=127.0.0.1"_s, u"-keyout"_s, dir.filePath(u"key.pem"_s),
                   u"-out"_s, dir.filePath(u"cert.pem"_s)});
    // waitForFinished() is false too when openssl could not be started, and the exit code is read
    // only after a finished run.
    QVERIFY(openssl.waitForFinished(30000) && openssl.exitCode() == 0);
    PageServer https(dir.filePath(u"cert.pem"_s), dir.filePath(u"key.pem"_s));
    https.SetPage(u"/main"_s, "<!doctype html><title>Secret</title>");

    Desktop desktop;
    QVERIFY(desktop.Ready());
    ProgramRun run(desktop);
    QVERIFY(
        !run.StartOn(u"https://127.0.0.1:%1/main"_s.arg(https.serverPort()), u"Tls"_s).isEmpty());
    // The pattern ends at the colon, so the reason given after it may be any.
    run.AllowWarning(u"^corvella: warning: certificate refused for 127\\.0\\.0\\.1: "_s);
    QVERIFY2(run.WaitForErrorOutput(u"certificate refused for 127.0.0.1"_s),
             qPrintable(run.ErrorOutput()));
    QTest::qWait(1500); // nothing more comes: no request after the refusal
    // Shows that the browser did reach the server. Without this check the empty request list below
    // would also pass if it had never connected.
    QVERIFY(https.Connections() > 0);
    QVERIFY(https.Requests().isEmpty());
    QCOMPARE(run.Process().state(), QProcess::Running);
}

// Closing the box must count as "denied", not as "default", the state of a site that has no answer
// yet.
void TestPrompts::permission_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("result");
    QTest::newRow("allow") << u"alt+a"_s << u"granted"_s;
    QTest::newRow("deny") << u"alt+d"_s << u"denied"_s;
    QTest::newRow("Return takes the default, deny") << u"Return"_s << u"denied"_s;
    QTest::newRow("box closed") << u"Escape"_s << u"denied"_s;
}

// Asked once, naming the site; the answer holds for the rest of the run.
void TestPrompts::permission() {
    QFETCH(QString, answer);
    QFETCH(QString, result);
    BrowserSession s;
    // Reports both the value the promise gives and the property read afterwards; they have to
    // agree, as in /perm?granted&granted.
    QVERIFY(ClickButtonOf(s, u"/perm"_s,
                          "Notification.requestPermission()"
                          ".then(p => fetch('/perm?' + p + '&' + Notification.permission))"));
    QVERIFY2(s.Answer(u"^Permission$"_s, {answer}), qPrintable(s.run.ErrorOutput()));
    QVERIFY2(s.run.WaitForErrorOutput(s.server.Url(QString()) + u" wants to show notifications."_s),
             qPrintable(s.run.ErrorOutput()));
    const QString expected = u"/perm?%1&%1"_s.arg(result);
    QVERIFY2(QTest::qWaitFor([&] { return s.server.Requested(expected); }, 20000),
             qPrintable(s.server.Requests().join(u' ')));

    // Again after a reload: answered without a box.
    const int loads = s.server.Requests().count(u"/main"_s);
    s.Key(s.window, u"F5"_s);
    // Without this wait the click could land on the old document, and the second report would say
    // nothing about a reload.
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requests().count(u"/main"_s) > loads; }, 20000));
    QVERIFY(s.ClickControl());
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requests().count(expected) == 2; }, 20000));
    QVERIFY(s.Windows(u"^Permission$"_s).isEmpty());
    // Counts the boxes of the whole run. One that opened and closed again during the reload would
    // be missed by the window check above, but not here.
    QCOMPARE(s.run.ErrorOutput().count(u"[Permission]"_s), 1);
}

// The page appends the call's return value to a string, so alert reports "undefined" and a
// cancelled prompt "null".
void TestPrompts::scriptDialog_data() {
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("reported");
    QTest::newRow("alert") << QByteArray("alert('Note')") << QStringList{u"Return"_s}
                           << u"/said?undefined"_s;
    QTest::newRow("confirm, OK") << QByteArray("confirm('Sure?')") << QStringList{u"Return"_s}
                                 << u"/said?true"_s;
    QTest::newRow("confirm, cancelled")
        << QByteArray("confirm('Sure?')") << QStringList{u"Escape"_s} << u"/said?false"_s;
    QTest::newRow("prompt") << QByteArray("prompt('Name?', '')")
                            << QStringList{u"text:Ada"_s, u"Return"_s} << u"/said?Ada"_s;
    // The default text 'x' tells a cancelled prompt from an accepted one, which would report
    // /said?x.
    QTest::newRow("prompt, cancelled")
        << QByteArray("prompt('Name?', 'x')") << QStringList{u"Escape"_s} << u"/said?null"_s;
}

void TestPrompts::scriptDialog() {
    QFETCH(QByteArray, call);
    QFETCH(QStringList, keys);
    QFETCH(QString, reported);
    BrowserSession s;
    // The dialog holds up the script while the argument is being built, so the fetch cannot go out
    // before the user has answered.
    QVERIFY(ClickButtonOf(s, u"/said"_s, "fetch('/said?' + " + call + ")"));
    QVERIFY2(s.Answer(u"^JavaScript|Javascript"_s, keys), qPrintable(s.run.ErrorOutput()));
    QVERIFY2(QTest::qWaitFor([&] { return s.server.Requested(reported); }, 20000),
             qPrintable(s.server.Requests().join(u' ')));
}

void TestPrompts::leavePageConfirmation_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("left");
    QTest::newRow("stay") << u"Escape"_s << false;
    QTest::newRow("leave") << u"Return"_s << true;
}

// A page that asks before it is left: the reload waits for the user's answer.
void TestPrompts::leavePageConfirmation() {
    QFETCH(QString, key);
    QFETCH(bool, left);
    BrowserSession s;
    // Clicked: a page the user never touched may not ask.
    QVERIFY(ClickButtonOf(s, u"/touched"_s, "fetch('/touched')",
                          "addEventListener('beforeunload', e => { e.preventDefault();"
                          " e.returnValue = ''; });"));
    // The report proves that the click reached the page; only then may F5 bring up the question.
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/touched"_s); }, 20000));
    s.Key(s.window, u"F5"_s);
    const QString box = u"^JavaScript|Javascript|[Ll]eave"_s;
    QVERIFY2(s.Answer(box, {key}), qPrintable(s.run.ErrorOutput()));
    // The answer closes the box; leaving reloads the page.
    QVERIFY(QTest::qWaitFor([&] { return s.Windows(box).isEmpty(); }, 10000));
    if (left)
        QVERIFY(QTest::qWaitFor([&] { return s.server.Requests().count(u"/main"_s) == 2; }, 20000));
    QTest::qWait(1500); // nothing more comes
    // One load is the start, a second the reload. The exact count also catches a reload after
    // "stay" and a repeated one after "leave".
    QCOMPARE(s.server.Requests().count(u"/main"_s), left ? 2 : 1);
}

// An empty `typed` marks the row that cancels. Several names are typed each in its own quotes, and
// the page reports them joined by a comma.
void TestPrompts::fileChooser_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reported");
    QTest::newRow("one file") << QByteArray("<input type=file>") << u"a.txt"_s << u"/files?a.txt"_s;
    QTest::newRow("several files") << QByteArray("<input type=file multiple>")
                                   << u"\"a.txt\" \"b.txt\""_s << u"/files?a.txt,b.txt"_s;
    QTest::newRow("cancelled") << QByteArray("<input type=file>") << QString()
                               << u"/files?cancel"_s;
}

void TestPrompts::fileChooser() {
    QFETCH(QByteArray, input);
    QFETCH(QString, typed);
    QFETCH(QString, reported);
    BrowserSession s;
    s.server.SetPage(u"/files"_s, "");
    // The files have to exist before the chooser is asked for them by name.
    for (const QString& name : {u"a.txt"_s, u"b.txt"_s}) {
        QFile file(s.run.Home() + u"/"_s + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("text");
    }
    // Adds the place, size and handlers to the row's own tag, so `multiple` stays as the row gave
    // it. File names come without their folder, hence /files?a.txt.
    input.replace("<input", "<input style='position:absolute;left:0;top:40px;width:400px;"
                            "height:200px' onchange=\"fetch('/files?' + "
                            "[...this.files].map(f => f.name).join(','))\" "
                            "oncancel=\"fetch('/files?cancel')\"");
    // Whenever the window takes the focus and the input still holds no file half a second later,
    // the page reports cancel too, beside the cancel event. The delay lets a finished choice fill
    // the input first.
    QVERIFY(s.Start(PageWith(input + "<script>addEventListener('focus', () => setTimeout("
                                     "() => { if (!document.querySelector('input').files.length)"
                                     " fetch('/files?cancel') }, 500))</script>")));
    QVERIFY(s.ClickControl());
    // First the folder, typed over whatever the name field held and entered with Return, then the
    // bare names, which are looked up in that folder.
    const QStringList keys = typed.isEmpty()
                                 ? QStringList{u"Escape"_s}
                                 : QStringList{u"ctrl+a"_s, u"text:"_s + s.run.Home() + u"/"_s,
                                               u"Return"_s, u"text:"_s + typed, u"Return"_s};
    QVERIFY2(s.Answer(u"^Open$"_s, keys), qPrintable(s.run.ErrorOutput()));
    QVERIFY2(QTest::qWaitFor([&] { return s.server.Requested(reported); }, 20000),
             qPrintable(s.server.Requests().join(u' ')));
}

// The test needs no GUI application of its own: the browser runs as a separate process and is
// driven from outside.
QTEST_GUILESS_MAIN(TestPrompts)
#include "tst_prompts.moc"
