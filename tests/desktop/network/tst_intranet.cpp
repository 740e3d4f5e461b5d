// An organisation's own web systems in the real program, on the test desktop, against local
// servers under host names of their own: sign-in windows on other sites, the user's and the
// deployment's proxy, certificates of the organisation's own.
#include "platform/literals/StringLiterals.h"
#include "support/BrowserSession.h"
#include "support/Certificates.h"
#include "support/PageReader.h"
#include "support/ScreenReader.h"
#include "support/SessionBus.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <unistd.h>

namespace {

// The engine asks every name of these test sites from the local servers.
const QStringList SiteNames = {u"--webEngineArgs"_s,
                               u"--host-resolver-rules=MAP *.example.com 127.0.0.1, "
                               "MAP *.example.org 127.0.0.1, MAP *.corp.test 127.0.0.1"_s};

// Runs a command; true when it succeeded.
bool Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

bool Ini(const QStringList& arguments) {
    return Run(QStringLiteral(CORVELLA_INI), arguments);
}

bool Got(const BrowserSession& s, const QString& message) {
    return s.server.Requested(u"/got?"_s + QString::fromLatin1(QUrl::toPercentEncoding(message)));
}

// /etc as the program sees it (laid over the machine's, root only): the machine's hosts file
// with `hosts` added, and the organisation's policy `policy`, managed or recommended (`level`).
bool LayPolicy(ProgramRun& run, const QTemporaryDir& etc, const QByteArray& hosts,
               const QByteArray& policy, const QString& level = u"managed"_s) {
    if (!etc.isValid() || !QFile::setPermissions(etc.path(), QFile::permissions(u"/etc"_s)) ||
        !QDir(etc.path()).mkpath(u"corvella/"_s + level))
        return false;
    QFile machineHosts(u"/etc/hosts"_s), ownHosts(etc.filePath(u"hosts"_s));
    QFile file(etc.filePath(u"corvella/%1/10-corp.ini"_s.arg(level)));
    if (!machineHosts.open(QIODevice::ReadOnly) || !ownHosts.open(QIODevice::WriteOnly) ||
        !file.open(QIODevice::WriteOnly))
        return false;
    ownHosts.write(machineHosts.readAll() + '\n' + hosts);
    file.write(policy);
    run.LayOverEtc(etc.path());
    return true;
}

// The texts of the status bar's panels as a screen reader reads them, "|" between them.
QString StatusPanels(ScreenReader& reader) {
    QString read;
    int bar = -1;
    for (const AccessibleTree::Node& n : reader.tree.Read(u"corvella"_s)) {
        if (bar >= 0 && n.depth <= bar)
            bar = -1;
        if (n.role == u"status bar")
            bar = n.depth;
        else if (bar >= 0)
            read += n.name + u" | "_s;
    }
    return read;
}

} // namespace

class TestIntranet : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QVERIFY(certificates_.isValid());
        QVERIFY(TestCertificates::Make(certificates_.path()));
    }
    void signInWindows_data();
    void signInWindows();
    void openedWindowShowsWhereItIs();
    void proxies_data();
    void proxies();
    void managedProxyHoldsOverTheUsersSwitches_data();
    void managedProxyHoldsOverTheUsersSwitches();
    void certificates_data();
    void certificates();
    void clientCertificates_data();
    void clientCertificates();
    void clientCertificateElsewhere_data();
    void clientCertificateElsewhere();
    void clientCertificateByRule_data();
    void clientCertificateByRule();
    void managedSectionWhateverTheSpelling_data();
    void managedSectionWhateverTheSpelling();
    void addressesHoldForFramesAndSchemes_data();
    void addressesHoldForFramesAndSchemes();
    void desktopOnlyOnTheUsersClick_data();
    void desktopOnlyOnTheUsersClick();

  private:
    QTemporaryDir certificates_;
};

void TestIntranet::signInWindows_data() {
    QTest::addColumn<QByteArray>("control"); // %1: the other site's address of the child page
    QTest::addColumn<QString>("host");       // of that address
    QTest::addColumn<QString>("sites");      // the deployment's setting
    QTest::addColumn<QString>("where");      // program (with or without opener), or desktop
    QTest::newRow("script window on another site, closes itself")
        << QByteArray("<button onclick=\"window.open('%1?idp-close')\">sign in</button>")
        << "idp.example.org"
        << ""
        << "program, opener";
    QTest::newRow("script window with features on another site")
        << QByteArray("<button onclick=\"window.open('%1?idp-popup', 'sso', "
                      "'width=400,height=300')\">sign in</button>")
        << "idp.example.org"
        << ""
        << "program, opener";
    QTest::newRow("script window with noopener")
        << QByteArray("<button onclick=\"window.open('%1?noopener', '_blank', "
                      "'noopener')\">open</button>")
        << "idp.example.org"
        << ""
        << "desktop";
    QTest::newRow("plain link to another site")
        << QByteArray("<a href='%1?link' target='_blank'>go</a>") << "www.example.org"
        << ""
        << "desktop";
    QTest::newRow("link to another host of the same site")
        << QByteArray("<a href='%1?sub' target='_blank'>go</a>") << "login.example.com"
        << ""
        << "program";
    QTest::newRow("link to a host the deployment names")
        << QByteArray("<a href='%1?named' target='_blank'>go</a>") << "eu.idp.example.org"
        << "sso.example.net, idp.example.org"
        << "program";
}

void TestIntranet::signInWindows() {
    QFETCH(QByteArray, control);
    QFETCH(QString, host);
    QFETCH(QString, sites);
    QFETCH(QString, where);
    BrowserSession s;
    s.host = u"app.example.com"_s;
    s.run.SetArguments(SiteNames);
    if (!sites.isEmpty())
        s.run.AddSetting(u"sites"_s, sites);
    const QString child = s.server.Url(u"/child"_s, host);
    const QString name = QString::fromLatin1(control).section(u'?', 1).section(u'\'', 0, 0);
    QVERIFY2(s.Start(PageWith(QString::fromLatin1(control).arg(child).toLatin1())),
             qPrintable(s.run.ErrorOutput()));
    QVERIFY(s.ClickControl());
    if (where == u"desktop") {
        QVERIFY(QTest::qWaitFor([&] { return !s.Opened().isEmpty(); }, 15000));
        QCOMPARE(s.Opened(), child + u'?' + name);
        QTest::qWait(1000); // nothing more comes: no window of the program's
        QVERIFY(s.Windows(u"^Child"_s).isEmpty());
        QVERIFY(!s.server.Requested(u"/child"_s));
        return;
    }
    if (name.endsWith(u"close")) {
        // The sign-in window told its opener and closed itself; the program goes on.
        QVERIFY(QTest::qWaitFor([&] { return Got(s, u"hello "_s + name); }, 15000));
        QVERIFY(QTest::qWaitFor([&] { return s.Windows(u"^Child"_s).isEmpty(); }, 10000));
        QVERIFY(s.Running());
    } else {
        QVERIFY(QTest::qWaitFor(
            [&] { return !s.Windows(u"^Child "_s + name + u" – "_s + host + u'$').isEmpty(); },
            15000));
        // A window that keeps its opener tells it it is there; one without has no way to.
        if (where.endsWith(u"opener"))
            QVERIFY(QTest::qWaitFor([&] { return Got(s, u"hello "_s + name); }, 10000));
        else
            QTest::qWait(1000); // nothing comes
        QCOMPARE(Got(s, u"hello "_s + name), where.endsWith(u"opener"));
    }
    QVERIFY(s.server.Requested(u"/child?"_s + name));
    QVERIFY(s.Opened().isEmpty());
}

