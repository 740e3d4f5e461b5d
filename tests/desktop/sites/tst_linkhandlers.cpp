// The links a site handles, in the real program on a desktop of its own: a page of the installed
// deployment asks to handle mailto: on a click; Yes makes its menu entry the desktop's program
// for those links, and the desktop's own opener (xdg-open, through GLib's launcher) then opens
// a mail address in the running deployment, at the site's page for it; a stopped deployment
// starts there; uninstall takes it all back. No changes nothing, and the deployment refuses a
// mail address from outside as one it does not handle. A page's request without the user's
// click or key, or after the user's No, asks nothing.
#include "platform/literals/StringLiterals.h"
#include "support/BrowserSession.h"
#include "support/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace {

// The site's page: its one control asks to handle mailto: links at its compose page.
const QByteArray Registering =
    PageWith("<button onclick=\"navigator.registerProtocolHandler('mailto', "
             "'/compose?to=%s')\">handle</button>");

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// corvella-ini as the run's user (its HOME, the XDG homes under it); returns its exit code and
// standard output.
std::pair<int, QByteArray> Tool(const ProgramRun& run, const QStringList& arguments) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, run.Home());
    for (const char* xdg : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        env.remove(QString::fromLatin1(xdg));
    env.insert(u"XDG_RUNTIME_DIR"_s, run.Runtime());
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(CORVELLA_INI), arguments);
    if (!tool.waitForFinished(30000))
        return {-1, {}};
    const QByteArray said = tool.readAllStandardError();
    if (tool.exitCode() != 0)
        qWarning("corvella-ini %s: %s", qPrintable(arguments.join(u' ')), said.constData());
    return {tool.exitCode(), tool.readAllStandardOutput()};
}

QStringList Handles(const ProgramRun& run) {
    const QJsonArray list =
        QJsonDocument::fromJson(Tool(run, {u"list"_s, u"--json"_s}).second).array();
    QStringList schemes;
    for (const QJsonValue& deployment : list)
        for (const QJsonValue& scheme : deployment[u"handles"_s].toArray())
            schemes << scheme.toString();
    return schemes;
}

} // namespace

class TestLinkHandlers : public QObject {
    Q_OBJECT
  private slots:
    void mailLinks_data();
    void mailLinks();
    void framesAreNotAsked_data();
    void framesAreNotAsked();
    void askedOnlyOnTheUsersAction_data();
    void askedOnlyOnTheUsersAction();
};

void TestLinkHandlers::mailLinks_data() {
    QTest::addColumn<QStringList>("keys"); // what the user types into the question
    QTest::addColumn<bool>("yes");         // whether that lets the site handle the links
    QTest::newRow("Yes") << QStringList{u"alt+y"_s} << true;
    QTest::newRow("No") << QStringList{u"alt+n"_s} << false;
    // Typing on, as in the page the question came up over: a letter answers nothing.
    QTest::newRow("typing on: y, then Esc") << QStringList{u"y"_s, u"Escape"_s} << false;
}

