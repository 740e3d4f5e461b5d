// The rules of the network the pages use: which addresses are one site, the deployment's
// proxy, the certificates it trusts, the schemes that leave the program, the organisation's
// rule for a client certificate.
#include "platform/literals/StringLiterals.h"
#include "platform/network/CertificateRule.h"
#include "platform/network/ClientIdentity.h"
#include "platform/network/NegotiateHosts.h"
#include "platform/network/ProxySetting.h"
#include "platform/network/SchemeList.h"
#include "platform/network/SiteRule.h"
#include "platform/network/TrustedCertificates.h"
#include "platform/network/UserAgent.h"
#include "support/Certificates.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QUrl>

namespace {

// An environment written as NAME=VALUE;NAME=VALUE.
QProcessEnvironment EnvironmentOf(const QString& text) {
    QProcessEnvironment environment;
    for (const QString& variable : text.split(u';', Qt::SkipEmptyParts))
        environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    return environment;
}

} // namespace

class TestNetworkRules : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase() {
        QVERIFY(certificates_.isValid());
        QVERIFY(TestCertificates::Make(certificates_.path()));
    }
    void oneFormOfAHost_data();
    void oneFormOfAHost();
    void siteOf_data();
    void siteOf();
    void leaves_data();
    void leaves();
    void ownHosts_data();
    void ownHosts();
    void negotiateHosts_data();
    void negotiateHosts();
    void schemes_data();
    void schemes();
    void userAgent_data();
    void userAgent();
    void proxy_data();
    void proxy();
    void desktopProxy_data();
    void desktopProxy();
    void desktopSocks_data();
    void desktopSocks();
    void trustedCertificates_data();
    void trustedCertificates();
    void trustedFolder();
    void trustedFolderOthersMayChange_data();
    void trustedFolderOthersMayChange();
    void clientIdentity_data();
    void clientIdentity();
    void certificateRule_data();
    void certificateRule();
    void certificateRuleRefused_data();
    void certificateRuleRefused();

  private:
    QSslCertificate Certificate(const QString& name) const {
        return QSslCertificate::fromPath(certificates_.filePath(name + u".pem"_s)).value(0);
    }
    QTemporaryDir certificates_;
};

void TestNetworkRules::oneFormOfAHost_data() {
    QTest::addColumn<QString>("written"); // a host as a rule or a section writes it
    QTest::addColumn<QString>("address"); // an address with the same host; empty: none
    QTest::addColumn<QString>("form");    // the one form both compare in; empty: no host
    QTest::newRow("plain") << "erp.corp.example"
                           << "http://erp.corp.example/"
                           << "erp.corp.example";
    QTest::newRow("case") << "ERP.Corp.Example"
                          << "https://ERP.corp.EXAMPLE/"
                          << "erp.corp.example";
    QTest::newRow("a trailing dot") << "erp.corp.example."
                                    << "http://erp.corp.example.:8080/"
                                    << "erp.corp.example";
    QTest::newRow("percent-encoding") << "erp%2ecorp%2Eexample"
                                      << "http://erp%2ecorp.example%2e/"
                                      << "erp.corp.example";
    QTest::newRow("IDN in Unicode") << "BÜCHER.de"
                                    << "http://bücher.de./"
                                    << "xn--bcher-kva.de";
    QTest::newRow("IDN in ASCII") << "XN--BCHER-KVA.de"
                                  << "http://xn--bcher-kva.de/"
                                  << "xn--bcher-kva.de";
    QTest::newRow("the dots of another script") << "erp。corp．example"
                                                << "http://erp。corp.example/"
                                                << "erp.corp.example";
    QTest::newRow("an IPv4 address") << "127.0.0.2."
                                     << "http://127.0.0.2:8080/"
                                     << "127.0.0.2";
    QTest::newRow("an IPv4 address, short") << "127.1"
                                            << "http://0x7f.1/"
                                            << "127.0.0.1";
    QTest::newRow("an IPv6 address") << "[0:0::1]"
                                     << "http://[::1]:8080/"
                                     << "::1";
    QTest::newRow("a port is not a host") << "erp.corp.example:8080"
                                          << ""
                                          << "";
    QTest::newRow("two trailing dots") << "erp.corp.example.."
                                       << ""
                                       << "";
    QTest::newRow("an empty label") << "erp..example"
                                    << ""
                                    << "";
    QTest::newRow("encoded twice") << "erp%252ecorp.example"
                                   << ""
                                   << "";
    QTest::newRow("a path") << "erp.corp.example/x"
                            << ""
                            << "";
    QTest::newRow("no host") << ""
                             << "data:text/html,x"
                             << "";
}

