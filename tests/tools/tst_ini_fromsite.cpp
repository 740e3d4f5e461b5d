// install --from-site: the site's own name, icon and shortcuts, from a local server.
#include "ToolRun.h"

#include "platform/literals/StringLiterals.h"
#include "support/PageServer.h"
#include "tools/Launcher.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

class TestIniFromSite : public QObject {
    Q_OBJECT
  private slots:
    void installFromSite_data();
    void installFromSite();
    void installFromSiteSaysTextOnly_data();
    void installFromSiteSaysTextOnly();
    void shortcutsBecomeActions_data();
    void shortcutsBecomeActions();
};

void TestIniFromSite::installFromSite_data() {
    QTest::addColumn<QByteArray>("head");     // the page's head
    QTest::addColumn<QByteArray>("manifest"); // served as /app.webmanifest; empty: none
    QTest::addColumn<bool>("favicon");        // a /favicon.ico of 64 px
    QTest::addColumn<bool>("titled");         // the deployment has a title of its own
    QTest::addColumn<bool>("proxied");        // reached through the deployment's proxy only
    QTest::addColumn<QString>("installed");   // the icon installed, under the hicolor theme
    QTest::addColumn<QString>("name");        // the menu entry's name
    QTest::addColumn<QByteArray>("logo");     // /icons/logo.svg; empty: a plain drawing
    const QByteArray manifestLink = "<link rel=manifest href=/app.webmanifest>";
    // Icons of 48, 192 and 512 px and an SVG; one more SVG, first in the list, on another host.
    const QByteArray full = R"({"name": "Ticket Desk", "short_name": "Tickets", "icons": [
        {"src": "http://localhost:PORT/elsewhere.svg", "sizes": "any", "type": "image/svg+xml"},
        {"src": "/icons/48.png", "sizes": "48x48", "type": "image/png"},
        {"src": "icons/192.png", "sizes": "192x192", "type": "image/png"},
        {"src": "/icons/512.png", "sizes": "512x512", "type": "image/png"},
        {"src": "/icons/mask.svg", "sizes": "any", "purpose": "maskable"},
        {"src": "/icons/logo.svg", "sizes": "any", "type": "image/svg+xml"}]})";
    QByteArray pngsOnly = full;
    pngsOnly.replace(R"({"src": "/icons/logo.svg", "sizes": "any", "type": "image/svg+xml"})",
                     R"({"src": "/icons/100.png", "sizes": "100x100"})");
    QTest::newRow("manifest with an SVG, no title")
        << manifestLink << full << true << false << false << "scalable/apps/%1.svg"
        << "Ticket Desk" << QByteArray();
    QTest::newRow("manifest with PNGs, a title of its own")
        << manifestLink << pngsOnly << false << true << false << "512x512/apps/%1.png"
        << "My Desk" << QByteArray();
    QTest::newRow("a touch icon, smaller than the manifest's")
        << manifestLink + "<link rel=apple-touch-icon href=/touch.png>" << pngsOnly << false
        << false << false << "512x512/apps/%1.png"
        << "Ticket Desk" << QByteArray();
    QTest::newRow("only a favicon")
        << QByteArray() << QByteArray() << true << false << false << "64x64/apps/%1.png"
        << "Corvella" << QByteArray();
    QTest::newRow("no icon at all")
        << QByteArray("<link rel=icon href=/missing.png>") << QByteArray() << false << false
        << false << "48x48/apps/%1.png"
        << "Corvella" << QByteArray();
    QTest::newRow("behind the deployment's proxy")
        << QByteArray("<meta name=application-name content='Portal'>"
                      "<link rel=icon sizes=192x192 href=/icons/192.png>")
        << QByteArray() << false << false << true << "192x192/apps/%1.png"
        << "Portal" << QByteArray();
    // What a site names itself is text, and nothing a terminal or a launcher takes for more.
    QByteArray escapes = full;
    escapes.replace(R"("name": "Ticket Desk")",
                    R"("name": "\u001b]0;owned\u0007Ticket\u009b2J \u202eDesk\u007f")");
    QTest::newRow("a name with terminal escapes and a direction mark")
        << manifestLink << escapes << true << false << false << "scalable/apps/%1.svg"
        << "]0;ownedTicket2J Desk" << QByteArray();
    QTest::newRow("an application name with control characters")
        << QByteArray("<meta name=application-name content='Por&#9;tal\x1b[31m'>"
                      "<link rel=icon sizes=192x192 href=/icons/192.png>")
        << QByteArray() << false << false << false << "192x192/apps/%1.png"
        << "Por&#9;tal[31m" << QByteArray();
    // A scalable icon that is more than a drawing is left out: the next one is taken.
    const QByteArray svgOpen = "<svg xmlns='http://www.w3.org/2000/svg' "
                               "xmlns:xlink='http://www.w3.org/1999/xlink' viewBox='0 0 8 8'>";
    QTest::newRow("a drawing with inner references")
        << manifestLink << full << false << false << false << "scalable/apps/%1.svg"
        << "Ticket Desk"
        << svgOpen + "<defs><circle id='c' r='2'/></defs><use xlink:href='#c'/>"
                     "<image href='data:image/png;base64,AAAA'/></svg>";
    QTest::newRow("a scalable icon with a script")
        << manifestLink << full << false << false << false << "512x512/apps/%1.png"
        << "Ticket Desk" << svgOpen + "<script>alert(1)</script></svg>";
    QTest::newRow("a scalable icon with an event attribute")
        << manifestLink << full << false << false << false << "512x512/apps/%1.png"
        << "Ticket Desk" << svgOpen + "<rect width='8' height='8' onLoad='alert(1)'/></svg>";
    QTest::newRow("a scalable icon that draws another file")
        << manifestLink << full << false << false << false << "512x512/apps/%1.png"
        << "Ticket Desk" << svgOpen + "<image xlink:href='file:///etc/passwd'/></svg>";
    QTest::newRow("a scalable icon with an external entity")
        << manifestLink << full << false << false << false << "512x512/apps/%1.png"
        << "Ticket Desk"
        << QByteArray("<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY x SYSTEM "
                      "'file:///etc/passwd'>]>") +
               svgOpen + "<text>&x;</text></svg>";
    QTest::newRow("a scalable icon that is HTML")
        << manifestLink << full << false << false << false << "512x512/apps/%1.png"
        << "Ticket Desk"
        << QByteArray("<html><body><svg xmlns='http://www.w3.org/2000/svg'/></body></html>");
    QTest::newRow("a scalable icon that is not XML")
        << manifestLink << full << false << false << false << "512x512/apps/%1.png"
        << "Ticket Desk" << svgOpen + "<rect width='8'></svg>";
}