void TestLinkHandlers::mailLinks() {
    QFETCH(QStringList, keys);
    QFETCH(bool, yes);
    QVERIFY(!PrivateFolder::Path().isEmpty());
    BrowserSession s(PrivateFolder::Path());
    QVERIFY(s.desktop.Ready());
    s.server.SetPage(u"/compose"_s, "<!doctype html><title>Compose</title>compose");
    const QString address = s.server.Url(u"/main"_s, s.host);
    s.run.WriteSettings({{u"title"_s, u"Mail"_s}, {u"u"_s, address}});
    QCOMPARE(Tool(s.run, {u"install"_s, s.run.Folder()}).first, 0);
    const QString applications = s.run.Home() + u"/.local/share/applications/"_s;
    const QString entry =
        applications + QDir(applications).entryList({u"corvella-*.desktop"_s}).value(0);
    const QByteArray installed = ReadFile(entry);
    QVERIFY(installed.contains("\nExec="));
    const QString defaults = s.run.Home() + u"/.config/mimeapps.list"_s;
    const QString kept = s.run.Home() + u"/.local/share/corvella/"_s +
                         QFileInfo(entry).completeBaseName() + u"/link-handlers"_s;

    QVERIFY2(s.Start(Registering, u"Mail"_s), qPrintable(s.run.ErrorOutput()));
    QVERIFY(s.ClickControl());
    QVERIFY2(s.Answer(u"^Links$"_s, keys), qPrintable(s.run.ErrorOutput()));
    QVERIFY(s.run.WaitForErrorOutput(u"[Links] Let Mail open mailto: links?"_s));
    const QByteArray link = "mailto:someone@example.org";
    const QString compose = u"/compose?to=mailto%3Asomeone%40example.org"_s;

    if (!yes) {
        QVERIFY(s.run.WaitForErrorOutput(u"mailto: links stay as they were"_s));
        // Nothing of it anywhere: the menu entry as it was installed, no record, no default.
        QCOMPARE(ReadFile(entry), installed);
        QVERIFY(!QFileInfo::exists(kept));
        QVERIFY(!QFileInfo::exists(defaults));
        QVERIFY(Handles(s.run).isEmpty());
        // A mail address from outside is one it does not handle: one line, refused.
        s.run.AllowWarning(u"^corvella: warning: mailto:someone@example.org is refused: this "
                           u"deployment handles no mailto: links$"_s);
        std::unique_ptr<QProcess> start =
            s.run.StartAnother({}, {u"--open"_s, QString::fromLatin1(link)});
        QVERIFY(start->waitForFinished(30000));
        QCOMPARE(start->exitCode(), 2);
        const QStringList lines =
            QString::fromUtf8(start->readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].endsWith(u"handles no mailto: links"_s), qPrintable(lines[0]));
        QVERIFY(!s.server.Requested(u"/compose"_s));
        return;
    }

    // The menu entry is the program for mailto: links, and the desktop's default for them.
    QVERIFY2(QTest::qWaitFor(
                 [&] { return ReadFile(defaults).contains(QFileInfo(entry).fileName().toUtf8()); },
                 20000),
             qPrintable(s.run.ErrorOutput()));
    const QByteArray handling = ReadFile(entry);
    QVERIFY2(handling.contains("\nMimeType=x-scheme-handler/mailto;\n"), handling.constData());
    QVERIFY2(handling.contains(" --open-link %u\n"), handling.constData());
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(u"desktop-file-validate"_s, {entry});
    QVERIFY(validate.waitForFinished(10000));
    const QByteArray said = validate.readAll();
    QVERIFY2(validate.exitCode() == 0 && said.isEmpty(), said.constData());
    QCOMPARE(Handles(s.run), QStringList{u"mailto"_s});

    // The desktop's opener (xdg-open, which hands it to GLib's launcher as a GNOME session's
    // does) opens the address in the running deployment, at the site's page for it.
    QProcess opener;
    QProcessEnvironment env = s.run.Environment();
    env.insert(u"XDG_CURRENT_DESKTOP"_s, u"GNOME"_s);
    opener.setProcessEnvironment(env);
    opener.setProcessChannelMode(QProcess::MergedChannels);
    opener.start(u"/usr/bin/xdg-open"_s, {QString::fromLatin1(link)});
    QVERIFY(opener.waitForFinished(30000));
    QVERIFY2(opener.exitCode() == 0, opener.readAll().constData());
    QVERIFY2(QTest::qWaitFor([&] { return s.server.Requested(compose); }, 30000),
             qPrintable(s.server.Requests().join(u' ') + u'\n' + s.run.ErrorOutput()));
    QCOMPARE(s.desktop.SearchName(u"^Mail$"_s).size(), 1);
    QCOMPARE(s.run.Process().state(), QProcess::Running);

    // A stopped deployment starts at the page for the launcher's link.
    s.run.Process().terminate();
    QVERIFY(s.run.Process().waitForFinished(20000));
    std::unique_ptr<QProcess> start =
        s.run.StartAnother({}, {u"--open-link"_s, u"mailto:other@example.org"_s});
    QVERIFY2(QTest::qWaitFor(
                 [&] { return s.server.Requested(u"/compose?to=mailto%3Aother%40example.org"_s); },
                 30000),
             start->readAllStandardError().constData());
    start->terminate();
    QVERIFY(start->waitForFinished(20000));

    // Uninstalled: no menu entry, and not the desktop's default any more.
    const auto [code, removed] = Tool(s.run, {u"uninstall"_s, s.run.Folder()});
    QCOMPARE(code, 0);
    QVERIFY2(removed.contains("mimeapps.list: x-scheme-handler/mailto"), removed.constData());
    QVERIFY(!QFileInfo::exists(entry));
    QVERIFY(QFileInfo::exists(defaults));
    QVERIFY2(!ReadFile(defaults).contains("corvella-"), ReadFile(defaults).constData());
}

void TestLinkHandlers::framesAreNotAsked_data() {
    QTest::addColumn<QString>("frameHost"); // the loopback address the frame is served from
    QTest::newRow("the deployment's site on another port") << u"127.0.0.1"_s;
    QTest::newRow("another site") << u"127.0.0.2"_s;
}