// A window a page's script opens may be of any site: it shows where it is, in the address line a
// screen reader reads, whether the connection is secure, and the host in its caption.
void TestIntranet::openedWindowShowsWhereItIs() {
    BrowserSession s;
    ScreenReader screenReader(s.desktop.Display());
    QVERIFY(screenReader.Ready(s.run));
    s.run.SetEnvironment(u"LANG"_s, u"zh_CN.UTF-8"_s);
    s.host = u"app.example.com"_s;
    s.run.SetArguments(SiteNames);
    const QString child = s.server.Url(u"/child"_s, u"idp.example.org"_s);
    QVERIFY(s.Start(PageWith("<button onclick=\"window.open('" + child.toLatin1() +
                             "?sso', 'sso', 'width=400,height=300')\">sign in</button>")));
    QVERIFY(s.ClickControl());
    QVERIFY(QTest::qWaitFor(
        [&] { return !s.Windows(u"^Child sso – idp\\.example\\.org$"_s).isEmpty(); }, 15000));
    QList<AccessibleTree::Node> nodes;
    QString dump;
    const auto seen = [&](const QString& role, const QString& name, const QString& text) {
        return std::any_of(nodes.cbegin(), nodes.cend(), [&](const AccessibleTree::Node& n) {
            return n.role == role && n.name == name && n.text.contains(text);
        });
    };
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     nodes = screenReader.tree.Read(u"corvella"_s);
                     dump.clear();
                     for (const AccessibleTree::Node& n : nodes)
                         dump += QString(n.depth * 2, u' ') + n.role + u": "_s + n.name +
                                 (n.text.isEmpty() ? QString() : u" ["_s + n.text + u']') + u'\n';
                     return seen(u"text"_s, u"地址"_s, child + u"?sso"_s);
                 },
                 20000),
             qPrintable(dump));
    QVERIFY2(seen(u"label"_s, u"不安全"_s, QString()), qPrintable(dump));
}

void TestIntranet::proxies_data() {
    // %P the test's proxy, %K its SOCKS5 proxy, %D a port nobody listens on, %S the site's
    // server.
    QTest::addColumn<QString>("environment"); // NAME=VALUE;...
    QTest::addColumn<QString>("setting");     // the deployment's proxy
    QTest::addColumn<QString>("via");         // proxy, socks or direct
    QTest::addColumn<bool>("password"); // the proxy asks: a wrong one first, then the right one
    QTest::addColumn<bool>("down");     // the proxy is down at first
    const QString none;
    QTest::newRow("the desktop's http_proxy")
        << "http_proxy=http://127.0.0.1:%P" << none << "proxy" << false << false;
    QTest::newRow("the desktop's all_proxy")
        << "all_proxy=http://127.0.0.1:%P" << none << "proxy" << false << false;
    QTest::newRow("the desktop's all_proxy, SOCKS5")
        << "all_proxy=socks5://127.0.0.1:%K" << none << "socks" << false << false;
    QTest::newRow("no_proxy leaves the site out")
        << "http_proxy=http://127.0.0.1:%D;no_proxy=localhost,.corp.test" << none << "direct"
        << false << false;
    QTest::newRow("a PAC file") << "auto_proxy=http://127.0.0.1:%S/proxy.pac" << none << "proxy"
                                << false << false;
    QTest::newRow("the deployment's proxy over the desktop's") << "http_proxy=http://127.0.0.1:%D"
                                                               << "http://127.0.0.1:%P"
                                                               << "proxy" << false << false;
    QTest::newRow("the deployment's SOCKS5 proxy") << "http_proxy=http://127.0.0.1:%D"
                                                   << "socks5://127.0.0.1:%K"
                                                   << "socks" << false << false;
    QTest::newRow("no proxy over the desktop's") << "http_proxy=http://127.0.0.1:%D"
                                                 << "direct"
                                                 << "direct" << false << false;
    QTest::newRow("a proxy that asks for a password") << none << "http://127.0.0.1:%P"
                                                      << "proxy" << true << false;
    QTest::newRow("a proxy that is down, then up") << none << "http://127.0.0.1:%P"
                                                   << "proxy" << false << true;
}

void TestIntranet::proxies() {
    QFETCH(QString, environment);
    QFETCH(QString, setting);
    QFETCH(QString, via);
    QFETCH(bool, password);
    QFETCH(bool, down);
    BrowserSession s;
    QVERIFY(s.desktop.Ready());
    PageServer proxy, socks;
    socks.SetSocks(true);
    QTcpServer nobody;
    nobody.listen(QHostAddress::LocalHost);
    const QString dead = QString::number(nobody.serverPort());
    nobody.close();
    const QString proxyPort = QString::number(proxy.serverPort()); // also while it is down
    const auto fill = [&](QString text) {
        return text.replace(u"%P"_s, proxyPort)
            .replace(u"%D"_s, dead)
            .replace(u"%K"_s, QString::number(socks.serverPort()))
            .replace(u"%S"_s, QString::number(s.server.serverPort()));
    };
    const QByteArray page = "<!doctype html><title>Site</title><h1>site</h1>";
    s.server.SetPage(u"/main"_s, page);
    s.server.SetPage(u"/proxy.pac"_s, fill(u"function FindProxyForURL(url, host) "
                                           "{ return 'PROXY 127.0.0.1:%P'; }"_s)
                                          .toLatin1());
    proxy.SetPage(u"/main"_s, page);
    socks.SetPage(u"/main"_s, page);
    const QByteArray right = "Basic " + QByteArray("staff:secret").toBase64();
    if (password)
        proxy.SetProxyAuthorization(right);
    if (down)
        proxy.GoDown();
    for (const QString& variable : environment.split(u';', Qt::SkipEmptyParts))
        s.run.SetEnvironment(variable.section(u'=', 0, 0), fill(variable.section(u'=', 1)));
    if (!setting.isEmpty())
        s.run.AddSetting(u"proxy"_s, fill(setting));
    s.run.SetArguments(SiteNames);
    PageReader reader;
    s.run.SetEnvironment(reader.Environment().first, reader.Environment().second);
    const QString address = s.server.Url(u"/main"_s, u"app.corp.test"_s);
    s.window = s.run.StartOn(address, u"Proxy"_s, QSize(700, 500));
    QVERIFY(!s.window.isEmpty());
    if (down) {
        s.run.AllowWarning(u"could not be loaded \\(net::ERR_PROXY_CONNECTION_FAILED\\)"_s);
        // Our page, naming the proxy, in place of the engine's (which comes first); tried
        // again by itself until the proxy is up.
        QString text;
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         text = reader.Evaluate(u"document.body.innerText"_s, address).toString();
                         return text.contains(fill(u"127.0.0.1:%P"_s));
                     },
                     20000),
                 qPrintable(text + u'\n' + s.run.ErrorOutput()));
        QVERIFY2(text.contains(u"proxy"_s) && !text.contains(u"ERR_PROXY"_s), qPrintable(text));
        QVERIFY(proxy.ComeUp());
    }
    if (password) {
        QVERIFY2(
            s.Answer(u"^Sign in$"_s, {u"text:staff"_s, u"Tab"_s, u"text:wrong"_s, u"Return"_s}),
            qPrintable(s.run.ErrorOutput()));
        QVERIFY(
            s.Answer(u"^Sign in$"_s, {u"text:staff"_s, u"Tab"_s, u"text:secret"_s, u"Return"_s}));
    }
    PageServer& expected = via == u"proxy" ? proxy : via == u"socks" ? socks : s.server;
    const QString asked = via == u"proxy" ? address : u"/main"_s;
    QVERIFY2(QTest::qWaitFor([&] { return expected.Requested(asked); }, down ? 40000 : 20000),
             qPrintable(s.run.ErrorOutput() + u"\nproxy: "_s + proxy.Requests().join(u' ') +
                        u"\nsite: "_s + s.server.Requests().join(u' ')));
    QVERIFY(QTest::qWaitFor(
        [&] { return reader.Evaluate(u"document.title"_s, address) == QVariant(u"Site"_s); },
        15000));
    // Only the way it should have gone.
    QCOMPARE(s.server.Requested(u"/main"_s), via == u"direct");
    QCOMPARE(proxy.Requested(address), via == u"proxy");
    // Every connection through SOCKS to the site, by name (the proxy resolves it).
    const QStringList targets = socks.SocksTargets();
    QCOMPARE(targets.isEmpty(), via != u"socks");
    QCOMPARE(targets.count(u"app.corp.test:"_s + fill(u"%S"_s)), targets.size());
    if (password) {
        const QList<QByteArray> sent = proxy.Headers(u"/main"_s, "Proxy-Authorization");
        QCOMPARE(sent.constLast(), right);
        QVERIFY(sent.contains("Basic " + QByteArray("staff:wrong").toBase64()));
        QVERIFY(!s.run.ErrorOutput().contains(u"secret"_s));
    }
}