// A host is compared in one form wherever a rule takes one, however a rule, a section or an
// address spells it.
void TestNetworkRules::oneFormOfAHost() {
    QFETCH(QString, written);
    QFETCH(QString, address);
    QFETCH(QString, form);
    QCOMPARE(SiteRule::Normalized(written), form);
    if (!address.isEmpty())
        QCOMPARE(SiteRule::HostOf(QUrl(address)), form);
}

void TestNetworkRules::siteOf_data() {
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("site");
    QTest::newRow("subdomain") << "login.example.com"
                               << "example.com";
    QTest::newRow("upper case, trailing dot") << "WWW.Example.COM."
                                              << "example.com";
    QTest::newRow("two-label suffix") << "portal.corp.co.uk"
                                      << "corp.co.uk";
    QTest::newRow("private suffix") << "a.github.io"
                                    << "a.github.io";
    QTest::newRow("a public suffix itself") << "co.uk"
                                            << "co.uk";
    QTest::newRow("unknown top-level domain") << "intranet.corp.internal"
                                              << "corp.internal";
    QTest::newRow("one label") << "localhost"
                               << "localhost";
    QTest::newRow("IPv4") << "192.168.1.20"
                          << "192.168.1.20";
    QTest::newRow("IPv6 in brackets") << "[::1]"
                                      << "::1";
    QTest::newRow("IPv6 written long") << "0:0:0:0:0:0:0:1"
                                       << "::1";
    QTest::newRow("IDN in Unicode") << u"www.bücher.de"_s << "xn--bcher-kva.de";
    QTest::newRow("IDN in ASCII") << "shop.xn--bcher-kva.de"
                                  << "xn--bcher-kva.de";
    QTest::newRow("IDN suffix") << u"网站.公司.cn"_s << "xn--5tzm5g.xn--55qx5d.cn";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("not a host name") << "a b.com"
                                     << "";
}

void TestNetworkRules::siteOf() {
    QFETCH(QString, host);
    QFETCH(QString, site);
    QCOMPARE(SiteRule::SiteOf(host), site);
}

void TestNetworkRules::leaves_data() {
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("own"); // the deployment's hosts, as written in its settings
    QTest::addColumn<bool>("leaves");
    QTest::newRow("same host") << "https://www.example.com/a"
                               << "https://www.example.com/"
                               << "" << false;
    QTest::newRow("subdomain of the same site") << "https://login.example.com/"
                                                << "https://www.example.com/"
                                                << "" << false;
    QTest::newRow("scheme and port aside") << "http://example.com:8080/"
                                           << "https://www.example.com/"
                                           << "" << false;
    QTest::newRow("another domain") << "https://example.org/"
                                    << "https://example.com/"
                                    << "" << true;
    QTest::newRow("same name, another suffix") << "https://example.co.uk/"
                                               << "https://example.com/"
                                               << "" << true;
    QTest::newRow("neighbours under a private suffix") << "https://b.github.io/"
                                                       << "https://a.github.io/"
                                                       << "" << true;
    QTest::newRow("another address") << "http://10.0.0.2/"
                                     << "http://10.0.0.1/"
                                     << "" << true;
    QTest::newRow("same address") << "http://[::1]:81/"
                                  << "http://[::1]/"
                                  << "" << false;
    QTest::newRow("named by the deployment") << "https://idp.example.org/login"
                                             << "https://example.com/"
                                             << "idp.example.org" << false;
    QTest::newRow("under a host the deployment names")
        << "https://eu.sso.example.net/"
        << "https://example.com/"
        << "idp.example.org, sso.example.net" << false;
    QTest::newRow("only the host named, not its site") << "https://www.example.org/"
                                                       << "https://example.com/"
                                                       << "idp.example.org" << true;
    QTest::newRow("a name that only ends alike") << "https://evilsso.example.net/"
                                                 << "https://example.com/"
                                                 << "sso.example.net" << true;
    QTest::newRow("no host") << "about:blank"
                             << "https://example.com/"
                             << "" << true;
}