// The site's own icon and name, read as the deployment reaches the site and asked of no other
// host: a scalable icon first, else the largest square one, the favicon last, the program's
// own when there is none.
void TestIniFromSite::installFromSite() {
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, manifest);
    QFETCH(bool, favicon);
    QFETCH(bool, titled);
    QFETCH(bool, proxied);
    QFETCH(QString, installed);
    QFETCH(QString, name);
    QFETCH(QByteArray, logo);
    PageServer server;
    const QString port = server.Url(QString()).section(u':', 2).section(u'/', 0, 0);
    server.SetPage(u"/desk/"_s, "<!doctype html><html><head><title>Sign in</title>" + head +
                                    "</head><body>Desk</body></html>");
    auto serve = [&](const QString& path, const QByteArray& body, const QByteArray& type) {
        PageServer::Response response;
        response.headers = "Content-Type: " + type + "\r\n";
        response.body = body;
        server.SetResponse(path, response);
    };
    if (!manifest.isEmpty())
        serve(u"/app.webmanifest"_s, QByteArray(manifest).replace("PORT", port.toLatin1()),
              "application/manifest+json");
    for (const int side : {48, 100, 192, 512})
        serve(u"/icons/%1.png"_s.arg(side), Png(side), "image/png");
    serve(u"/touch.png"_s, Png(180), "image/png");
    const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 8 8'/>";
    serve(u"/icons/logo.svg"_s, logo.isEmpty() ? svg : logo, "image/svg+xml");
    serve(u"/icons/mask.svg"_s, svg, "image/svg+xml");
    serve(u"/elsewhere.svg"_s, svg, "image/svg+xml");
    if (favicon) {
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(Qt::green);
        QByteArray ico;
        QBuffer buffer(&ico);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, "ICO"));
        serve(u"/favicon.ico"_s, ico, "image/x-icon");
    }

    QTemporaryDir home, site;
    MakeProgramFolder(site.path());
    // Through the proxy, the site's name reaches the server, which no resolver here knows.
    const QString page = proxied ? u"http://desk.corp.test/desk/"_s : server.Url(u"/desk/"_s);
    QByteArray settings = "[config]\nu=" + page.toUtf8().toBase64() + "\n";
    if (titled)
        settings += "title=" + QByteArray("My Desk").toBase64() + "\n";
    if (proxied)
        settings += "proxy=" + u"http://127.0.0.1:%1"_s.arg(port).toUtf8().toBase64() + "\n";
    WriteAll(site.filePath(u"dat.ini"_s), settings);

    QString output;
    QCOMPARE(RunToolServed({u"install"_s, site.path(), u"--from-site"_s}, &output, home.path()), 0);
    const QStringList entries =
        QDir(home.filePath(u".local/share/applications"_s)).entryList({u"corvella-*"_s});
    QCOMPARE(entries.size(), 1);
    const QString app = entries[0].chopped(8);
    const QString icons = home.filePath(u".local/share/icons/hicolor/"_s);
    QVERIFY2(QFile::exists(icons + installed.arg(app)),
             qPrintable(Listing(icons).join(u'\n') + u"\n"_s + output));
    if (installed.endsWith(u".svg"_s))
        QCOMPARE(ReadAll(icons + installed.arg(app)), logo.isEmpty() ? svg : logo);
    else if (!logo.isEmpty())
        QVERIFY2(output.contains(u"the icon "_s + server.Url(u"/icons/logo.svg"_s) +
                                 u" is left out: "_s),
                 qPrintable(output));
    // What the tool says is text: no character but the line's end is a control character.
    // No control character but the line's end, no mark that turns the direction.
    for (const QChar c : output) {
        const char16_t u = c.unicode();
        QVERIFY2(u == u'\n' ||
                     (c.category() != QChar::Other_Control && u != 0x061c && u != 0x200e &&
                      u != 0x200f && (u < 0x202a || u > 0x202e) && (u < 0x2066 || u > 0x2069)),
                 qPrintable(output));
    }
    QVERIFY2(ReadAll(home.filePath(u".local/share/applications/"_s + entries[0]))
                 .contains("\nName=" + name.toUtf8() + "\n"),
             qPrintable(output));
    if (installed.startsWith(u"48x48"_s))
        QVERIFY2(output.contains(u"the site has no icon; the program's own is installed"_s),
                 qPrintable(output));
    // Nothing was asked of another host, and no icon past the one that was enough.
    for (const QString& request : server.Requests()) {
        if (proxied)
            QVERIFY2(request.startsWith(u"http://desk.corp.test/"_s), qPrintable(request));
        QVERIFY2(!request.contains(u"elsewhere"_s) && !request.contains(u"mask"_s),
                 qPrintable(request));
    }
    for (const QByteArray& host : server.Headers(u"/icons/512.png"_s, "Host"))
        QVERIFY(!host.startsWith("localhost"));
    if (installed.endsWith(u".svg"_s) || installed.startsWith(u"512"_s))
        QVERIFY(!server.Requested(u"/favicon.ico"_s) && !server.Requested(u"/icons/48.png"_s));
}