void TestIntranet::managedProxyHoldsOverTheUsersSwitches_data() {
    // %P the test's proxy, %O another proxy, %R a port for remote debugging.
    QTest::addColumn<bool>("managed");          // the proxy is the organisation's, else dat.ini's
    QTest::addColumn<QString>("flags");         // QTWEBENGINE_CHROMIUM_FLAGS, when not empty
    QTest::addColumn<QStringList>("arguments"); // the command line
    QTest::addColumn<QString>("variable");      // NAME=VALUE, when not empty
    QTest::addColumn<QString>("leftOut");       // what the log says is left out
    QTest::addColumn<QString>("via");           // proxy or direct
    const QStringList none;
    QTest::newRow("no proxy server") << true << "--no-proxy-server" << none << QString()
                                     << "the engine switch --no-proxy-server of "
                                        "QTWEBENGINE_CHROMIUM_FLAGS is left out (it touches "
                                        "the proxy)"
                                     << "proxy";
    QTest::newRow("every host bypasses the proxy")
        << true << "--disable-smooth-scrolling --proxy-bypass-list=*" << none << QString()
        << "the engine switch --proxy-bypass-list=* of QTWEBENGINE_CHROMIUM_FLAGS is left out"
        << "proxy";
    QTest::newRow("another proxy")
        << true << "--proxy-server=http://127.0.0.1:%O" << none << QString()
        << "the engine switch --proxy-server=http://127.0.0.1:%O of "
           "QTWEBENGINE_CHROMIUM_FLAGS is left out"
        << "proxy";
    QTest::newRow("remote debugging") << true << "--remote-debugging-port=%R" << none << QString()
                                      << "the engine switch --remote-debugging-port=%R of "
                                         "QTWEBENGINE_CHROMIUM_FLAGS is left out (it touches "
                                         "remote debugging)"
                                      << "proxy";
    QTest::newRow("the variable of remote debugging")
        << true << QString() << none << "QTWEBENGINE_REMOTE_DEBUGGING=%R"
        << "the variable QTWEBENGINE_REMOTE_DEBUGGING is left out"
        << "proxy";
    QTest::newRow("on the command line")
        << true << QString() << QStringList{u"--webEngineArgs"_s, u"--no-proxy-server"_s}
        << QString() << "the engine switch --no-proxy-server of the command line is left out"
        << "proxy";
    QTest::newRow("on the command line, after --WEBENGINEARGS")
        << true << QString() << QStringList{u"--WEBENGINEARGS"_s, u"--no-proxy-server"_s}
        << QString() << "the engine switch --no-proxy-server of the command line is left out"
        << "proxy";
    // Control: the proxy of the deployment's own dat.ini, no key managed: the user's switch
    // holds, as it always did.
    QTest::newRow("nothing managed: the user's switch holds")
        << false << "--no-proxy-server" << none << QString() << QString() << "direct";
}

