// The program's one way in from outside: the form of "--open ADDRESS" on the command line,
// judged before the deployment is known, whether the address is of the deployment's own
// sites, judged with its settings, and the page a link of a scheme its site handles opens.
#include "platform/literals/StringLiterals.h"
#include "platform/network/OutsideAddress.h"
#include "platform/start/LinkHandler.h"
#include "platform/start/OpenRequest.h"

#include <QTest>
#include <QUrl>
#include <vector>

// Checks what becomes of an address that reaches the program from outside. It follows the address
// through OpenRequest, which takes it from the command line, OutsideAddress::Refusal, which
// compares it with the deployment's sites, and OutsideAddress::Resolve, which turns a link into
// the page to open under the rules of LinkHandler. Each test is a table: QTest calls the _data
// slot first, then the slot of the same name once per row, where QFETCH reads the columns by name.
// Where a table has a refusal column, an empty cell means the input is accepted, and any other
// text must occur in the message. The rows share no state, so they can be added or reordered
// freely.
class TestOutsideAddress : public QObject {
    Q_OBJECT
  private slots:
    void commandLine_data();
    void commandLine();
    void notUtf8_data();
    void notUtf8();
    void ownSites_data();
    void ownSites();
    void handlerForm_data();
    void handlerForm();
    void links_data();
    void links();
};

// Rows give the arguments as a shell would pass them, one string each. On a refused row
// commandLine does not look at the rest column, so the empty list there states no expectation.
void TestOutsideAddress::commandLine_data() {
    QTest::addColumn<QStringList>("arguments"); // after the program's path
    QTest::addColumn<QString>("address");       // taken; empty: none
    QTest::addColumn<QString>("refusal");       // part of the line; empty: none
    QTest::addColumn<QStringList>("rest");      // what goes on to the engine and Qt
    // Serves both as input and as expected remainder: these switches have to come through in the
    // same order, with the option and its address cut out from among them.
    const QStringList engine{u"--webEngineArgs"_s, u"--disable-gpu"_s};
    QTest::newRow("none") << engine << QString() << QString() << engine;
    QTest::newRow("an address, the engine's switches kept")
        << QStringList{u"--webEngineArgs"_s, u"--disable-gpu"_s, u"--open"_s,
                       u"https://mail.example.org/c?to=a%20b"_s}
        << "https://mail.example.org/c?to=a%20b" << QString() << engine;
    // Plain http and a host name without a dot both pass here. Whether http is acceptable depends
    // on the deployment's own address, which is judged later (see ownSites).
    QTest::newRow("first") << QStringList{u"--open"_s, u"http://intranet/x"_s}
                           << "http://intranet/x" << QString() << QStringList();
    QTest::newRow("no address after it")
        << QStringList{u"--open"_s} << QString() << "it takes an address" << QStringList();
    // Both addresses are good by themselves, so the refusal comes from the repetition: neither the
    // first nor the last one wins.
    QTest::newRow("twice") << QStringList{u"--open"_s, u"https://a.example/"_s, u"--open"_s,
                                          u"https://b.example/"_s}
                           << QString() << "once" << QStringList();
    QTest::newRow("a file") << QStringList{u"--open"_s, u"file:///etc/passwd"_s} << QString()
                            << "not a web address" << QStringList();
    QTest::newRow("a script") << QStringList{u"--open"_s, u"javascript:alert(1)"_s} << QString()
                              << "not a web address" << QStringList();
    // The argument after --open is judged as the address even when it looks like a switch.
    QTest::newRow("a switch in its place")
        << QStringList{u"--open"_s, u"--remote-debugging-port=9222"_s} << QString()
        << "not a web address" << QStringList();
    // The message quotes the address with its control characters percent-encoded: the line break
    // shows as %0A and the escape character as %1B, while the printable ]0;x stays as it is. The
    // loop over request.refusal in commandLine relies on this.
    QTest::newRow("a line break in it")
        << QStringList{u"--open"_s, u"https://a.example/\n\x1b]0;x"_s} << QString()
        << "https://a.example/%0A%1B]0;x is refused" << QStringList();
    // The scheme is right but the part between the slashes is empty; a web address needs a host.
    QTest::newRow("no host") << QStringList{u"--open"_s, u"https:///x"_s} << QString()
                             << "not a web address" << QStringList();
    // A mail link has no host either, yet it is taken: the rule about the host applies to web
    // addresses.
    QTest::newRow("a mail link") << QStringList{u"--open"_s, u"mailto:a@example.org"_s}
                                 << "mailto:a@example.org" << QString() << QStringList();
    QTest::newRow("the launcher's, with a link of a site's scheme")
        << QStringList{u"--open-link"_s, u"web+ticket:42"_s} << "web+ticket:42" << QString()
        << QStringList();
    // Unlike --open, which is refused without an address, --open-link may come last with nothing
    // after it. It gives no address and no refusal, and is still removed from what goes on to the
    // engine.
    QTest::newRow("the launcher's, started with no link")
        << QStringList{u"--webEngineArgs"_s, u"--open-link"_s} << QString() << QString()
        << QStringList{u"--webEngineArgs"_s};
    // The two options count together: one of each is already one too many.
    QTest::newRow("the launcher's and another")
        << QStringList{u"--open-link"_s, u"mailto:a@b.org"_s, u"--open"_s, u"https://a.example/"_s}
        << QString() << "once" << QStringList();
    QTest::newRow("a scheme no site handles here")
        << QStringList{u"--open"_s, u"tel:+4930123"_s} << QString() << "not a web address"
        << QStringList();
    // With neither a path nor a query there is nobody to write to. The next row shows that a query
    // alone is enough.
    QTest::newRow("a mail link with nothing in it")
        << QStringList{u"--open-link"_s, u"mailto:"_s} << QString() << "not a web address"
        << QStringList();
    QTest::newRow("a mail link with its address in the query")
        << QStringList{u"--open-link"_s, u"mailto:?to=a@example.org&subject=Hi"_s}
        << "mailto:?to=a@example.org&subject=Hi" << QString() << QStringList();
    // The address has 18 + 9000 = 9018 characters, which is over the limit whatever its form.
    QTest::newRow("too long") << QStringList{u"--open"_s,
                                             u"https://a.example/"_s + QString(9000, u'a')}
                              << QString() << "longer than" << QStringList();
}

