// What a page asks of the user, answered on the test desktop as a user would: sign-in
// prompts, certificate errors, permission requests, script dialogs and file choosers.
#include "support/BrowserSession.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

const QByteArray RightCredentials = "Basic " + QByteArray("user:secret").toBase64();

// Keys for the sign-in box: user name, Tab, password, then Return (OK) or Escape (Cancel).
QStringList SignIn(const QString& user, const QString& password) {
    return {u"text:"_qs + user, u"Tab"_qs, u"text:"_qs + password, u"Return"_qs};
}

// Starts the program on a page whose one button runs `onclick`, with the page's own `script`
// beside it, and a server that takes what the page reports at `reports`; then clicks the
// button once the page takes input.
bool ClickButtonOf(BrowserSession& s, const QString& reports, const QByteArray& onclick,
                   const QByteArray& script = QByteArray()) {
    s.server.SetPage(reports, "");
    return s.Start(PageWith("<button onclick=\"" + onclick + "\">go</button><script>" + script +
                            "</script>")) &&
           s.ClickControl();
}

} // namespace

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

void TestPrompts::signIn_data() {
    QTest::addColumn<QList<QStringList>>("answers");
    QTest::addColumn<QList<QByteArray>>("sent");
    QTest::addColumn<bool>("signedIn");
    const QByteArray wrong = "Basic " + QByteArray("user:wrong").toBase64();
    QTest::newRow("right") << QList<QStringList>{SignIn(u"user"_qs, u"secret"_qs)}
                           << QList<QByteArray>{"", RightCredentials} << true;
    QTest::newRow("wrong, asked again, right")
        << QList<QStringList>{SignIn(u"user"_qs, u"wrong"_qs), SignIn(u"user"_qs, u"secret"_qs)}
        << QList<QByteArray>{"", wrong, RightCredentials} << true;
    QTest::newRow("cancel") << QList<QStringList>{{u"Escape"_qs}} << QList<QByteArray>{""} << false;
}

// The server sees no credentials first, then exactly what was typed, once per OK; Cancel
// sends nothing more and shows the server's own 401 page.
void TestPrompts::signIn() {
    QFETCH(QList<QStringList>, answers);
    QFETCH(QList<QByteArray>, sent);
    QFETCH(bool, signedIn);
    BrowserSession s;
    s.server.SetPage(u"/shown"_qs, "");
    PageServer::Response page;
    page.body = "<!doctype html><title>In</title><script>fetch('/shown?in')</script>";
    page.authorization = RightCredentials;
    page.realm = "Staff area";
    s.server.SetResponse(u"/private"_qs, page);
    QVERIFY(s.Start(PageWith("<script>location.href = '/private'</script>")));
    for (const QStringList& keys : answers) {
        const int before = s.server.Authorizations(u"/private"_qs).size();
        QVERIFY2(s.Answer(u"^Sign in$"_qs, keys), qPrintable(s.run.ErrorOutput()));
        if (keys.last() == u"Return")
            QVERIFY(QTest::qWaitFor(
                [&] { return s.server.Authorizations(u"/private"_qs).size() > before; }, 20000));
    }
    if (signedIn) {
        QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/shown?in"_qs); }, 20000));
    } else {
        // The 401 response's own body is what the page shows.
        QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/saw-401"_qs); }, 20000));
    }
    QTest::qWait(1500); // nothing more comes: anything more the engine would send
    QCOMPARE(s.server.Authorizations(u"/private"_qs), sent);
    QVERIFY(s.Windows(u"^Sign in$"_qs).isEmpty());
    QVERIFY(s.Running());
    QVERIFY(!s.run.ErrorOutput().contains(u"secret"_qs));
    QVERIFY(!s.run.ErrorOutput().contains(u"wrong"_qs));
}