// The organisation's proxy holds whatever engine switches the user gives, in the environment
// or on the command line, and the log names each one left out. The program sees a policy
// folder and a hosts file of the test's own laid over /etc (root only).
void TestIntranet::managedProxyHoldsOverTheUsersSwitches() {
    QFETCH(bool, managed);
    QFETCH(QString, flags);
    QFETCH(QStringList, arguments);
    QFETCH(QString, variable);
    QFETCH(QString, leftOut);
    QFETCH(QString, via);
    if (getuid() != 0)
        QSKIP("the policies are laid over /etc in a mount namespace, which takes root");
    BrowserSession s;
    QVERIFY(s.desktop.Ready());
    PageServer proxy, other;
    QTcpServer debugging;
    QVERIFY(debugging.listen(QHostAddress::LocalHost));
    const quint16 debuggingPort = debugging.serverPort();
    debugging.close();
    const auto fill = [&](QString text) {
        return text.replace(u"%P"_s, QString::number(proxy.serverPort()))
            .replace(u"%O"_s, QString::number(other.serverPort()))
            .replace(u"%R"_s, QString::number(debuggingPort));
    };
    // Each page tells the server that showed it that it was shown.
    const QByteArray shown = "<script>fetch('/shown')</script>";
    s.server.SetPage(u"/main"_s, "<!doctype html><title>Site</title>" + shown);
    for (PageServer* server : {&proxy, &other}) {
        server->SetPage(u"/main"_s, "<!doctype html><title>Proxied</title>" + shown);
        server->SetPage(u"/shown"_s, "");
    }
    s.server.SetPage(u"/shown"_s, "");
    // /etc as the program sees it: the site's name in hosts, and the organisation's proxy.
    QTemporaryDir etc;
    QVERIFY(etc.isValid());
    QVERIFY(QFile::setPermissions(etc.path(), QFile::permissions(u"/etc"_s)));
    QFile machineHosts(u"/etc/hosts"_s), hosts(etc.filePath(u"hosts"_s));
    QVERIFY(machineHosts.open(QIODevice::ReadOnly) && hosts.open(QIODevice::WriteOnly));
    hosts.write(machineHosts.readAll() + "\n127.0.0.1 app.corp.test\n");
    hosts.close();
    const QString proxyAddress = fill(u"http://127.0.0.1:%P"_s);
    if (managed) {
        QVERIFY(QDir(etc.path()).mkpath(u"corvella/managed"_s));
        QFile policy(etc.filePath(u"corvella/managed/10-corp.ini"_s));
        QVERIFY(policy.open(QIODevice::WriteOnly));
        policy.write("proxy=" + proxyAddress.toUtf8() + "\n");
    } else {
        s.run.AddSetting(u"proxy"_s, proxyAddress);
    }
    s.run.LayOverEtc(etc.path());
    if (!flags.isEmpty())
        s.run.SetEnvironment(u"QTWEBENGINE_CHROMIUM_FLAGS"_s, fill(flags));
    if (!variable.isEmpty())
        s.run.SetEnvironment(variable.section(u'=', 0, 0), fill(variable.section(u'=', 1)));
    s.run.SetArguments(arguments);
    // Each switch left out is said as a warning, the one the row names.
    if (!leftOut.isEmpty())
        s.run.ExpectWarning(u"^corvella: warning: the organisation manages proxy: "_s +
                            QRegularExpression::escape(fill(leftOut)));
    const QString address = s.server.Url(u"/main"_s, u"app.corp.test"_s);
    s.window = s.run.StartOn(address, u"Proxy"_s, QSize(700, 500));
    QVERIFY2(!s.window.isEmpty(), qPrintable(s.run.ErrorOutput()));
    const QString shownAt = s.server.Url(u"/shown"_s, u"app.corp.test"_s);
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     return s.server.Requested(u"/shown"_s) || proxy.Requested(shownAt) ||
                            other.Requested(shownAt);
                 },
                 20000),
             qPrintable(s.run.ErrorOutput() + u"\nproxy: "_s + proxy.Requests().join(u' ')));
    // Only the way it should have gone.
    QCOMPARE(proxy.Requested(address), via == u"proxy");
    QCOMPARE(proxy.Requested(shownAt), via == u"proxy");
    QCOMPARE(s.server.Requested(u"/main"_s), via == u"direct");
    QCOMPARE(other.Connections(), 0);
    const QString log = s.run.ErrorOutput();
    if (leftOut.isEmpty()) {
        QVERIFY2(!log.contains(u"is left out"_s), qPrintable(log));
    } else {
        QVERIFY2(log.contains(u"the organisation manages proxy: "_s + fill(leftOut)),
                 qPrintable(log));
        QVERIFY2(log.contains(u"pages go through the proxy "_s + proxyAddress), qPrintable(log));
    }
    // No debugger listens where the user asked for one.
    QTcpSocket debugger;
    debugger.connectToHost(QHostAddress::LocalHost, debuggingPort);
    QVERIFY(!debugger.waitForConnected(5000));
}

void TestIntranet::certificates_data() {
    QTest::addColumn<QString>("server");  // the certificate it presents
    QTest::addColumn<QString>("host");    // asked for
    QTest::addColumn<QString>("trusted"); // by the deployment (or "elsewhere:NAME")
    QTest::addColumn<QString>("refusal"); // what the page says; empty: the page loads
    // The host of the deployment's address, which sends the window on to `host`; empty: the
    // address is `host`'s.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("sites"); // the deployment's setting
    const QString untrusted = u"不信任的颁发机构"_s;
    QTest::newRow("a server's own, not trusted") << "self"
                                                 << "self.corp.test"
                                                 << "" << untrusted << ""
                                                 << "";
    QTest::newRow("a server's own, trusted") << "self"
                                             << "self.corp.test"
                                             << "self"
                                             << ""
                                             << ""
                                             << "";
    QTest::newRow("trusted by another deployment only") << "self"
                                                        << "self.corp.test"
                                                        << "elsewhere:self" << untrusted << ""
                                                        << "";
    QTest::newRow("signed by a trusted authority") << "leaf"
                                                   << "intranet.corp.test"
                                                   << "ca"
                                                   << ""
                                                   << ""
                                                   << "";
    QTest::newRow("trusted authority, another host") << "leaf"
                                                     << "wrong.corp.test"
                                                     << "ca" << u"另一个主机名"_s << ""
                                                     << "";
    QTest::newRow("trusted authority, expired") << "expired"
                                                << "intranet.corp.test"
                                                << "ca" << u"已过期"_s << ""
                                                << "";
    QTest::newRow("another authority") << "otherleaf"
                                       << "intranet.corp.test"
                                       << "ca" << untrusted << ""
                                       << "";
    // 127.0.0.1 is a site of its own, not the deployment's (corp.test).
    QTest::newRow("trusted authority, a host of another site")
        << "leaf"
        << "127.0.0.1"
        << "ca" << untrusted << "intranet.corp.test"
        << "";
    QTest::newRow("trusted authority, a host the deployment names") << "leaf"
                                                                    << "127.0.0.1"
                                                                    << "ca"
                                                                    << ""
                                                                    << "intranet.corp.test"
                                                                    << "127.0.0.1";
}

void TestIntranet::certificates() {
    QFETCH(QString, server);
    QFETCH(QString, host);
    QFETCH(QString, trusted);
    QFETCH(QString, refusal);
    QFETCH(QString, start);
    QFETCH(QString, sites);
    const QString dir = certificates_.path() + u'/';
    Desktop desktop;
    QVERIFY(desktop.Ready());
    PageServer https(dir + server + u".pem"_s, dir + server + u".key"_s);
    https.SetPage(u"/main"_s, "<!doctype html><title>Loaded</title><h1>inside</h1>");
    const QString address = u"https://%1:%2/main"_s.arg(host).arg(https.serverPort());
    PageServer::Response onward;
    onward.status = "302 Found";
    onward.headers = "Location: " + address.toLatin1() + "\r\n";
    https.SetResponse(u"/start"_s, onward);
    ProgramRun run(desktop);
    PageReader reader;
    run.SetEnvironment(reader.Environment().first, reader.Environment().second);
    run.SetEnvironment(u"LANG"_s, u"zh_CN.UTF-8"_s);
    run.SetArguments(SiteNames);
    QTemporaryDir elsewhere;
    if (!trusted.isEmpty()) {
        const bool ownFolder = !trusted.startsWith(u"elsewhere:");
        QVERIFY(Ini({u"trust"_s, ownFolder ? run.Folder() : elsewhere.path(),
                     dir + trusted.section(u':', -1) + u".pem"_s}));
    }
    if (!sites.isEmpty())
        run.AddSetting(u"sites"_s, sites);
    const QString first =
        start.isEmpty() ? address : u"https://%1:%2/start"_s.arg(start).arg(https.serverPort());
    QVERIFY(!run.StartOn(first, u"Intranet"_s, QSize(700, 500)).isEmpty());
    if (!start.isEmpty()) {
        QVERIFY2(QTest::qWaitFor([&] { return https.Requested(u"/start"_s); }, 20000),
                 qPrintable(run.ErrorOutput()));
        QVERIFY(run.ErrorOutput().contains(u"accepted the certificate of "_s + start));
    }
    if (refusal.isEmpty()) {
        QVERIFY2(QTest::qWaitFor([&] { return https.Requested(u"/main"_s); }, 20000),
                 qPrintable(run.ErrorOutput()));
        QVERIFY(run.ErrorOutput().contains(u"accepted the certificate of "_s + host));
        // The page's address comes to the debugger's list once the page has it.
        QVERIFY(QTest::qWaitFor(
            [&] { return reader.Evaluate(u"document.title"_s, address) == u"Loaded"_s; }, 15000));
        return;
    }
    run.AllowWarning(u"^corvella: warning: certificate refused for "_s +
                     QRegularExpression::escape(host) + u": "_s);
    QVERIFY(run.WaitForErrorOutput(u"certificate refused for "_s + host));
    const QString fingerprint = QSslCertificate::fromPath(dir + server + u".pem"_s)
                                    .value(0)
                                    .digest(QCryptographicHash::Sha256)
                                    .toHex(':')
                                    .toUpper();
    QVERIFY(run.ErrorOutput().contains(fingerprint));
    // The program's page, in the user's language, says why, the host and the fingerprint.
    QString text;
    QVERIFY(QTest::qWaitFor(
        [&] {
            text = reader.Evaluate(u"document.body ? document.body.innerText : ''"_s, address)
                       .toString();
            return text.contains(u"证书"_s);
        },
        15000));
    QVERIFY2(text.contains(refusal), qPrintable(text));
    QVERIFY2(text.contains(host) && text.contains(fingerprint), qPrintable(text));
    QVERIFY(!text.contains(u"ERR_CERT"_s));
    QVERIFY(!https.Requested(u"/main"_s));
}