void TestNetworkRules::leaves() {
    QFETCH(QString, link);
    QFETCH(QString, page);
    QFETCH(QString, own);
    QFETCH(bool, leaves);
    QCOMPARE(SiteRule::Leaves(QUrl(link), QUrl(page), SiteRule::ParseHosts(own)), leaves);
}

void TestNetworkRules::ownHosts_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("hosts");
    QTest::addColumn<QStringList>("rejected");
    QTest::newRow("commas and spaces")
        << " idp.example.org,sso.example.net  login.corp. "
        << QStringList{"idp.example.org", "sso.example.net", "login.corp"} << QStringList{};
    QTest::newRow("upper case and IDN, once each")
        << u"IDP.Example.org idp.example.org bücher.de"_s
        << QStringList{"idp.example.org", "xn--bcher-kva.de"} << QStringList{};
    QTest::newRow("addresses, patterns and ports are not host names")
        << "https://idp.example.org/ *.example.org idp.example.org:8443 10.0.0.5"
        << QStringList{"10.0.0.5"}
        << QStringList{"https://idp.example.org/", "*.example.org", "idp.example.org:8443"};
    QTest::newRow("empty labels are not host names")
        << "intranet.. a..example.org .example.org intranet." << QStringList{"intranet"}
        << QStringList{"intranet..", "a..example.org", ".example.org"};
    QTest::newRow("empty") << "" << QStringList{} << QStringList{};
}

void TestNetworkRules::ownHosts() {
    QFETCH(QString, value);
    QFETCH(QStringList, hosts);
    QFETCH(QStringList, rejected);
    QStringList gotRejected;
    QCOMPARE(SiteRule::ParseHosts(value, &gotRejected), hosts);
    QCOMPARE(gotRejected, rejected);
}

void TestNetworkRules::negotiateHosts_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("engineSwitch");
    QTest::addColumn<QStringList>("rejected");
    QTest::newRow("names and names under a domain")
        << " *.Corp.Example, intranet  intranet"
        << "--auth-server-whitelist=*.corp.example,intranet "
           "--auth-server-allowlist=*.corp.example,intranet"
        << QStringList{};
    QTest::newRow("what is not one host name")
        << "*corp.example https://intranet/ intranet:80 user@intranet *.*.example **.example"
        << QString() << QStringList{"*corp.example", "https://intranet/", "intranet:80",
                                    "user@intranet", "*.*.example",       "**.example"};
    QTest::newRow("none") << "" << QString() << QStringList{};
}

void TestNetworkRules::negotiateHosts() {
    QFETCH(QString, value);
    QFETCH(QString, engineSwitch);
    QFETCH(QStringList, rejected);
    QStringList gotRejected;
    QCOMPARE(NegotiateHosts::EngineSwitches(NegotiateHosts::Parse(value, &gotRejected)).join(u' '),
             engineSwitch);
    QCOMPARE(gotRejected, rejected);
}

void TestNetworkRules::schemes_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("rejected");
    QTest::newRow("names, any case, a colon, twice")
        << " SSH, vnc:  ssh ms-teams,web+app" << QStringList{"ssh", "vnc", "ms-teams", "web+app"}
        << QStringList{};
    // The web's, the local ones and the engine's own never leave the program, listed or not.
    QTest::newRow("schemes the program keeps")
        << "https http file javascript data blob about view-source" << QStringList{}
        << QStringList{"https", "http", "file",  "javascript",
                       "data",  "blob", "about", "view-source"};
    QTest::newRow("what is not a scheme name")
        << "ssh://host, 1ssh, s_h, ssh:x, -ssh" << QStringList{}
        << QStringList{"ssh://host", "1ssh", "s_h", "ssh:x", "-ssh"};
    QTest::newRow("none") << "" << QStringList{} << QStringList{};
}