// One option, judged before anything else; everything else passes as it came.
void TestOutsideAddress::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, address);
    QFETCH(QString, refusal);
    QFETCH(QStringList, rest);
    // The strings live here and argv below only points into them, so this vector is filled
    // completely before the first pointer is taken and stays alive to the end of the slot.
    std::vector<QByteArray> bytes{"corvella"};
    for (const QString& a : arguments)
        bytes.push_back(a.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    // As in main, the array ends with a null pointer that the count does not include: bytes.size()
    // is passed, not argv.size().
    argv.push_back(nullptr);
    const OpenRequest request =
        OpenRequest::FromArguments(static_cast<int>(bytes.size()), argv.data());
    // Compared fully encoded, so that %20 in a row stays %20 and is not shown as a space. A
    // request without an address holds an empty QUrl, which gives the empty string of the row.
    QCOMPARE(request.address.toString(QUrl::FullyEncoded), address);
    if (refusal.isEmpty()) {
        QCOMPARE(request.refusal, QString());
        // The null pointer at the end is skipped here and checked by itself below. The program's
        // name has to stay first, because what remains is used as an argument vector again.
        QStringList passed;
        for (char* a : request.rest)
            if (a)
                passed << QString::fromUtf8(a);
        QCOMPARE(passed, QStringList{u"corvella"_s} + rest);
        QCOMPARE(request.rest.back(), nullptr);
    } else {
        QVERIFY2(request.refusal.contains(refusal), qPrintable(request.refusal));
        // Holds for each refused row, whatever the argument contained: a message printed to a
        // terminal must not carry control characters into it.
        for (const QChar c : request.refusal)
            QVERIFY(c.category() != QChar::Other_Control);
    }
}

// Two ways of being invalid: 0xFF occurs nowhere in UTF-8, and 0xC3 opens a sequence of two bytes,
// which "(" cannot complete.
void TestOutsideAddress::notUtf8_data() {
    QTest::addColumn<QByteArray>("argument"); // after --open-link
    QTest::newRow("a mail link") << QByteArray("mailto:boss\xff@example.org");
    QTest::newRow("a web address") << QByteArray("https://mail.example.org/\xc3(");
}

// Bytes that are no UTF-8 are refused, never read as other characters of another address.
void TestOutsideAddress::notUtf8() {
    QFETCH(QByteArray, argument);
    // FromArguments takes char* and not const char*, so the words are kept in arrays of their own
    // instead of being passed as literals. The count of 3 leaves out the closing null.
    QByteArray program("corvella"), option("--open-link");
    char* argv[] = {program.data(), option.data(), argument.data(), nullptr};
    const OpenRequest request = OpenRequest::FromArguments(3, argv);
    // The address must be entirely empty, not one with the bad byte dropped or replaced.
    QCOMPARE(request.address, QUrl());
    QVERIFY2(request.refusal.contains(u"is not UTF-8"_s), qPrintable(request.refusal));
}