void TestIniFromSite::installFromSiteSaysTextOnly_data() {
    QTest::addColumn<QString>("hostile"); // the path whose answer holds the escapes
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("shown"); // the text the escapes are shown as
    // A window title, a bell, an erase of the line and CSI as one C1 byte (taken as Latin-1).
    const QString replied = u"server replied: \\u001b]0;owned\\u0007Bad\\u001b[2K\\u009b31m"_s;
    QTest::newRow("the page's reason phrase") << "/desk/" << 1 << replied;
    QTest::newRow("the manifest's reason phrase") << "/app.webmanifest" << 0 << replied;
    QTest::newRow("an icon's reason phrase") << "/icons/192.png" << 0 << replied;
    QTest::newRow("a manifest address with a direction mark")
        << "/app\u202e.webmanifest" << 0 << "/app\\u202e.webmanifest is left out";
}

// What the site gives (a reason phrase, an address) reaches the administrator's terminal as
// text: its escapes are shown, never done.
void TestIniFromSite::installFromSiteSaysTextOnly() {
    QFETCH(QString, hostile);
    QFETCH(int, exitCode);
    QFETCH(QString, shown);
    PageServer server;
    const QString manifest = hostile.contains(u'\u202e') ? hostile : u"/app.webmanifest"_s;
    server.SetPage(u"/desk/"_s, "<!doctype html><html><head><link rel=manifest href=\"" +
                                    manifest.toUtf8() +
                                    "\"><link rel=icon sizes=192x192 href=/icons/192.png>"
                                    "</head><body>Desk</body></html>");
    PageServer::Response icon;
    icon.headers = "Content-Type: image/png\r\n";
    icon.body = Png(192);
    server.SetResponse(u"/icons/192.png"_s, icon);
    PageServer::Response refused;
    refused.status = "500 \x1b]0;owned\x07"
                     "Bad\x1b[2K\x9b"
                     "31m";
    server.SetResponse(hostile, refused);
    QTemporaryDir home, site;
    MakeProgramFolder(site.path());
    WriteAll(site.filePath(u"dat.ini"_s),
             "[config]\nu=" + server.Url(u"/desk/"_s).toUtf8().toBase64() + "\n");

    QString output;
    QCOMPARE(RunToolServed({u"install"_s, site.path(), u"--from-site"_s}, &output, home.path()),
             exitCode);
    QVERIFY2(output.contains(shown), qPrintable(output));
    for (const QChar c : output)
        QVERIFY2(c == u'\n' ||
                     (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format),
                 qPrintable(output));
}