void TestNetworkRules::schemes() {
    QFETCH(QString, value);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, rejected);
    QStringList gotRejected;
    const QStringList got = SchemeList::Parse(value, &gotRejected);
    QCOMPARE(got, listed);
    QCOMPARE(gotRejected, rejected);
    QCOMPARE(SchemeList::Problem(value).isEmpty(), rejected.isEmpty());
    // What goes unasked: mail, telephone and the listed schemes, nothing else.
    for (const QString& scheme : got)
        QVERIFY(SchemeList::GoesWithoutAsking(scheme, got));
    QVERIFY(SchemeList::GoesWithoutAsking(u"mailto"_s, got));
    QVERIFY(SchemeList::GoesWithoutAsking(u"tel"_s, got));
    QVERIFY(!SchemeList::GoesWithoutAsking(u"smb"_s, got));
}

void TestNetworkRules::userAgent_data() {
    QTest::addColumn<QString>("engineAgent");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("agent");
    const QString engine = u"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like "
                           "Gecko) QtWebEngine/6.4.2 Chrome/102.0.5005.177 Safari/537.36"_s;
    const QString plain = u"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like "
                          "Gecko) Chrome/102.0.5005.177 Safari/537.36"_s;
    QTest::newRow("the engine's, without its name") << engine << QString() << plain;
    QTest::newRow("one without the token stays") << plain << QString() << plain;
    QTest::newRow("the deployment's own") << engine << u" Portal/2.0 "_s << u"Portal/2.0"_s;
    QTest::newRow("the deployment's own of two lines is left out")
        << engine << u"Portal/2.0\nX-Injected: 1"_s << plain;
}

void TestNetworkRules::userAgent() {
    QFETCH(QString, engineAgent);
    QFETCH(QString, setting);
    QFETCH(QString, agent);
    QCOMPARE(UserAgent::For(engineAgent, setting), agent);
}

void TestNetworkRules::proxy_data() {
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("switches"); // the engine's, space-separated; "!" refused
    QTest::newRow("absent: the desktop's") << ""
                                           << "";
    QTest::newRow("http") << "http://proxy.corp:3128"
                          << "--proxy-server=http://proxy.corp:3128";
    QTest::newRow("https, usual port, trailing slash") << " HTTPS://Proxy.Corp/ "
                                                       << "--proxy-server=https://proxy.corp:443";
    QTest::newRow("socks5, usual port") << "socks5://10.0.0.1"
                                        << "--proxy-server=socks5://10.0.0.1:1080";
    QTest::newRow("IPv6") << "http://[fd00::1]:8080"
                          << "--proxy-server=http://[fd00::1]:8080";
    QTest::newRow("direct") << "Direct"
                            << "--no-proxy-server";
    QTest::newRow("none") << "none"
                          << "--no-proxy-server";
    QTest::newRow("no scheme") << "proxy.corp:3128"
                               << "!";
    QTest::newRow("another scheme") << "ftp://proxy.corp"
                                    << "!";
    QTest::newRow("password in the address") << "http://user:secret@proxy.corp:3128"
                                             << "!";
    QTest::newRow("password, no scheme") << "user:secret@proxy.corp:3128"
                                         << "!";
    QTest::newRow("a path") << "http://proxy.corp:3128/pac"
                            << "!";
    QTest::newRow("a port that is not one") << "http://proxy.corp:99999"
                                            << "!";
    QTest::newRow("a space in the name") << "http://proxy corp:3128"
                                         << "!";
}

void TestNetworkRules::proxy() {
    QFETCH(QString, value);
    QFETCH(QString, switches);
    QString error;
    const ProxySetting setting = ProxySetting::Parse(value, &error);
    if (switches == u"!") {
        QVERIFY(!error.isEmpty());
        QCOMPARE(setting.How(), ProxySetting::Kind::Desktop);
        // A refused value that may hold a password is not repeated.
        QVERIFY(!error.contains(u"secret"));
        return;
    }
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(setting.EngineSwitches().join(u' '), switches);
}