// The deployment's own address is in "first"; "sites" holds one further entry of its settings or
// nothing. The rows vary one of host, scheme, port and entry at a time.
void TestOutsideAddress::ownSites_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("first"); // the deployment's u
    QTest::addColumn<QString>("sites");
    QTest::addColumn<QString>("refusal"); // part of the line; empty: opened
    const QString mail = u"https://mail.example.org/"_s;
    QTest::newRow("its own host") << "https://mail.example.org/c?x" << mail << ""
                                  << "";
    QTest::newRow("another host of its site") << "https://www.example.org/" << mail << ""
                                              << "";
    // The entry example.net covers the hosts below it too, here sso.example.net.
    QTest::newRow("a host of its sites") << "https://sso.example.net/login" << mail << "example.net"
                                         << "";
    QTest::newRow("another site") << "https://example.com/" << mail << ""
                                  << "not of this deployment's sites (example.org)";
    // github.io is a public suffix, under which each name is a site of its own. Comparing the last
    // two labels would wrongly make a.github.io and b.github.io one site.
    QTest::newRow("a site under the same suffix") << "https://b.github.io/"
                                                  << "https://a.github.io/"
                                                  << ""
                                                  << "not of this deployment";
    // The host is the deployment's own, so the scheme alone decides: a deployment reached over
    // https takes no http address. The next row shows that one reached over http does.
    QTest::newRow("http for an https deployment") << "http://mail.example.org/" << mail << ""
                                                  << "only https addresses";
    QTest::newRow("http for an http deployment") << "http://intranet/x"
                                                 << "http://intranet/"
                                                 << ""
                                                 << "";
    QTest::newRow("another port of its address") << "http://127.0.0.1:8080/"
                                                 << "http://127.0.0.1:9090/"
                                                 << ""
                                                 << "";
    QTest::newRow("another address") << "http://127.0.0.2/"
                                     << "http://127.0.0.1/"
                                     << ""
                                     << "not of this deployment's sites";
    // about:blank has no host to compare with, so even an ordinary https address is refused.
    QTest::newRow("a deployment without a web address") << "https://mail.example.org/"
                                                        << "about:blank"
                                                        << ""
                                                        << "opens none from outside";
}

void TestOutsideAddress::ownSites() {
    QFETCH(QString, address);
    QFETCH(QString, first);
    QFETCH(QString, sites);
    QFETCH(QString, refusal);
    // An empty cell becomes an empty list. A list holding one empty string would be an entry
    // without a name, which is a different input.
    const QString why = OutsideAddress::Refusal(
        QUrl(address), QUrl(first), sites.isEmpty() ? QStringList() : QStringList{sites});
    // A refusal has to quote the address as well as the reason, so that the user can tell which
    // link was meant.
    if (refusal.isEmpty())
        QCOMPARE(why, QString());
    else
        QVERIFY2(why.contains(refusal) && why.contains(QUrl(address).toString()), qPrintable(why));
}

// The two verdicts are independent. On a row with a refusal exactly one of them is false, so a
// failure points to either the scheme rule or the template rule.
void TestOutsideAddress::handlerForm_data() {
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("schemeAllowed");
    QTest::addColumn<bool>("patternAllowed");
    const QString page = u"https://mail.example.org/?to=%s"_s;
    QTest::newRow("mail") << "mailto" << page << true << true;
    QTest::newRow("a site's own scheme, %s in the path")
        << "web+ticket"
        << "https://desk.example.org/t/%s/open" << true << true;
    // This row and the next two fix the form of a site's own scheme: web+ followed by at least one
    // letter, with lower-case letters and nothing else. "web+", "web+t1" and "web+Ticket" each
    // break one part of it.
    QTest::newRow("web+ alone") << "web+" << page << false << true;
    QTest::newRow("web+ with a digit") << "web+t1" << page << false << true;
    QTest::newRow("web+ in capitals") << "web+Ticket" << page << false << true;
    QTest::newRow("a scheme the engine allows, this program not")
        << "irc"
        << "http://intranet/irc?%s" << false << true;
    // Without %s the template has no place for the link, so the page would open without knowing
    // what was clicked.
    QTest::newRow("no %s") << "mailto"
                           << "https://mail.example.org/" << true << false;
    QTest::newRow("not a web address") << "mailto"
                                       << "javascript:%s" << true << false;
    QTest::newRow("another scheme's address") << "mailto"
                                              << "ftp://mail.example.org/%s" << true << false;
    // The template is otherwise a good https address with %s in it; the user name before the @ is
    // what rules it out.
    QTest::newRow("a user in it") << "mailto"
                                  << "https://me@mail.example.org/?%s" << true << false;
    QTest::newRow("no host") << "mailto"
                             << "https:///?%s" << true << false;
}