void TestIniFromSite::shortcutsBecomeActions_data() {
    QTest::addColumn<QString>("name");  // the second shortcut's name, as the manifest gives it
    QTest::addColumn<QString>("shown"); // the action's name, as the desktop reads it
    QTest::newRow("plain") << "Timesheet"
                           << "Timesheet";
    // A line break would start a key of its own, a group header a new action; a percent sign,
    // a semicolon and quotes are special in Exec and lists, not in a name.
    QTest::newRow("a line break and a key after it") << "Time\nExec=sh -c 'touch /tmp/owned'"
                                                     << "TimeExec=sh -c 'touch /tmp/owned'";
    QTest::newRow("a group of its own after a line end")
        << "Time\r\n[Desktop Action evil]\r\nExec=evil %u"
        << "Time[Desktop Action evil]Exec=evil %u";
    QTest::newRow("percent, semicolon, quotes, a backslash")
        << "100% \"off\"; 'now' \\n $HOME `id`"
        << "100% \"off\"; 'now' \\n $HOME `id`";
}

// The manifest's shortcuts of the site become the launcher's actions, which open their
// address through the program's one option; one of another site, or without a name, is left
// out, and what the site names an action is its name alone, whatever it holds.
void TestIniFromSite::shortcutsBecomeActions() {
    QFETCH(QString, name);
    QFETCH(QString, shown);
    PageServer server;
    const QString port = server.Url(QString()).section(u':', 2).section(u'/', 0, 0);
    server.SetPage(u"/desk/"_s, "<!doctype html><html><head><link rel=manifest "
                                "href=/app.webmanifest></head><body>Desk</body></html>");
    const QJsonArray shortcuts{
        QJsonObject{{u"name"_s, u"Compose"_s},
                    {u"url"_s, u"/desk/compose?to=a%20b&x=\"1\"`$"_s},
                    {u"icons"_s, QJsonArray{QJsonObject{{u"src"_s, u"/icons/192.png"_s},
                                                        {u"sizes"_s, u"192x192"_s}}}}},
        QJsonObject{{u"name"_s, u"Elsewhere"_s},
                    {u"url"_s, u"http://localhost:%1/desk/other"_s.arg(port)}},
        QJsonObject{{u"url"_s, u"/desk/nameless"_s}},
        QJsonObject{{u"short_name"_s, name}, {u"url"_s, u"/desk/time#week"_s}},
    };
    PageServer::Response manifest;
    manifest.headers = "Content-Type: application/manifest+json\r\n";
    manifest.body =
        QJsonDocument(QJsonObject{{u"name"_s, u"Desk"_s}, {u"shortcuts"_s, shortcuts}}).toJson();
    server.SetResponse(u"/app.webmanifest"_s, manifest);
    PageServer::Response icon;
    icon.headers = "Content-Type: image/png\r\n";
    icon.body = Png(192);
    server.SetResponse(u"/icons/192.png"_s, icon);
    QTemporaryDir home, site;
    MakeProgramFolder(site.path());
    WriteAll(site.filePath(u"dat.ini"_s),
             "[config]\nu=" + server.Url(u"/desk/"_s).toUtf8().toBase64() + "\n");

    QString output;
    // A user whose language is German: a site that localizes its manifest is asked for German.
    const QByteArray lang = qgetenv("LANG");
    qputenv("LANG", "de_DE.UTF-8");
    const int installed =
        RunToolServed({u"install"_s, site.path(), u"--from-site"_s}, &output, home.path());
    qputenv("LANG", lang);
    QCOMPARE(installed, 0);
    const QList<QByteArray> languages = server.Headers(u"/app.webmanifest"_s, "Accept-Language");
    QCOMPARE(languages.size(), 1);
    QVERIFY2(languages[0].startsWith("de-DE"), languages[0].constData());
    QVERIFY2(output.contains(u"the shortcut \"Elsewhere\" is left out: "_s), qPrintable(output));
    QVERIFY2(output.contains(u"/desk/nameless is left out: it has no name"_s), qPrintable(output));
    QVERIFY(!server.Requested(u"/desk/other"_s));
    const QString applications = home.filePath(u".local/share/applications"_s);
    const QStringList entries = QDir(applications).entryList({u"corvella-*"_s});
    QCOMPARE(entries.size(), 1);
    const QString entryFile = applications + u'/' + entries[0];
    const QString app = entries[0].chopped(8);
    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(u"desktop-file-validate"_s, {entryFile});
    QVERIFY(validate.waitForFinished(10000));
    const QByteArray said = validate.readAll();
    QVERIFY2(validate.exitCode() == 0 && said.isEmpty(), said.constData());

    // Three groups, three commands: the entry's and the two actions'.
    const QByteArray entry = ReadAll(entryFile);
    QStringList groups, commands;
    for (const QByteArray& line : entry.split('\n')) {
        if (line.startsWith('['))
            groups << QString::fromUtf8(line);
        if (line.startsWith("Exec") || line.startsWith("TryExec"))
            commands << QString::fromUtf8(line);
    }
    QCOMPARE(groups, (QStringList{u"[Desktop Entry]"_s, u"[Desktop Action shortcut1]"_s,
                                  u"[Desktop Action shortcut2]"_s}));
    QCOMPARE(commands.size(), 4);
    QVERIFY(entry.contains("\nActions=shortcut1;shortcut2;\n"));
    LauncherPlan plan =
        PlanLauncherNamed(app, home.filePath(u".local/share"_s), home.filePath(u".config"_s));
    plan.folder = QFileInfo(site.path()).canonicalFilePath();
    const QList<LauncherAction> actions = InstalledActions(plan);
    QCOMPARE(actions.size(), 2);
    QCOMPARE(actions[0].name, u"Compose"_s);
    QCOMPARE(actions[0].address, QUrl(server.Url(u"/desk/compose?to=a%20b&x=%221%22%60$"_s)));
    QCOMPARE(QFileInfo(actions[0].iconFile).fileName(), app + u"-action-1.png"_s);
    QVERIFY(actions[0].iconFile.contains(u"/192x192/apps/"_s));
    QCOMPARE(actions[1].name, shown);
    QCOMPARE(actions[1].address, QUrl(server.Url(u"/desk/time#week"_s)));
    QVERIFY(actions[1].iconFile.isEmpty());
    // Each action's command is the program and its one option, the address one argument.
    for (const QString& command : commands.mid(2))
        QCOMPARE(ExecArguments(EntryValue(command.toUtf8(), u"Exec"_s)).mid(0, 2),
                 (QStringList{plan.folder + u"/corvella"_s, u"--open"_s}));

    // Uninstalled, nothing of the actions stays.
    QCOMPARE(RunTool({u"uninstall"_s, site.path()}, &output, home.path()), 0);
    QVERIFY2(Listing(home.filePath(u".local/share/icons"_s)).filter(app).isEmpty(),
             qPrintable(Listing(home.path()).join(u'\n')));
}

CORVELLA_TOOL_TEST_MAIN(TestIniFromSite)
#include "tst_ini_fromsite.moc"