// A frame in the page asks on a click in it, and is not asked about; the page's top document
// asking next is, once.
void TestLinkHandlers::framesAreNotAsked() {
    QFETCH(QString, frameHost);
    BrowserSession s;
    PageServer framing{QHostAddress(frameHost)};
    // The frame's control reports the pointer over it and that its request was made.
    framing.SetPage(u"/frame"_s,
                    "<!doctype html><style>body{margin:0}button{width:100%;height:200px}</style>"
                    "<script>addEventListener('pointermove', () => fetch('/pointer'));</script>"
                    "<button onclick=\"navigator.registerProtocolHandler('mailto', "
                    "'/compose?to=%s'); fetch('/asked')\">handle</button>");
    const QByteArray frame =
        "<iframe style='position:absolute;left:450px;top:40px;width:200px;height:200px;border:0' "
        "src='" +
        framing.Url(u"/frame"_s, frameHost).toUtf8() + "'></iframe>";
    QVERIFY2(s.Start(QByteArray(Registering).replace("</body>", frame + "</body>"), u"Mail"_s),
             qPrintable(s.run.ErrorOutput()));
    QVERIFY(s.desktop.Activate(s.window));
    // A pointer already there moves no more: one pixel aside every other time.
    int moves = 0;
    QVERIFY(QTest::qWaitFor(
        [&] {
            s.desktop.X(u"xdotool"_s, {u"mousemove"_s, u"--window"_s, s.window, u"550"_s,
                                       QString::number(140 + ++moves % 2)});
            return QTest::qWaitFor([&] { return framing.Requested(u"/pointer"_s); }, 300);
        },
        20000));
    s.desktop.X(u"xdotool"_s,
                {u"mousemove"_s, u"--window"_s, s.window, u"550"_s, u"140"_s, u"click"_s, u"1"_s});
    QVERIFY(QTest::qWaitFor([&] { return framing.Requested(u"/asked"_s); }, 20000));
    // The top document's request is the first the user is asked.
    QVERIFY(s.ClickControl());
    QVERIFY2(s.Answer(u"^Links$"_s, {u"alt+n"_s}), qPrintable(s.run.ErrorOutput()));
    QVERIFY(s.run.WaitForErrorOutput(u"mailto: links stay as they were"_s));
    QCOMPARE(s.run.ErrorOutput().count(u"[Links]"_s), 1);
}

void TestLinkHandlers::askedOnlyOnTheUsersAction_data() {
    QTest::addColumn<QByteArray>("atLoad");  // the page's script, with no input of the user's
    QTest::addColumn<QByteArray>("onClick"); // its control's, on the user's click
    QTest::addColumn<int>("requests");       // how many the page makes in all
    const QByteArray once = "navigator.registerProtocolHandler('mailto', '/compose?to=%s');";
    const QByteArray thrice = "for (let i = 0; i < 3; ++i) navigator.registerProtocolHandler("
                              "'mailto', '/compose?n=' + i + '&to=%s');";
    QTest::newRow("the page's script at load, then the same on the click") << once << once << 2;
    QTest::newRow("another template each time at load") << thrice << once << 4;
    QTest::newRow("three on one click") << QByteArray() << thrice << 3;
}

// A request without the user's click or key asks nothing, and leaves the page free to ask on
// one; after the user's No the site asks nothing more for the scheme in the run.
void TestLinkHandlers::askedOnlyOnTheUsersAction() {
    QFETCH(QByteArray, atLoad);
    QFETCH(QByteArray, onClick);
    QFETCH(int, requests);
    BrowserSession s;
    const QByteArray page = PageWith("<button onclick=\"" + onClick + "\">handle</button><script>" +
                                     atLoad + "fetch('/loaded');</script>");
    QVERIFY2(s.Start(page, u"Mail"_s), qPrintable(s.run.ErrorOutput()));
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/loaded"_s); }, 20000));
    QVERIFY2(s.ClickControl(), qPrintable(s.run.ErrorOutput()));
    QVERIFY2(s.Answer(u"^Links$"_s, {u"alt+n"_s}), qPrintable(s.run.ErrorOutput()));
    QVERIFY(s.run.WaitForErrorOutput(u"mailto: links stay as they were"_s));
    // Every request answered or left, and the user asked once.
    const auto told = [&] {
        const QString said = s.run.ErrorOutput();
        return said.count(u"[Links]"_s) + said.count(u"asked to handle mailto: links, "_s);
    };
    QVERIFY2(QTest::qWaitFor([&] { return told() >= requests; }, 20000),
             qPrintable(s.run.ErrorOutput()));
    QCOMPARE(s.run.ErrorOutput().count(u"[Links]"_s), 1);
}

QTEST_GUILESS_MAIN(TestLinkHandlers)
#include "tst_linkhandlers.moc"