void TestNetworkRules::desktopProxy_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("environment"); // NAME=VALUE;...
    QTest::addColumn<QString>("named");
    const QString both = u"http_proxy=http://p1:3128;https_proxy=http://p2:3128"_s;
    QTest::newRow("by scheme, http") << "http://app.corp/" << both << "http://p1:3128";
    QTest::newRow("by scheme, https") << "https://app.corp/" << both << "http://p2:3128";
    QTest::newRow("upper case") << "http://app.corp/"
                                << "HTTP_PROXY=http://p3:80"
                                << "http://p3:80";
    QTest::newRow("all_proxy when the scheme has none")
        << "https://app.corp/"
        << "http_proxy=http://p1:1;all_proxy=socks5://s:1080"
        << "socks5://s:1080";
    QTest::newRow("a PAC file first") << "http://app.corp/"
                                      << "auto_proxy=http://wpad/proxy.pac;http_proxy=http://p1:1"
                                      << "http://wpad/proxy.pac";
    QTest::newRow("no_proxy domain") << "http://app.corp/"
                                     << "http_proxy=http://p1:1;no_proxy=localhost, .CORP"
                                     << "";
    QTest::newRow("no_proxy host with port") << "http://app.corp/"
                                             << "http_proxy=http://p1:1;no_proxy=app.corp:80"
                                             << "";
    QTest::newRow("no_proxy, another host") << "http://app.corp.example/"
                                            << "http_proxy=http://p1:1;no_proxy=corp"
                                            << "http://p1:1";
    QTest::newRow("no_proxy *") << "http://app.corp/"
                                << "http_proxy=http://p1:1;no_proxy=*"
                                << "";
    QTest::newRow("none") << "http://app.corp/"
                          << ""
                          << "";
}

void TestNetworkRules::desktopProxy() {
    QFETCH(QString, address);
    QFETCH(QString, environment);
    QFETCH(QString, named);
    const QProcessEnvironment env = EnvironmentOf(environment);
    QCOMPARE(ProxySetting::FromEnvironment(QUrl(address), env), named);
}

void TestNetworkRules::desktopSocks_data() {
    QTest::addColumn<QString>("environment"); // NAME=VALUE;...
    QTest::addColumn<QString>("switches");    // space-separated
    QTest::newRow("SOCKS5 in all_proxy") << "all_proxy=socks5://gw:1080"
                                         << "--proxy-server=socks=socks5://gw:1080";
    QTest::newRow("with HTTP proxies and exceptions")
        << "ALL_PROXY=socks://gw:1080;http_proxy=http://p:3128;no_proxy=localhost, .corp"
        << "--proxy-server=http=http://p:3128;socks=socks5://gw:1080 "
           "--proxy-bypass-list=localhost,.corp";
    QTest::newRow("SOCKS4") << "all_proxy=socks4://gw:1080"
                            << "--proxy-server=socks=socks4://gw:1080";
    QTest::newRow("an HTTP proxy in all_proxy: the engine's own reading")
        << "all_proxy=http://p:3128"
        << "";
    QTest::newRow("a PAC address wins") << "all_proxy=socks5://gw:1080;auto_proxy=http://w/p.pac"
                                        << "";
    QTest::newRow("none") << ""
                          << "";
}

void TestNetworkRules::desktopSocks() {
    QFETCH(QString, environment);
    QFETCH(QString, switches);
    const QProcessEnvironment env = EnvironmentOf(environment);
    QCOMPARE(ProxySetting::DesktopSwitches(env).join(u' '), switches);
}