void TestIntranet::clientCertificates_data() {
    QTest::addColumn<QStringList>("kept");     // corvella-ini trust --client, in order
    QTest::addColumn<QStringList>("password"); // typed into the password box, in order
    QTest::addColumn<bool>("choice");          // a box offers several
    QTest::addColumn<QString>("sent");         // the certificate the server saw; empty: none
    QTest::addColumn<QString>("userDatabase"); // in the user's NSS database
    QTest::newRow("one fits: used without a question")
        << QStringList{"alice.p12"} << QStringList{} << false << "alice"
        << "";
    QTest::newRow("two fit: the user chooses")
        << QStringList{"alice.p12", "carol-bundle.pem"} << QStringList{} << true << "?"
        << "";
    QTest::newRow("a key with a password, wrong first")
        << QStringList{"carol-locked.pem"} << QStringList{"wrong", "secret"} << false << "carol"
        << "";
    QTest::newRow("one in the user's NSS database")
        << QStringList{} << QStringList{} << false << "carol"
        << "carol.p12";
    QTest::newRow("none kept") << QStringList{} << QStringList{} << false << ""
                               << "";
}

void TestIntranet::clientCertificates() {
    QFETCH(QStringList, kept);
    QFETCH(QStringList, password);
    QFETCH(bool, choice);
    QFETCH(QString, sent);
    QFETCH(QString, userDatabase);
    const QString dir = certificates_.path() + u'/';
    BrowserSession s;
    if (!userDatabase.isEmpty()) {
        const QString database = u"sql:"_s + s.run.Home() + u"/.pki/nssdb"_s;
        QVERIFY(QDir().mkpath(s.run.Home() + u"/.pki/nssdb"_s));
        QVERIFY(Run(u"certutil"_s, {u"-N"_s, u"-d"_s, database, u"--empty-password"_s}));
        QVERIFY(Run(u"pk12util"_s,
                    {u"-i"_s, dir + userDatabase, u"-d"_s, database, u"-W"_s, QString()}));
    }
    QVERIFY(s.desktop.Ready());
    PageServer https(dir + u"leaf.pem"_s, dir + u"leaf.key"_s);
    https.SetClientAuthority(dir + u"clientca.pem"_s);
    https.SetPage(u"/main"_s, "<!doctype html><title>Staff</title><h1>staff</h1>");
    QVERIFY(Ini({u"trust"_s, s.run.Folder(), dir + u"ca.pem"_s}));
    for (const QString& file : kept)
        QVERIFY(Ini({u"trust"_s, s.run.Folder(), u"--client"_s, dir + file}));
    s.run.SetArguments(SiteNames);
    const QString address = u"https://intranet.corp.test:%1/main"_s.arg(https.serverPort());
    s.run.WriteSettings({{u"title"_s, u"Staff"_s}, {u"u"_s, address}});
    s.run.Start();
    // The password is asked for before the page loads, in a box of its own.
    for (const QString& typed : password)
        QVERIFY2(s.Answer(u"^Client certificate$"_s, {u"text:"_s + typed, u"Return"_s}),
                 qPrintable(s.run.ErrorOutput()));
    s.window = s.run.WaitForWindow(u"^Staff$"_s);
    QVERIFY(!s.window.isEmpty());
    if (choice)
        QVERIFY2(s.Answer(u"^Client certificate$"_s, {u"Down"_s, u"Return"_s}),
                 qPrintable(s.run.ErrorOutput()));
    if (sent.isEmpty()) {
        // Nothing to offer: the engine goes on without one and the server refuses (this one
        // ends the connection; the load is reported and tried again), with no box and no crash.
        s.run.AllowWarning(u"could not be loaded \\(net::ERR_\\w+\\); trying again"_s);
        QVERIFY2(s.run.WaitForErrorOutput(u"could not be loaded"_s),
                 qPrintable(s.run.ErrorOutput()));
        QVERIFY(https.Requests().isEmpty());
        QVERIFY(s.Windows(u"^Client certificate$"_s).isEmpty());
        QVERIFY(s.Running());
        return;
    }
    QVERIFY2(QTest::qWaitFor([&] { return https.Requested(u"/main"_s); }, 20000),
             qPrintable(s.run.ErrorOutput()));
    const QString seen = https.ClientNames().value(0);
    if (sent == u"?")
        QVERIFY(seen == u"alice" || seen == u"carol");
    else
        QCOMPARE(seen, sent);
    // What the program says it sent is what the server saw; no other box came.
    QVERIFY2(s.run.ErrorOutput().contains(
                 u"client certificate %1 sent to intranet.corp.test"_s.arg(seen)),
             qPrintable(s.run.ErrorOutput()));
    QVERIFY(s.Windows(u"^Client certificate$"_s).isEmpty());
    QVERIFY(!s.run.ErrorOutput().contains(u"secret"_s));
}

void TestIntranet::clientCertificateElsewhere_data() {
    QTest::addColumn<QString>("sites");  // the deployment's setting
    QTest::addColumn<QString>("answer"); // to the box that asks; empty: no box comes
    QTest::addColumn<bool>("sent");      // the other host got the certificate
    QTest::newRow("an image of another site: asked, Cancel") << ""
                                                             << "Escape" << false;
    QTest::newRow("an image of another site: asked, Send") << ""
                                                           << "alt+s" << true;
    QTest::newRow("a host the deployment names: no box") << "127.0.0.1"
                                                         << "" << true;
}

