// The contract between the program and its own scripts in a page: the names the scripts use
// are the ones the program declares, and the messages bridge.js writes are what the engine's
// web channel of this Qt takes.
#include "platform/browser/page/PageBridge.h"
#include "platform/browser/page/PageScripts.h"
#include "platform/literals/StringLiterals.h"

#include <QFile>
#include <QJSEngine>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWebChannel>
#include <QWebChannelAbstractTransport>

namespace {

const QStringList Scripts{u"bridge.js"_s,    u"frames.js"_s, u"opener.js"_s, u"badge.js"_s,
                          u"passwords.js"_s, u"where.js"_s,  u"typing.js"_s};

// The object `name` the declarations before every script give it.
QJsonObject Declared(const QString& source, const QString& name) {
    const QRegularExpression declaration(
        u"const %1 = Object\\.freeze\\((\\{.*\\})\\);"_s.arg(name));
    return QJsonDocument::fromJson(declaration.match(source).captured(1).toUtf8()).object();
}

// The words that follow `object.` in a script's own text.
QStringList MembersUsed(const QString& source, const QString& object) {
    QStringList members;
    auto it = QRegularExpression(u"\\b%1\\.(\\w+)"_s.arg(object)).globalMatch(source);
    while (it.hasNext())
        members << it.next().captured(1);
    return members;
}

// The engine's side of the page's channel, as the page's transport would hand it messages.
class Transport : public QWebChannelAbstractTransport {
  public:
    void sendMessage(const QJsonObject&) override {}
    void Deliver(const QString& text) {
        emit messageReceived(QJsonDocument::fromJson(text.toUtf8()).object(), this);
    }
};

} // namespace

class TestPageScripts : public QObject {
    Q_OBJECT
  private slots:
    void scriptsNameOnlyWhatIsDeclared_data();
    void scriptsNameOnlyWhatIsDeclared();
    void bridgeMessagesReachTheChannel();
    void signInOfferedOnce_data();
    void signInOfferedOnce();
    void consoleMessagesOfTheProgramsScripts_data();
    void consoleMessagesOfTheProgramsScripts();
};

void TestPageScripts::scriptsNameOnlyWhatIsDeclared_data() {
    QTest::addColumn<QString>("script");
    for (const QString& script : Scripts)
        QTest::newRow(qPrintable(script)) << script;
}

// A method or a name a script uses that the program does not declare would be `undefined` in
// the page: a message the channel drops, an event nobody hears.
void TestPageScripts::scriptsNameOnlyWhatIsDeclared() {
    QFETCH(QString, script);
    const QString source = PageScripts::Source(script);
    QVERIFY2(!source.isEmpty(), "the script is among the program's resources");
    const QJsonObject names = Declared(source, u"names"_s);
    const QJsonObject methods = Declared(source, u"methods"_s);
    QCOMPARE(methods.keys().size(), PageScripts::Methods().size());
    for (const QString& method : MembersUsed(source, u"methods"_s))
        QVERIFY2(PageScripts::Methods().contains(method), qPrintable(method));
    for (const QString& name : MembersUsed(source, u"names"_s))
        QVERIFY2(names.contains(name), qPrintable(name));
    // The marked names are written once, in the declarations.
    const QString own = source.mid(source.indexOf(u"const methods"_s));
    QVERIFY2(!own.section(u'\n', 1).contains(QChar(0x2063)), "a marked name written by hand");
}

// bridge.js run as the engine runs it in the program's world, with the page's transport and
// document replaced by ones that keep what they are given; its messages then go to a real web
// channel holding the program's bridge.
void TestPageScripts::bridgeMessagesReachTheChannel() {
    QJSEngine engine;
    engine.evaluate(uR"(
        var sent = [];
        var listeners = {};
        var window = this;
        var qt = {webChannelTransport: {send: message => sent.push(message)}};
        var document = {addEventListener: (name, listener) => { listeners[name] = listener; }};
        function addEventListener() {}
    )"_s);
    const QJSValue ran = engine.evaluate(PageScripts::Source(u"bridge.js"_s));
    QVERIFY2(!ran.isError(), qPrintable(ran.toString()));
    QJSValue global = engine.globalObject();
    const auto event = [&](QStringView name, const QJSValue& detail) {
        QJSValue object = engine.newObject();
        object.setProperty(u"detail"_s, detail);
        const QJSValue result =
            global.property(u"listeners"_s).property(name.toString()).call({object});
        QVERIFY2(!result.isError(), qPrintable(result.toString()));
    };
    event(PageScripts::OpenerEvent, QJSValue(u"https://example.org/window"_s));
    event(PageScripts::NoOpenerEvent, QJSValue(u"https://example.org/alone"_s));
    event(PageScripts::BadgeEvent, QJSValue(7));
    global.property(PageScripts::Turn.toString()).call({QJSValue(-120)});
    global.property(PageScripts::Send.toString())
        .call({QJSValue(u"signInDone"_s), QJSValue(u"https://example.org"_s), QJSValue(u"wang"_s),
               QJSValue(u"secret"_s)});
    global.property(PageScripts::Send.toString())
        .call({QJSValue(u"passwordFieldFound"_s), QJSValue(u"https://example.org"_s)});
    const int messages = global.property(u"sent"_s).property(u"length"_s).toInt();
    QCOMPARE(messages, 6);

    PageBridge bridge;
    QWebChannel channel;
    channel.registerObject(PageBridge::Object.toString(), &bridge);
    Transport transport;
    channel.connectTo(&transport);
    QSignalSpy opened(&bridge, &PageBridge::Opened);
    QSignalSpy alone(&bridge, &PageBridge::OpenedWithoutOpener);
    QSignalSpy badge(&bridge, &PageBridge::BadgeSet);
    QSignalSpy zoom(&bridge, &PageBridge::ZoomStep);
    QSignalSpy signIn(&bridge, &PageBridge::SignInDone);
    QSignalSpy field(&bridge, &PageBridge::PasswordFieldSeen);
    for (int i = 0; i < messages; ++i)
        transport.Deliver(global.property(u"sent"_s).property(i).toString());

    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened[0][0].toUrl(), QUrl(u"https://example.org/window"_s));
    QCOMPARE(alone.size(), 1);
    QCOMPARE(alone[0][0].toUrl(), QUrl(u"https://example.org/alone"_s));
    QCOMPARE(badge.size(), 1);
    QCOMPARE(badge[0][0].toInt(), 7);
    QCOMPARE(zoom.size(), 1);
    QCOMPARE(zoom[0][0].toBool(), true);
    QCOMPARE(signIn.size(), 1);
    QCOMPARE(signIn[0], (QVariantList{u"https://example.org"_s, u"wang"_s, u"secret"_s}));
    QCOMPARE(field.size(), 1);
}