// Which schemes and templates a site may ask for.
void TestOutsideAddress::handlerForm() {
    QFETCH(QString, scheme);
    QFETCH(QString, pattern);
    QFETCH(bool, schemeAllowed);
    QFETCH(bool, patternAllowed);
    QCOMPARE(LinkHandler::SchemeAllowed(scheme), schemeAllowed);
    QCOMPARE(LinkHandler::PatternAllowed(pattern), patternAllowed);
}

void TestOutsideAddress::links_data() {
    QTest::addColumn<QString>("link");    // what reaches the deployment from outside
    QTest::addColumn<QString>("pattern"); // the template its site's handler for mailto: keeps
    QTest::addColumn<QString>("opened");  // the address it opens, encoded; empty: none
    QTest::addColumn<QString>("refusal"); // part of the line; empty: opened
    const QString compose = u"https://mail.example.org/?compose=%s"_s;
    // The link goes in as one value, scheme included, so ":" becomes %3A and "@" becomes %40.
    QTest::newRow("a mail address: the whole link, escaped")
        << "mailto:someone@example.org" << compose
        << "https://mail.example.org/?compose=mailto%3Asomeone%40example.org"
        << "";
    // The percent sign itself is escaped, so %20 becomes %2520 and 1+1%3D2 becomes 1%2B1%253D2.
    // When the site decodes its parameter once it gets back the link exactly as it came. If & or =
    // went in unescaped, the link would break into several parameters.
    QTest::newRow("its subject and body: their escapes escaped again")
        << "mailto:a@example.org?subject=Hi%20there&body=1+1%3D2" << compose
        << "https://mail.example.org/?compose=mailto%3Aa%40example.org%3Fsubject%3DHi%2520there"
           "%26body%3D1%2B1%253D2"
        << "";
    QTest::newRow("a name in another script")
        << u"mailto:%C3%A9mile@example.org"_s << compose
        << "https://mail.example.org/?compose=mailto%3A%25C3%25A9mile%40example.org"
        << "";
    // Letters, digits and . - _ ~ ! * ' ( ) go in unchanged, the same set that encodeURIComponent
    // leaves alone. Only the colon and the @ change here.
    QTest::newRow("what escapes nothing") << "mailto:a.b-c_d~e!f*g'h(i)j@example.org" << compose
                                          << "https://mail.example.org/"
                                             "?compose=mailto%3Aa.b-c_d~e!f*g'h(i)j%40example.org"
                                          << "";
    QTest::newRow("where the template has it in its path")
        << "mailto:a@example.org"
        << "https://mail.example.org/to/%s/new"
        << "https://mail.example.org/to/mailto%3Aa%40example.org/new"
        << "";
    QTest::newRow("a scheme it does not handle") << "web+ticket:42" << compose << ""
                                                 << "this deployment handles no web+ticket: links";
    // The template's own host is checked when the link is opened, so an entry edited into the
    // stored handlers does not lead off the deployment's sites.
    QTest::newRow("a template of another site, kept by hand") << "mailto:a@example.org"
                                                              << "https://evil.example.com/?%s"
                                                              << ""
                                                              << "not of this deployment's sites";
    // A web address goes past the handlers: it opens as itself, under the same site rule as in
    // ownSites.
    QTest::newRow("a web address, judged as before")
        << "https://mail.example.org/inbox" << compose << "https://mail.example.org/inbox"
        << "";
}

// What a link from outside opens: the template of its scheme's handler, the link escaped into
// it, and only on the deployment's own sites.
void TestOutsideAddress::links() {
    QFETCH(QString, link);
    QFETCH(QString, pattern);
    QFETCH(QString, opened);
    QFETCH(QString, refusal);
    const QList<LinkHandler> handlers{{u"mailto"_s, pattern}};
    // Built from the encoded form, so the link's own escapes are still there when Resolve puts it
    // into the template. With them decoded, the expected %2520 would come out as %20.
    const OutsideAddress::Opened result =
        OutsideAddress::Resolve(QUrl::fromEncoded(link.toUtf8(), QUrl::StrictMode),
                                QUrl(u"https://mail.example.org/"_s), {}, handlers);
    // A refused link leaves the address empty, and an empty QUrl encodes to an empty string, so
    // one comparison serves both kinds of row.
    QCOMPARE(QString::fromUtf8(result.address.toEncoded()), opened);
    if (refusal.isEmpty())
        QCOMPARE(result.refusal, QString());
    else
        QVERIFY2(result.refusal.contains(refusal) && result.refusal.startsWith(link),
                 qPrintable(result.refusal));
}

// The classes under test need no window, so this main makes a QCoreApplication and runs without a
// display.
QTEST_GUILESS_MAIN(TestOutsideAddress)
#include "tst_outsideaddress.moc"