// The one certificate that fits goes without a question to the deployment's own site only: an
// image of another host on its page makes the program ask, naming the host and the
// certificate, and Cancel sends none.
void TestIntranet::clientCertificateElsewhere() {
    QFETCH(QString, sites);
    QFETCH(QString, answer);
    QFETCH(bool, sent);
    const QString dir = certificates_.path() + u'/';
    BrowserSession s;
    QVERIFY(s.desktop.Ready());
    // The organisation's authority, trusted by the user's own certificate database: for every
    // host, 127.0.0.1 included (what the deployment trusts holds for its own sites only).
    const QString database = u"sql:"_s + s.run.Home() + u"/.pki/nssdb"_s;
    QVERIFY(QDir().mkpath(s.run.Home() + u"/.pki/nssdb"_s));
    QVERIFY(Run(u"certutil"_s, {u"-N"_s, u"-d"_s, database, u"--empty-password"_s}));
    QVERIFY(Run(u"certutil"_s, {u"-A"_s, u"-d"_s, database, u"-n"_s, u"Corp CA"_s, u"-t"_s,
                                u"C,,"_s, u"-i"_s, dir + u"ca.pem"_s}));
    PageServer https(dir + u"leaf.pem"_s, dir + u"leaf.key"_s);
    https.SetClientAuthority(dir + u"clientca.pem"_s);
    // 127.0.0.1 is a site of its own, not the deployment's (intranet.corp.test).
    const QString image = u"https://127.0.0.1:%1/badge.png"_s.arg(https.serverPort());
    https.SetPage(u"/main"_s, "<!doctype html><title>Staff</title><h1>staff</h1><img src='" +
                                  image.toLatin1() + "'>");
    https.SetPage(u"/badge.png"_s, "badge");
    QVERIFY(Ini({u"trust"_s, s.run.Folder(), u"--client"_s, dir + u"alice.p12"_s}));
    s.run.SetArguments(SiteNames);
    if (!sites.isEmpty())
        s.run.AddSetting(u"sites"_s, sites);
    const QString address = u"https://intranet.corp.test:%1/main"_s.arg(https.serverPort());
    QVERIFY(!(s.window = s.run.StartOn(address, u"Staff"_s, QSize(700, 500))).isEmpty());
    QVERIFY2(QTest::qWaitFor([&] { return https.Requested(u"/main"_s); }, 20000),
             qPrintable(s.run.ErrorOutput()));
    QVERIFY(s.run.ErrorOutput().contains(u"client certificate alice sent to intranet.corp.test"_s));
    if (!answer.isEmpty())
        QVERIFY2(s.Answer(u"^Client certificate$"_s, {answer}), qPrintable(s.run.ErrorOutput()));
    const QString said =
        u"client certificate alice %1 127.0.0.1"_s.arg(sent ? u"sent to"_s : u"not sent to"_s);
    QVERIFY2(s.run.WaitForErrorOutput(said), qPrintable(s.run.ErrorOutput()));
    if (sent) {
        // The server takes no request without the certificate.
        QVERIFY(QTest::qWaitFor([&] { return https.Requested(u"/badge.png"_s); }, 20000));
    } else {
        // Without one the server refuses the handshake: the image is never asked for.
        QVERIFY(!https.Requested(u"/badge.png"_s));
    }
    if (answer.isEmpty())
        QVERIFY(s.Windows(u"^Client certificate$"_s).isEmpty());
}

void TestIntranet::clientCertificateByRule_data() {
    QTest::addColumn<QString>("level");     // of the organisation's policy file
    QTest::addColumn<QByteArray>("policy"); // its lines
    QTest::addColumn<QString>("sent");      // the certificate the server saw; ?: the user chose
    QTest::addColumn<bool>("elsewhere");    // an image of another site asks for one too
    const QString managed = u"managed"_s;
    QTest::newRow("by issuer: no box")
        << managed << QByteArray("certificate=issuer:CN=Partner CA") << "dave" << false;
    QTest::newRow("by subject, recommended: no box")
        << u"recommended"_s << QByteArray("certificate=subject:CN=alice") << "alice" << false;
    QTest::newRow("no rule: the box") << managed << QByteArray() << "?" << false;
    QTest::newRow("the rule matches both: the box")
        << managed << QByteArray("certificate=issuer:CN=Staff CA; issuer:O=Partner\\, Ltd.") << "?"
        << false;
    QTest::newRow("the rule matches neither: the box")
        << managed << QByteArray("certificate=issuer:CN=Corp CA") << "?" << false;
    QTest::newRow("another site's image: the box, Cancel")
        << managed << QByteArray("certificate=subject:CN=dave") << "dave" << true;
}

// The user's NSS database holds two client certificates of different authorities, and the
// server takes either: the organisation's rule sends the one it matches to the deployment's own
// site without a box; with no rule, or one that matches both or neither, the user chooses; the
// rule never answers another site, which is asked about.
void TestIntranet::clientCertificateByRule() {
    QFETCH(QString, level);
    QFETCH(QByteArray, policy);
    QFETCH(QString, sent);
    QFETCH(bool, elsewhere);
    if (getuid() != 0)
        QSKIP("the policies are laid over /etc in a mount namespace, which takes root");
    const QString dir = certificates_.path() + u'/';
    BrowserSession s;
    QVERIFY(s.desktop.Ready());
    const QString database = u"sql:"_s + s.run.Home() + u"/.pki/nssdb"_s;
    QVERIFY(QDir().mkpath(s.run.Home() + u"/.pki/nssdb"_s));
    QVERIFY(Run(u"certutil"_s, {u"-N"_s, u"-d"_s, database, u"--empty-password"_s}));
    QVERIFY(Run(u"certutil"_s, {u"-A"_s, u"-d"_s, database, u"-n"_s, u"Corp CA"_s, u"-t"_s,
                                u"C,,"_s, u"-i"_s, dir + u"ca.pem"_s}));
    for (const QString& name : {u"alice"_s, u"dave"_s})
        QVERIFY(Run(u"pk12util"_s,
                    {u"-i"_s, dir + name + u".p12"_s, u"-d"_s, database, u"-W"_s, QString()}));
    PageServer https(dir + u"leaf.pem"_s, dir + u"leaf.key"_s);
    https.SetClientAuthority(dir + u"clientcas.pem"_s);
    QByteArray page = "<!doctype html><title>Staff</title><h1>staff</h1>";
    if (elsewhere)
        page += "<img src='https://127.0.0.1:" + QByteArray::number(https.serverPort()) +
                "/badge.png'>";
    https.SetPage(u"/main"_s, page);
    https.SetPage(u"/badge.png"_s, "badge");
    // A managed policy leaves the test's host rules for the engine out: the name is the
    // hosts file's.
    QTemporaryDir etc;
    QVERIFY(LayPolicy(s.run, etc, "127.0.0.1 intranet.corp.test\n", policy + '\n', level));
    const QString address = u"https://intranet.corp.test:%1/main"_s.arg(https.serverPort());
    QVERIFY(!(s.window = s.run.StartOn(address, u"Staff"_s, QSize(700, 500))).isEmpty());
    if (sent == u"?")
        QVERIFY2(s.Answer(u"^Client certificate$"_s, {u"Return"_s}),
                 qPrintable(s.run.ErrorOutput()));
    QVERIFY2(QTest::qWaitFor([&] { return https.Requested(u"/main"_s); }, 20000),
             qPrintable(s.run.ErrorOutput()));
    const QString seen = https.ClientNames().value(0);
    if (sent == u"?")
        QVERIFY2(seen == u"alice" || seen == u"dave", qPrintable(seen));
    else
        QCOMPARE(seen, sent);
    QVERIFY2(s.run.ErrorOutput().contains(
                 u"client certificate %1 sent to intranet.corp.test"_s.arg(seen)),
             qPrintable(s.run.ErrorOutput()));
    if (elsewhere) {
        QVERIFY2(s.Answer(u"^Client certificate$"_s, {u"Escape"_s}),
                 qPrintable(s.run.ErrorOutput()));
        QVERIFY2(s.run.WaitForErrorOutput(u"no client certificate sent to 127.0.0.1"_s),
                 qPrintable(s.run.ErrorOutput()));
        QVERIFY(!https.Requested(u"/badge.png"_s));
    }
    QVERIFY(s.Windows(u"^Client certificate$"_s).isEmpty());
}