// A self-signed certificate: the engine refuses it, the page's request never arrives.
void TestPrompts::invalidCertificateIsRefused() {
    QTemporaryDir dir;
    QProcess openssl;
    openssl.start(u"openssl"_qs,
                  {u"req"_qs, u"-x509"_qs, u"-newkey"_qs, u"rsa:2048"_qs, u"-nodes"_qs, u"-days"_qs,
                   u"2"_qs, u"-subj"_qs, u"/CN=127.0.0.1"_qs, u"-keyout"_qs,
                   dir.filePath(u"key.pem"_qs), u"-out"_qs, dir.filePath(u"cert.pem"_qs)});
    QVERIFY(openssl.waitForFinished(30000) && openssl.exitCode() == 0);
    PageServer https(dir.filePath(u"cert.pem"_qs), dir.filePath(u"key.pem"_qs));
    https.SetPage(u"/main"_qs, "<!doctype html><title>Secret</title>");

    Desktop desktop;
    QVERIFY(desktop.Ready());
    ProgramRun run(desktop);
    QVERIFY(
        !run.StartOn(u"https://127.0.0.1:%1/main"_qs.arg(https.serverPort()), u"Tls"_qs).isEmpty());
    QVERIFY2(run.WaitForErrorOutput(u"certificate refused for 127.0.0.1"_qs),
             qPrintable(run.ErrorOutput()));
    QTest::qWait(1500); // nothing more comes: no request after the refusal
    QVERIFY(https.Connections() > 0);
    QVERIFY(https.Requests().isEmpty());
    QCOMPARE(run.Process().state(), QProcess::Running);
}

void TestPrompts::permission_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("result");
    QTest::newRow("allow") << u"alt+a"_qs << u"granted"_qs;
    QTest::newRow("deny") << u"alt+d"_qs << u"denied"_qs;
    QTest::newRow("Return takes the default, deny") << u"Return"_qs << u"denied"_qs;
    QTest::newRow("box closed") << u"Escape"_qs << u"denied"_qs;
}

// Asked once, naming the site; the answer holds for the rest of the run.
void TestPrompts::permission() {
    QFETCH(QString, answer);
    QFETCH(QString, result);
    BrowserSession s;
    QVERIFY(ClickButtonOf(s, u"/perm"_qs,
                          "Notification.requestPermission()"
                          ".then(p => fetch('/perm?' + p + '&' + Notification.permission))"));
    QVERIFY2(s.Answer(u"^Permission$"_qs, {answer}), qPrintable(s.run.ErrorOutput()));
    QVERIFY2(
        s.run.WaitForErrorOutput(s.server.Url(QString()) + u" wants to show notifications."_qs),
        qPrintable(s.run.ErrorOutput()));
    const QString expected = u"/perm?%1&%1"_qs.arg(result);
    QVERIFY2(QTest::qWaitFor([&] { return s.server.Requested(expected); }, 20000),
             qPrintable(s.server.Requests().join(u' ')));

    // Again after a reload: answered without a box.
    const int loads = s.server.Requests().count(u"/main"_qs);
    s.Key(s.window, u"F5"_qs);
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requests().count(u"/main"_qs) > loads; }, 20000));
    QVERIFY(s.ClickControl());
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requests().count(expected) == 2; }, 20000));
    QVERIFY(s.Windows(u"^Permission$"_qs).isEmpty());
    QCOMPARE(s.run.ErrorOutput().count(u"[Permission]"_qs), 1);
}

void TestPrompts::scriptDialog_data() {
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("reported");
    QTest::newRow("alert") << QByteArray("alert('Note')") << QStringList{u"Return"_qs}
                           << u"/said?undefined"_qs;
    QTest::newRow("confirm, OK") << QByteArray("confirm('Sure?')") << QStringList{u"Return"_qs}
                                 << u"/said?true"_qs;
    QTest::newRow("confirm, cancelled")
        << QByteArray("confirm('Sure?')") << QStringList{u"Escape"_qs} << u"/said?false"_qs;
    QTest::newRow("prompt") << QByteArray("prompt('Name?', '')")
                            << QStringList{u"text:Ada"_qs, u"Return"_qs} << u"/said?Ada"_qs;
    QTest::newRow("prompt, cancelled")
        << QByteArray("prompt('Name?', 'x')") << QStringList{u"Escape"_qs} << u"/said?null"_qs;
}

