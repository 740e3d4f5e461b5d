// What install --from-site reads of a site, in the test's own process: the icons a page
// names, in the order they are tried, and the addresses that may be fetched.
#include "platform/literals/StringLiterals.h"
#include "tools/SiteFetcher.h"
#include "tools/SiteIdentity.h"

#include <QTest>
#include <QUrl>

// The slots come in pairs: Qt Test runs a _data slot first, then calls its partner once for each
// row, where QFETCH reads the columns by the names given to addColumn. A renamed column has to
// change in both.
class TestFromSite : public QObject {
    Q_OBJECT
  private slots:
    void siteIcons_data();
    void siteIcons();
    void fetchesOverHttpsOnly_data();
    void fetchesOverHttpsOnly();
};

// Every row's order ends in /favicon.ico although no head names it: that address is expected as
// the last resort.
void TestFromSite::siteIcons_data() {
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QStringList>("order"); // the icons' paths, in the order they are tried
    // Of several sizes the largest counts, so a.png stands at 32 and b.png, at 64, goes first. The
    // relative b.png lands under /app/, and the entity in its query is decoded to a plain
    // ampersand.
    QTest::newRow("quotes, case, several sizes")
        << QByteArray("<LINK REL='Shortcut Icon' HREF='/a.png' sizes='16x16 32x32'>"
                      "<link rel=\"icon\" href=\"b.png?v=1&amp;x=2\" sizes=\"64x64\">")
        << QStringList{u"/app/b.png?v=1&x=2"_s, u"/a.png"_s, u"/favicon.ico"_s};
    // /logo has no file extension, so its type attribute alone marks it as scalable. The touch
    // icon gives no size either, but ranks as 180 and so goes ahead of /nosize.png, which the page
    // names first.
    QTest::newRow("scalable first, then a touch icon's 180, then no size")
        << QByteArray("<link rel=icon href=/nosize.png><link rel=apple-touch-icon href=/t.png>"
                      "<link rel=icon type=image/svg+xml href=/logo>")
        << QStringList{u"/logo"_s, u"/t.png"_s, u"/nosize.png"_s, u"/favicon.ico"_s};
    QTest::newRow("a size that is not square counts as none, each address once")
        << QByteArray("<link rel=icon sizes=192x96 href=/wide.png><link rel=icon sizes=48x48 "
                      "href=/wide.png><link rel=stylesheet href=/style.css>")
        << QStringList{u"/wide.png"_s, u"/favicon.ico"_s};
}

void TestFromSite::siteIcons() {
    QFETCH(QByteArray, head);
    QFETCH(QStringList, order);
    // The trailing slash matters: a relative href resolves inside /app/, where without it b.png
    // would become /b.png.
    const QUrl page(u"https://desk.example.com/app/"_s);
    QStringList tried;
    for (const SiteIdentity::Icon& icon :
         SiteIdentity::Ranked(SiteIdentity::FromPage(head, page).icons))
        tried << icon.address.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    QCOMPARE(tried, order);
}

void TestFromSite::fetchesOverHttpsOnly_data() {
    QTest::addColumn<QString>("page"); // the deployment's address
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("fetched");
    // Qt Test stores a plain string literal streamed into a row as a QString, which is the type
    // these columns ask for.
    QTest::newRow("https page, https icon") << "https://desk.example.com/"
                                            << "https://desk.example.com/a.png" << true;
    QTest::newRow("https page, http icon") << "https://desk.example.com/"
                                           << "http://desk.example.com/a.png" << false;
    QTest::newRow("https page, http manifest of another of its hosts")
        << "https://desk.example.com/"
        << "http://cdn.example.com/app.webmanifest" << false;
    // A page over http sets no such limit: this row and the next expect http and https alike to
    // pass.
    QTest::newRow("http page, http icon") << "http://desk.example.com/"
                                          << "http://desk.example.com/a.png" << true;
    QTest::newRow("http page, https icon") << "http://desk.example.com/"
                                           << "https://desk.example.com/a.png" << true;
    QTest::newRow("https page, another scheme") << "https://desk.example.com/"
                                                << "ftp://desk.example.com/a.png" << false;
}

// What a deployment reached over https is read over https alone, redirects included (Get
// asks OfTheSite at each hop).
void TestFromSite::fetchesOverHttpsOnly() {
    QFETCH(QString, page);
    QFETCH(QString, address);
    QFETCH(bool, fetched);
    const SiteFetcher fetcher(QUrl(page), ProxySetting::Parse(u"direct"_s), TrustedCertificates(),
                              {});
    QCOMPARE(fetcher.OfTheSite(QUrl(address)), fetched);
}

QTEST_GUILESS_MAIN(TestFromSite)
#include "tst_fromsite.moc"