void TestNetworkRules::trustedCertificates_data() {
    QTest::addColumn<QStringList>("trusted");
    QTest::addColumn<QStringList>("chain");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QDateTime>("at"); // invalid: now
    QTest::addColumn<TrustedCertificates::Verdict>("verdict");
    using V = TrustedCertificates::Verdict;
    const QDateTime now;
    QTest::newRow("a server's own certificate")
        << QStringList{"self"} << QStringList{"self"} << "self.corp.test" << now << V::Trusted;
    QTest::newRow("signed by a trusted authority")
        << QStringList{"ca"} << QStringList{"leaf"} << "intranet.corp.test" << now << V::Trusted;
    QTest::newRow("with the authority sent along")
        << QStringList{"otherca", "ca"} << QStringList{"leaf", "ca"} << "INTRANET.corp.test" << now
        << V::Trusted;
    QTest::newRow("by address") << QStringList{"ca"} << QStringList{"leaf"} << "127.0.0.1" << now
                                << V::Trusted;
    QTest::newRow("another host") << QStringList{"ca"} << QStringList{"leaf"} << "other.corp.test"
                                  << now << V::WrongHost;
    QTest::newRow("a name only ending alike")
        << QStringList{"ca"} << QStringList{"leaf"} << "xintranet.corp.test" << now << V::WrongHost;
    QTest::newRow("expired") << QStringList{"ca"} << QStringList{"leaf"} << "intranet.corp.test"
                             << QDateTime(QDate(2100, 1, 1), QTime(0, 0), QTimeZone::utc())
                             << V::NotValidNow;
    QTest::newRow("not valid yet")
        << QStringList{"self"} << QStringList{"self"} << "self.corp.test"
        << QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()) << V::NotValidNow;
    QTest::newRow("another authority") << QStringList{"ca"} << QStringList{"otherleaf"}
                                       << "intranet.corp.test" << now << V::NotTrusted;
    QTest::newRow("the other authority sent along, not trusted")
        << QStringList{"ca"} << QStringList{"otherleaf", "otherca"} << "intranet.corp.test" << now
        << V::NotTrusted;
    QTest::newRow("another server's own certificate")
        << QStringList{"self"} << QStringList{"leaf"} << "intranet.corp.test" << now
        << V::NotTrusted;
    QTest::newRow("nothing trusted")
        << QStringList{} << QStringList{"self"} << "self.corp.test" << now << V::NotTrusted;
    QTest::newRow("an authority's certificate as a server's")
        << QStringList{"ca"} << QStringList{"ca"} << "intranet.corp.test" << now << V::Unsound;
    QTest::newRow("no chain") << QStringList{"ca"} << QStringList{} << "intranet.corp.test" << now
                              << V::Unsound;
}

void TestNetworkRules::trustedCertificates() {
    QFETCH(QStringList, trusted);
    QFETCH(QStringList, chain);
    QFETCH(QString, host);
    QFETCH(QDateTime, at);
    QFETCH(TrustedCertificates::Verdict, verdict);
    QList<QSslCertificate> anchors, presented;
    for (const QString& name : trusted)
        anchors << Certificate(name);
    for (const QString& name : chain)
        presented << Certificate(name);
    const TrustedCertificates certificates(anchors);
    QCOMPARE(
        certificates.Check(presented, host, at.isValid() ? at : QDateTime::currentDateTimeUtc()),
        verdict);
}

void TestNetworkRules::trustedFolder() {
    QTemporaryDir deployment;
    const QString folder = TrustedCertificates::FolderIn(deployment.path());
    QVERIFY(TrustedCertificates::Load(folder).Certificates().isEmpty()); // no folder yet
    QVERIFY(QDir().mkpath(folder));
    // A bundle of two, one of them again in a file of its own, and a file that holds none.
    QFile bundle(folder + u"/bundle.pem"_s);
    QVERIFY(bundle.open(QIODevice::WriteOnly));
    bundle.write(Certificate(u"ca"_s).toPem() + Certificate(u"self"_s).toPem());
    bundle.close();
    QVERIFY(QFile::copy(certificates_.filePath(u"self.pem"_s), folder + u"/self.crt"_s));
    QFile broken(folder + u"/broken.pem"_s);
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("-----BEGIN CERTIFICATE-----\nnot one\n-----END CERTIFICATE-----\n");
    broken.close();
    QStringList problems;
    const TrustedCertificates loaded = TrustedCertificates::Load(folder, &problems);
    QCOMPARE(loaded.Certificates().size(), 2);
    QCOMPARE(problems, QStringList{folder + u"/broken.pem"_s});
    QCOMPARE(loaded.Check({Certificate(u"leaf"_s)}, u"intranet.corp.test"_s),
             TrustedCertificates::Verdict::Trusted);
    const QString fingerprint = TrustedCertificates::Fingerprint(Certificate(u"ca"_s));
    QCOMPARE(fingerprint.size(), 32 * 3 - 1);
    QCOMPARE(TrustedCertificates::FileName(Certificate(u"ca"_s)),
             fingerprint.toLower().remove(u':') + u".pem"_s);
}