void TestIntranet::managedSectionWhateverTheSpelling_data() {
    QTest::addColumn<QString>("address"); // the deployment's u, %1 the server's port
    QTest::newRow("the plain host") << "http://erp.corp.test:%1/main";
    QTest::newRow("a trailing dot") << "http://erp.corp.test.:%1/main";
    QTest::newRow("a trailing dot as %2e") << "http://erp.corp.test%2e:%1/main";
    QTest::newRow("other case") << "http://ERP.Corp.TEST:%1/main";
    QTest::newRow("IDN, the section in ASCII") << "http://bücher.de:%1/main";
}

// The organisation's section for a host holds whatever the spelling of the host in the
// deployment's address: its downloads=0 refuses the download, no save dialog comes.
void TestIntranet::managedSectionWhateverTheSpelling() {
    QFETCH(QString, address);
    if (getuid() != 0)
        QSKIP("the policies are laid over /etc in a mount namespace, which takes root");
    BrowserSession s;
    QVERIFY(s.desktop.Ready());
    QTemporaryDir etc;
    QVERIFY(LayPolicy(s.run, etc,
                      "127.0.0.1 erp.corp.test erp.corp.test.\n"
                      "127.0.0.1 xn--bcher-kva.de xn--bcher-kva.de.\n",
                      "[erp.corp.test]\ndownloads=0\n[xn--bcher-kva.de]\ndownloads=0\n"));
    s.server.SetPage(u"/main"_s, PageWith("<a href='/report.bin'>get</a>"));
    PageServer::Response file;
    file.headers = "Content-Type: application/octet-stream\r\n"
                   "Content-Disposition: attachment; filename=\"report.bin\"\r\n";
    file.body = "report";
    s.server.SetResponse(u"/report.bin"_s, file);
    QDir(s.run.Home()).mkpath(u"Downloads"_s);
    s.window = s.run.StartOn(address.arg(s.server.serverPort()), u"Spelling"_s, QSize(700, 500));
    QVERIFY2(!s.window.isEmpty(), qPrintable(s.run.ErrorOutput()));
    QVERIFY2(QTest::qWaitFor([&] { return s.server.Requested(u"/main"_s); }, 20000),
             qPrintable(s.run.ErrorOutput()));
    QVERIFY2(s.run.ErrorOutput().contains(u"the organisation manages downloads"_s),
             qPrintable(s.run.ErrorOutput()));
    QVERIFY(s.ClickControl());
    // The box that says so, not the save dialog (whose Return would save the file in
    // Downloads): Return closes it, and nothing is saved.
    QVERIFY(s.Answer(u"^Save File$"_s, {u"Return"_s}));
    QVERIFY(QTest::qWaitFor([&] { return s.Windows(u"^Save File$"_s).isEmpty(); }, 10000));
    // A refused download and a saved one are both a line of the log.
    (void)QTest::qWaitFor([&] { return s.run.ErrorOutput().contains(u"download "_s); }, 20000);
    QCOMPARE(QDir(s.run.Home() + u"/Downloads"_s).entryList(QDir::Files), QStringList());
    QVERIFY2(s.run.ErrorOutput().contains(u"refused: the organisation lets this deployment "
                                          "download nothing"_s),
             qPrintable(s.run.ErrorOutput()));
}

void TestIntranet::addressesHoldForFramesAndSchemes_data() {
    // %M the main server's port (127.0.0.1: app.corp.test), %O the other's (127.0.0.2:
    // widgets.corp.test, listed; ads.elsewhere.test, not).
    QTest::addColumn<QString>("address"); // the deployment's u
    QTest::addColumn<QString>("frame");   // the page's frame element ("" for none)
    QTest::addColumn<QString>("refused"); // what the log says is not shown; empty: nothing
    QTest::addColumn<QString>("request"); // a request that comes only if the frame is shown
    QTest::addColumn<bool>("shown");
    const QString app = u"http://app.corp.test:%M/main"_s;
    QTest::newRow("a frame of a host outside")
        << app << "<iframe src='http://ads.elsewhere.test:%O/frame'></iframe>"
        << "a frame's address is not shown: ads.elsewhere.test"
        << "other:/frame" << false;
    QTest::newRow("a frame redirected to a host outside")
        << app << "<iframe src='http://widgets.corp.test:%O/hop'></iframe>"
        << "a frame's address is not shown: ads.elsewhere.test"
        << "other:/frame" << false;
    QTest::newRow("u=data: with a frame of a host outside")
        << "data:text/html,<iframe src='http://ads.elsewhere.test:%O/frame'></iframe>"
        << ""
        << "the page's address is not shown: data:"
        << "other:/frame" << false;
    QTest::newRow("a data: frame")
        << app
        << "<iframe src=\"data:text/html,<script>fetch('http://app.corp.test:%M/ran',"
           "{mode:'no-cors'})</script>\"></iframe>"
        << "a frame's address is not shown: data:"
        << "main:/ran" << false;
    // Controls: a frame of a listed host on the other address, and one the page writes.
    QTest::newRow("a frame of a listed host")
        << app << "<iframe src='http://widgets.corp.test:%O/frame'></iframe>"
        << ""
        << "other:/frame" << true;
    QTest::newRow("a srcdoc frame")
        << app
        << "<iframe srcdoc=\"<script>fetch('http://app.corp.test:%M/ran')</script>\"></iframe>"
        << ""
        << "main:/ran" << true;
}