void TestPageScripts::signInOfferedOnce_data() {
    // What the page's script tells (typed:<password>, done:<password>, an empty password for
    // none) and "leave" for the main frame going to another document, on one origin and user.
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QStringList>("offered"); // the passwords offered, in order
    QTest::newRow("typed, then the page goes")
        << QStringList{"typed:a", "typed:ab", "leave"} << QStringList{"ab"};
    QTest::newRow("sent, and the page goes with it")
        << QStringList{"typed:ab", "done:ab", "leave"} << QStringList{"ab"};
    QTest::newRow("the page goes before its word comes")
        << QStringList{"typed:ab", "leave", "done:ab"} << QStringList{"ab"};
    QTest::newRow("cleared by the page, then it goes")
        << QStringList{"typed:ab", "typed:", "leave"} << QStringList{};
    QTest::newRow("nothing typed, the page goes") << QStringList{"leave", "leave"} << QStringList{};
    QTest::newRow("refused, typed again and sent")
        << QStringList{"typed:wrong", "typed:", "typed:right", "done:right", "leave"}
        << QStringList{"right"};
    QTest::newRow("two sign-ins") << QStringList{"done:one", "typed:two", "leave", "leave"}
                                  << QStringList{"one", "two"};
    QTest::newRow("an empty password is no sign-in") << QStringList{"done:"} << QStringList{};
}

// Whichever of the page's ways a sign-in is told, the user is asked once for it.
void TestPageScripts::signInOfferedOnce() {
    QFETCH(QStringList, told);
    QFETCH(QStringList, offered);
    PageBridge bridge;
    QSignalSpy done(&bridge, &PageBridge::SignInDone);
    const QString origin = u"https://intranet.example.org"_s;
    for (const QString& word : told) {
        const QString password = word.section(u':', 1);
        if (word == u"leave")
            bridge.Leaving();
        else if (word.startsWith(u"typed:"))
            bridge.passwordTyped(origin, u"wang"_s, password);
        else
            bridge.signInDone(origin, u"wang"_s, password);
    }
    QStringList got;
    for (const QList<QVariant>& signal : done) {
        QCOMPARE(signal.value(0).toString(), origin);
        QCOMPARE(signal.value(1).toString(), u"wang"_s);
        got << signal.value(2).toString();
    }
    QCOMPARE(got, offered);
}

void TestPageScripts::consoleMessagesOfTheProgramsScripts_data() {
    QTest::addColumn<QString>("source"); // as the engine names a message's script
    QTest::addColumn<QString>("script"); // the program's script it is, or empty
    QTest::newRow("the bridge") << u"userscript:corvella-bridge.js"_s << u"bridge.js"_s;
    QTest::newRow("sign-in forms, scheme in capitals")
        << u"userScript:corvella-passwords.js"_s << u"passwords.js"_s;
    QTest::newRow("a deployment's script")
        << u"userscript:corvella-inject-bridge.js"_s << QString();
    QTest::newRow("the page's") << u"http://127.0.0.1:8080/main"_s << QString();
    QTest::newRow("no script named") << u"userscript:corvella-"_s << QString();
    QTest::newRow("out of the scripts' folder")
        << u"userscript:corvella-../pages/message.html"_s << QString();
    QTest::newRow("another's name") << u"userscript:bridge.js"_s << QString();
}

// A console error of the program's own script is said with the line of the script's file (the
// engine counts the lines of the declarations before it); any other script's is not.
void TestPageScripts::consoleMessagesOfTheProgramsScripts() {
    QFETCH(QString, source);
    QFETCH(QString, script);
    const auto place = PageScripts::PlaceOf(source, 40);
    QCOMPARE(place.has_value(), !script.isEmpty());
    if (!place)
        return;
    QCOMPARE(place->name, script);
    QFile file(u":/browser/scripts/"_s + script);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList own = QString::fromUtf8(file.readAll()).split(u'\n');
    const QStringList wrapped = PageScripts::Source(script).split(u'\n');
    // Line 40 as the engine counts it (from 1) is the file's line `place->line`.
    QVERIFY(place->line >= 1);
    QCOMPARE(own.value(place->line - 1), wrapped.value(40 - 1));
}

QTEST_GUILESS_MAIN(TestPageScripts)
#include "tst_pagescripts.moc"