void TestNetworkRules::trustedFolderOthersMayChange_data() {
    QTest::addColumn<QFile::Permissions>("folderMode");
    QTest::addColumn<QFile::Permissions>("fileMode");
    QTest::addColumn<int>("loaded"); // of the two files' certificates
    const auto own = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const auto read = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    QTest::newRow("the user's own") << (own | QFile::ReadGroup | QFile::ExeGroup) << read << 2;
    QTest::newRow("a folder its group may write")
        << (own | QFile::WriteGroup | QFile::ExeGroup) << read << 0;
    QTest::newRow("a folder every user may write")
        << (own | QFile::WriteOther | QFile::ExeOther) << read << 0;
    QTest::newRow("a file every user may write") << own << (read | QFile::WriteOther) << 1;
}

// Another user's certificate would hold for every host the deployment visits: a folder or a
// file that another user could change is not read, and is said.
void TestNetworkRules::trustedFolderOthersMayChange() {
    QFETCH(QFile::Permissions, folderMode);
    QFETCH(QFile::Permissions, fileMode);
    QFETCH(int, loaded);
    QTemporaryDir deployment;
    const QString folder = TrustedCertificates::FolderIn(deployment.path());
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QFile::copy(certificates_.filePath(u"self.pem"_s), folder + u"/self.pem"_s));
    QFile ca(folder + u"/ca.pem"_s);
    QVERIFY(ca.open(QIODevice::WriteOnly));
    ca.write(Certificate(u"ca"_s).toPem());
    ca.close();
    QVERIFY(QFile::setPermissions(folder + u"/self.pem"_s, fileMode));
    QVERIFY(QFile::setPermissions(folder, folderMode));
    QStringList refused;
    const TrustedCertificates trusted = TrustedCertificates::Load(folder, nullptr, &refused);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(trusted.Certificates().size(), loaded);
    QCOMPARE(refused.size(), loaded == 2 ? 0 : 1);
    if (loaded == 1)
        QVERIFY2(refused.value(0).startsWith(folder + u"/self.pem: "_s),
                 qPrintable(refused.value(0)));
    if (loaded == 0)
        QVERIFY2(refused.value(0).startsWith(folder + u": "_s), qPrintable(refused.value(0)));
}

void TestNetworkRules::clientIdentity_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<ClientIdentity::Outcome>("outcome");
    QTest::addColumn<QString>("name"); // of the certificate read
    using O = ClientIdentity::Outcome;
    QTest::newRow("PKCS#12") << "alice.p12" << QByteArray() << O::Read << "alice";
    QTest::newRow("PEM, certificate and key")
        << "carol-bundle.pem" << QByteArray() << O::Read << "carol";
    QTest::newRow("protected key, right password")
        << "carol-locked.pem" << QByteArray("secret") << O::Read << "carol";
    QTest::newRow("protected key, no password")
        << "carol-locked.pem" << QByteArray() << O::NeedsPassword << "";
    QTest::newRow("protected key, wrong password")
        << "carol-locked.pem" << QByteArray("wrong") << O::NeedsPassword << "";
    QTest::newRow("PKCS#12, wrong password")
        << "alice.p12" << QByteArray("wrong") << O::NeedsPassword << "";
    QTest::newRow("certificate without its key")
        << "alice.pem" << QByteArray() << O::Unreadable << "";
    QTest::newRow("key without a certificate")
        << "alice.key" << QByteArray() << O::Unreadable << "";
    QTest::newRow("missing") << "nobody.pem" << QByteArray() << O::Unreadable << "";
}

void TestNetworkRules::clientIdentity() {
    QFETCH(QString, file);
    QFETCH(QByteArray, password);
    QFETCH(ClientIdentity::Outcome, outcome);
    QFETCH(QString, name);
    ClientIdentity identity;
    QCOMPARE(ClientIdentity::Read(certificates_.filePath(file), password, &identity), outcome);
    if (outcome == ClientIdentity::Outcome::Read) {
        QCOMPARE(identity.certificate.subjectInfo(QSslCertificate::CommonName).value(0), name);
        // The certificate's own key.
        QCOMPARE(identity.key.algorithm(), identity.certificate.publicKey().algorithm());
        QCOMPARE(identity.key.length(), identity.certificate.publicKey().length());
    }
}

