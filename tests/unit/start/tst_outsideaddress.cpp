// The program's one way in from outside: the form of "--open ADDRESS" on the command line,
// judged before the deployment is known, and whether the address is of the deployment's own
// sites, judged with its settings.
#include "platform/literals/StringLiterals.h"
#include "platform/network/OutsideAddress.h"
#include "platform/start/OpenRequest.h"

#include <QTest>
#include <QUrl>
#include <vector>

class TestOutsideAddress : public QObject {
    Q_OBJECT
  private slots:
    void commandLine_data();
    void commandLine();
    void ownSites_data();
    void ownSites();
};

void TestOutsideAddress::commandLine_data() {
    QTest::addColumn<QStringList>("arguments"); // after the program's path
    QTest::addColumn<QString>("address");       // taken; empty: none
    QTest::addColumn<QString>("refusal");       // part of the line; empty: none
    QTest::addColumn<QStringList>("rest");      // what goes on to the engine and Qt
    const QStringList engine{u"--webEngineArgs"_s, u"--disable-gpu"_s};
    QTest::newRow("none") << engine << QString() << QString() << engine;
    QTest::newRow("an address, the engine's switches kept")
        << QStringList{u"--webEngineArgs"_s, u"--disable-gpu"_s, u"--open"_s,
                       u"https://mail.example.org/c?to=a%20b"_s}
        << "https://mail.example.org/c?to=a%20b" << QString() << engine;
    QTest::newRow("first") << QStringList{u"--open"_s, u"http://intranet/x"_s}
                           << "http://intranet/x" << QString() << QStringList();
    QTest::newRow("no address after it")
        << QStringList{u"--open"_s} << QString() << "it takes an address" << QStringList();
    QTest::newRow("twice") << QStringList{u"--open"_s, u"https://a.example/"_s, u"--open"_s,
                                          u"https://b.example/"_s}
                           << QString() << "once" << QStringList();
    QTest::newRow("a file") << QStringList{u"--open"_s, u"file:///etc/passwd"_s} << QString()
                            << "not a web address" << QStringList();
    QTest::newRow("a script") << QStringList{u"--open"_s, u"javascript:alert(1)"_s} << QString()
                              << "not a web address" << QStringList();
    QTest::newRow("a switch in its place")
        << QStringList{u"--open"_s, u"--remote-debugging-port=9222"_s} << QString()
        << "not a web address" << QStringList();
    QTest::newRow("a line break in it")
        << QStringList{u"--open"_s, u"https://a.example/\n\x1b]0;x"_s} << QString()
        << "https://a.example/%0A%1B]0;x is refused" << QStringList();
    QTest::newRow("no host") << QStringList{u"--open"_s, u"https:///x"_s} << QString()
                             << "not a web address" << QStringList();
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
    std::vector<QByteArray> bytes{"corvella"};
    for (const QString& a : arguments)
        bytes.push_back(a.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    const OpenRequest request =
        OpenRequest::FromArguments(static_cast<int>(bytes.size()), argv.data());
    QCOMPARE(request.address.toString(QUrl::FullyEncoded), address);
    if (refusal.isEmpty()) {
        QCOMPARE(request.refusal, QString());
        QStringList passed;
        for (char* a : request.rest)
            if (a)
                passed << QString::fromUtf8(a);
        QCOMPARE(passed, QStringList{u"corvella"_s} + rest);
        QCOMPARE(request.rest.back(), nullptr);
    } else {
        QVERIFY2(request.refusal.contains(refusal), qPrintable(request.refusal));
        for (const QChar c : request.refusal)
            QVERIFY(c.category() != QChar::Other_Control);
    }
}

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
    QTest::newRow("a host of its sites") << "https://sso.example.net/login" << mail << "example.net"
                                         << "";
    QTest::newRow("another site") << "https://example.com/" << mail << ""
                                  << "not of this deployment's sites (example.org)";
    QTest::newRow("a site under the same suffix") << "https://b.github.io/"
                                                  << "https://a.github.io/"
                                                  << ""
                                                  << "not of this deployment";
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
    const QString why = OutsideAddress::Refusal(
        QUrl(address), QUrl(first), sites.isEmpty() ? QStringList() : QStringList{sites});
    if (refusal.isEmpty())
        QCOMPARE(why, QString());
    else
        QVERIFY2(why.contains(refusal) && why.contains(QUrl(address).toString()), qPrintable(why));
}

QTEST_GUILESS_MAIN(TestOutsideAddress)
#include "tst_outsideaddress.moc"