// The organisation's addresses hold for every frame and every scheme that shows a page: a
// frame of a host outside them (or redirected there), a data: frame and a data: address show
// nothing, and nothing of it goes to the desktop; frames of listed hosts and the page's own
// (srcdoc) stay.
void TestIntranet::addressesHoldForFramesAndSchemes() {
    QFETCH(QString, address);
    QFETCH(QString, frame);
    QFETCH(QString, refused);
    QFETCH(QString, request);
    QFETCH(bool, shown);
    if (getuid() != 0)
        QSKIP("the policies are laid over /etc in a mount namespace, which takes root");
    BrowserSession s;
    QVERIFY(s.desktop.Ready());
    PageServer other;
    other.close();
    QVERIFY(other.listen(QHostAddress(u"127.0.0.2"_s)));
    const auto fill = [&](QString text) {
        return text.replace(u"%M"_s, QString::number(s.server.serverPort()))
            .replace(u"%O"_s, QString::number(other.serverPort()));
    };
    QTemporaryDir etc;
    QVERIFY(LayPolicy(s.run, etc,
                      "127.0.0.1 app.corp.test\n127.0.0.2 widgets.corp.test\n"
                      "127.0.0.2 ads.elsewhere.test\n",
                      "addresses=*.corp.test\n"));
    // Each page tells its server that it was shown.
    s.server.SetPage(u"/main"_s, "<!doctype html><title>Site</title>" + fill(frame).toUtf8() +
                                     "<script>onload = () => fetch('/loaded')</script>");
    s.server.SetPage(u"/loaded"_s, "");
    s.server.SetPage(u"/ran"_s, "");
    other.SetPage(u"/frame"_s, "<!doctype html><title>Frame</title>frame");
    PageServer::Response hop;
    hop.status = "302 Found";
    hop.headers = "Location: " + fill(u"http://ads.elsewhere.test:%O/frame"_s).toUtf8() + "\r\n";
    other.SetResponse(u"/hop"_s, hop);
    QVERIFY(QDir(s.run.Folder()).mkpath(u"bin"_s));
    QFile opener(s.run.Folder() + u"/bin/xdg-open"_s);
    QVERIFY(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\necho \"$@\" >> \"" + s.run.Folder().toUtf8() + "/opened\"\n");
    opener.close();
    opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner);
    s.run.SetEnvironment(u"PATH"_s, s.run.Folder() + u"/bin:"_s + qEnvironmentVariable("PATH"));
    s.window = s.run.StartOn(fill(address), u"Addresses"_s, QSize(700, 500));
    QVERIFY2(!s.window.isEmpty(), qPrintable(s.run.ErrorOutput()));
    PageServer& asked = request.startsWith(u"main:") ? s.server : other;
    const QString path = request.section(u':', 1);
    if (shown) {
        QVERIFY2(QTest::qWaitFor([&] { return asked.Requested(path); }, 20000),
                 qPrintable(s.run.ErrorOutput()));
        QVERIFY2(!s.run.ErrorOutput().contains(u"is not shown"_s), qPrintable(s.run.ErrorOutput()));
        return;
    }
    // The page that holds the frame is loaded, its frames with it (a data: address shows
    // nothing at all, and says so).
    (void)QTest::qWaitFor(
        [&] {
            return asked.Requested(path) ||
                   (address.startsWith(u"data:") ? s.run.ErrorOutput().contains(fill(refused))
                                                 : s.server.Requested(u"/loaded"_s));
        },
        20000);
    QVERIFY2(!asked.Requested(path), qPrintable(asked.Requests().join(u' ')));
    QVERIFY2(address.startsWith(u"data:") || s.server.Requested(u"/loaded"_s),
             qPrintable(s.run.ErrorOutput()));
    QCOMPARE(s.Opened(), QString());
    QVERIFY2(s.run.WaitForErrorOutput(fill(refused), 20000), qPrintable(s.run.ErrorOutput()));
}

void TestIntranet::desktopOnlyOnTheUsersClick_data() {
    QTest::addColumn<QString>("page");   // the page's body, %O the other server's port
    QTest::addColumn<int>("clicks");     // the user's clicks on the page's control
    QTest::addColumn<int>("opened");     // times the desktop's browser is asked
    QTest::addColumn<QString>("status"); // what the status bar says
    QTest::newRow("a script in a loop")
        << "<script>const go = setInterval(() => { location = "
           "'http://ads.elsewhere.test:%O/away'; }, 100);"
           "setTimeout(() => { clearInterval(go); fetch('/done'); }, 3000);</script>"
        << 0 << 0
        << "Not shown: your organisation does not let this window show "
           "ads.elsewhere.test";
    QTest::newRow("a link's redirect")
        << "<a href='http://widgets.corp.test:%O/hop'>hop</a>" << 1 << 0
        << "Not shown: your organisation does not let this window show "
           "ads.elsewhere.test";
    // Controls: the user's own click on a link outside opens it in the desktop's browser,
    // once however fast the clicks come.
    QTest::newRow("the user's click on a link")
        << "<a href='http://ads.elsewhere.test:%O/away'>away</a>" << 1 << 1
        << "Opened in your web browser: ads.elsewhere.test";
    QTest::newRow("two clicks within a second")
        << "<a href='http://ads.elsewhere.test:%O/away'>away</a>" << 2 << 1
        << "Opened in your web browser a moment ago; not again so soon: "
           "ads.elsewhere.test";
}

// An address outside the organisation's goes to the desktop's browser only from the user's
// own click on its link, at most once a second; otherwise the window stays where it was and
// its status bar says so.
void TestIntranet::desktopOnlyOnTheUsersClick() {
    QFETCH(QString, page);
    QFETCH(int, clicks);
    QFETCH(int, opened);
    QFETCH(QString, status);
    if (getuid() != 0)
        QSKIP("the policies are laid over /etc in a mount namespace, which takes root");
    BrowserSession s;
    ScreenReader screenReader(s.desktop.Display());
    QVERIFY(screenReader.Ready(s.run));
    PageServer other;
    other.close();
    QVERIFY(other.listen(QHostAddress(u"127.0.0.2"_s)));
    page.replace(u"%O"_s, QString::number(other.serverPort()));
    PageServer::Response hop;
    hop.status = "302 Found";
    hop.headers = "Location: http://ads.elsewhere.test:" + QByteArray::number(other.serverPort()) +
                  "/away\r\n";
    other.SetResponse(u"/hop"_s, hop);
    other.SetPage(u"/away"_s, "<!doctype html><title>Away</title>away");
    QTemporaryDir etc;
    QVERIFY(LayPolicy(s.run, etc,
                      "127.0.0.1 app.corp.test\n127.0.0.2 widgets.corp.test\n"
                      "127.0.0.2 ads.elsewhere.test\n",
                      "addresses=*.corp.test\n"));
    s.server.SetPage(u"/done"_s, "");
    s.host = u"app.corp.test"_s;
    QVERIFY(s.Start(PageWith(page.toUtf8()), u"Desktop"_s));
    if (clicks > 0) {
        QVERIFY(s.PointAt(100, 120));
        s.desktop.X(u"xdotool"_s,
                    {u"mousemove"_s, u"--window"_s, s.window, u"100"_s, u"120"_s, u"click"_s,
                     u"--repeat"_s, QString::number(clicks), u"--delay"_s, u"150"_s, u"1"_s});
    }
    // Until the desktop's browser was asked too often, or as often as it should and the status
    // bar says so.
    const auto asked = [&] { return s.Opened().split(u'\n', Qt::SkipEmptyParts); };
    QString read;
    (void)QTest::qWaitFor(
        [&] {
            if (asked().size() > opened)
                return true;
            if (asked().size() < opened || (clicks == 0 && !s.server.Requested(u"/done"_s)))
                return false;
            read = StatusPanels(screenReader);
            return read.contains(status);
        },
        20000);
    QCOMPARE(asked().size(), opened);
    QVERIFY2(read.contains(status), qPrintable(read + u'\n' + s.run.ErrorOutput()));
    for (const QString& url : asked())
        QCOMPARE(url, u"http://ads.elsewhere.test:%1/away"_s.arg(other.serverPort()));
    // The window stays where it was; the other host never served it a page.
    QVERIFY(!other.Requested(u"/away"_s));
    QVERIFY(s.Running());
}

QTEST_MAIN(TestIntranet)
#include "tst_intranet.moc"