void TestNetworkRules::certificateRule_data() {
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QStringList>("offered");         // the certificates, by name
    QTest::addColumn<QString>("picked");              // the one the rules pick; empty: none
    const QStringList both = {u"alice"_s, u"dave"_s}; // of "Staff CA" and of "Partner CA"
    QTest::newRow("by issuer") << "issuer:CN=Staff CA" << both << "alice";
    QTest::newRow("in any case, spaces around") << "  ISSUER : cn = staff ca  " << both << "alice";
    QTest::newRow("by subject") << "subject:CN=dave" << both << "dave";
    QTest::newRow("issuer is not subject") << "subject:CN=Staff CA" << both << "";
    QTest::newRow("the whole value, not its start") << "issuer:CN=Staff" << both << "";
    QTest::newRow("an attribute the name does not hold") << "issuer:OU=Field" << both << "";
    QTest::newRow("a comma kept by a backslash") << "issuer:O=Partner\\, Ltd." << both << "dave";
    QTest::newRow("every attribute of a rule")
        << "subject:O=Partner\\, Ltd., OU=Field" << both << "dave";
    QTest::newRow("one attribute of a rule misses")
        << "subject:O=Partner\\, Ltd., OU=Sales" << both << "";
    QTest::newRow("any rule") << "issuer:CN=Nobody CA; subject:CN=dave;" << both << "dave";
    QTest::newRow("several match: none picked")
        << "issuer:CN=Staff CA; issuer:CN=Partner CA" << both << "";
    QTest::newRow("two of one issuer: none picked")
        << "issuer:CN=Staff CA" << QStringList{u"alice"_s, u"carol"_s} << "";
    QTest::newRow("one certificate offered twice is one")
        << "issuer:CN=Staff CA" << QStringList{u"alice"_s, u"alice"_s, u"dave"_s} << "alice";
    QTest::newRow("no rule") << "" << both << "";
}

void TestNetworkRules::certificateRule() {
    QFETCH(QString, rules);
    QFETCH(QStringList, offered);
    QFETCH(QString, picked);
    QString problem;
    const auto parsed = CertificateRule::Parse(rules, &problem);
    QVERIFY2(parsed, qPrintable(problem));
    QList<QSslCertificate> certificates;
    for (const QString& name : offered) {
        certificates << Certificate(name);
        QVERIFY(!certificates.last().isNull());
    }
    const qsizetype index = CertificateRule::Pick(*parsed, certificates);
    QCOMPARE(index < 0 ? QString() : offered.value(index), picked);
}

void TestNetworkRules::certificateRuleRefused_data() {
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("problem"); // what the message says
    QTest::newRow("no issuer: or subject:")
        << "CN=Corp CA"
        << "\"CN=Corp CA\" starts with neither issuer: nor subject:";
    QTest::newRow("one rule of two") << "issuer:CN=Corp CA; owner:CN=alice"
                                     << "\"owner:CN=alice\" starts with neither";
    QTest::newRow("no attribute") << "subject:"
                                  << "\"\" in \"subject:\" is no ATTRIBUTE=VALUE";
    QTest::newRow("no value") << "issuer:CN="
                              << "\"CN=\" in \"issuer:CN=\" is no";
    QTest::newRow("no attribute's name") << "issuer:=Corp CA"
                                         << "\"=Corp CA\" in";
    QTest::newRow("a comma of the value without a backslash")
        << "issuer:O=Partner, Ltd."
        << "\"Ltd.\" in \"issuer:O=Partner, Ltd.\" is no";
}

// A value with any part that is no rule is refused whole: the rules left would pick a
// certificate the organisation did not mean.
void TestNetworkRules::certificateRuleRefused() {
    QFETCH(QString, rules);
    QFETCH(QString, problem);
    QString said;
    QVERIFY(!CertificateRule::Parse(rules, &said));
    QVERIFY2(said.contains(problem), qPrintable(said));
}

QTEST_GUILESS_MAIN(TestNetworkRules)
#include "tst_networkrules.moc"