void TestPrompts::scriptDialog() {
    QFETCH(QByteArray, call);
    QFETCH(QStringList, keys);
    QFETCH(QString, reported);
    BrowserSession s;
    QVERIFY(ClickButtonOf(s, u"/said"_qs, "fetch('/said?' + " + call + ")"));
    QVERIFY2(s.Answer(u"^JavaScript|Javascript"_qs, keys), qPrintable(s.run.ErrorOutput()));
    QVERIFY2(QTest::qWaitFor([&] { return s.server.Requested(reported); }, 20000),
             qPrintable(s.server.Requests().join(u' ')));
}

void TestPrompts::leavePageConfirmation_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("left");
    QTest::newRow("stay") << u"Escape"_qs << false;
    QTest::newRow("leave") << u"Return"_qs << true;
}

// A page that asks before it is left: the reload waits for the user's answer.
void TestPrompts::leavePageConfirmation() {
    QFETCH(QString, key);
    QFETCH(bool, left);
    BrowserSession s;
    // Clicked: a page the user never touched may not ask.
    QVERIFY(ClickButtonOf(s, u"/touched"_qs, "fetch('/touched')",
                          "addEventListener('beforeunload', e => { e.preventDefault();"
                          " e.returnValue = ''; });"));
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/touched"_qs); }, 20000));
    s.Key(s.window, u"F5"_qs);
    const QString box = u"^JavaScript|Javascript|[Ll]eave"_qs;
    QVERIFY2(s.Answer(box, {key}), qPrintable(s.run.ErrorOutput()));
    // The answer closes the box; leaving reloads the page.
    QVERIFY(QTest::qWaitFor([&] { return s.Windows(box).isEmpty(); }, 10000));
    if (left)
        QVERIFY(
            QTest::qWaitFor([&] { return s.server.Requests().count(u"/main"_qs) == 2; }, 20000));
    QTest::qWait(1500); // nothing more comes
    QCOMPARE(s.server.Requests().count(u"/main"_qs), left ? 2 : 1);
}

void TestPrompts::fileChooser_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reported");
    QTest::newRow("one file") << QByteArray("<input type=file>") << u"a.txt"_qs
                              << u"/files?a.txt"_qs;
    QTest::newRow("several files") << QByteArray("<input type=file multiple>")
                                   << u"\"a.txt\" \"b.txt\""_qs << u"/files?a.txt,b.txt"_qs;
    QTest::newRow("cancelled") << QByteArray("<input type=file>") << QString()
                               << u"/files?cancel"_qs;
}

void TestPrompts::fileChooser() {
    QFETCH(QByteArray, input);
    QFETCH(QString, typed);
    QFETCH(QString, reported);
    BrowserSession s;
    s.server.SetPage(u"/files"_qs, "");
    for (const QString& name : {u"a.txt"_qs, u"b.txt"_qs}) {
        QFile file(s.run.Home() + u"/"_qs + name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("text");
    }
    input.replace("<input", "<input style='position:absolute;left:0;top:40px;width:400px;"
                            "height:200px' onchange=\"fetch('/files?' + "
                            "[...this.files].map(f => f.name).join(','))\" "
                            "oncancel=\"fetch('/files?cancel')\"");
    QVERIFY(s.Start(PageWith(input + "<script>addEventListener('focus', () => setTimeout("
                                     "() => { if (!document.querySelector('input').files.length)"
                                     " fetch('/files?cancel') }, 500))</script>")));
    QVERIFY(s.ClickControl());
    const QStringList keys = typed.isEmpty()
                                 ? QStringList{u"Escape"_qs}
                                 : QStringList{u"ctrl+a"_qs, u"text:"_qs + s.run.Home() + u"/"_qs,
                                               u"Return"_qs, u"text:"_qs + typed, u"Return"_qs};
    QVERIFY2(s.Answer(u"^Open$"_qs, keys), qPrintable(s.run.ErrorOutput()));
    QVERIFY2(QTest::qWaitFor([&] { return s.server.Requested(reported); }, 20000),
             qPrintable(s.server.Requests().join(u' ')));
}

QTEST_GUILESS_MAIN(TestPrompts)
#include "tst_prompts.moc"
