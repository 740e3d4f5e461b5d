// What makes a wrapped site feel like an app: a video call that shares the screen, and the
// deployment's own styles and scripts, on the real program and engine with pages from a local
// server.
#include "platform/literals/StringLiterals.h"
#include "support/BrowserSession.h"
#include "support/SessionBus.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace {

const QStringList SiteNames = {u"--webEngineArgs"_s,
                               u"--host-resolver-rules=MAP *.example.com 127.0.0.1, "
                               "MAP *.example.net 127.0.0.1"_s};

// The last report of `path`'s kind (/<kind>?<JSON>) the server was asked for, as an object.
QJsonObject Report(const PageServer& server, const QString& kind) {
    QJsonObject last;
    for (const QString& request : server.Requests())
        if (request.startsWith(u'/' + kind + u'?'))
            last = QJsonDocument::fromJson(
                       QUrl::fromPercentEncoding(request.section(u'?', 1).toUtf8()).toUtf8())
                       .object();
    return last;
}

bool Write(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// A document that reports, once loaded, what the deployment's style and scripts did to it:
// whether its banner shows, the scripts' marks in order, its title.
QByteArray ReportingPage(const QByteArray& kind, const QByteArray& more = {}) {
    return "<!doctype html><title>Page</title><div id=banner>Get our app</div>" + more +
           "<script>addEventListener('load', () => setTimeout(() => fetch('/" + kind +
           "?' + encodeURIComponent(JSON.stringify({banner: getComputedStyle("
           "document.getElementById('banner')).display, marks: (window.marks || []).join(),"
           " title: document.title}))), 300));</script>";
}

// A page that reports what its prefers-color-scheme says, as /scheme?{"dark": ...}.
const QByteArray SchemePage = "<!doctype html><title>Colours</title><script>fetch('/scheme?' + "
                              "encodeURIComponent(JSON.stringify({dark: matchMedia("
                              "'(prefers-color-scheme: dark)').matches})))</script>";

// The desktop portal's settings, as far as the colour preference goes.
class FakePortal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
  public:
    uint scheme = 0; // 1: prefers dark, 2: prefers light
  public slots:
    QDBusVariant Read(const QString& space, const QString& key) {
        if (space != u"org.freedesktop.appearance" || key != u"color-scheme")
            return QDBusVariant(QVariant());
        return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme)));
    }
};

} // namespace

class TestSiteApps : public QObject {
    Q_OBJECT
  private slots:
    void shareScreen_data();
    void shareScreen();
    void inject();
    void injectOthersMayChange_data();
    void injectOthersMayChange();
    void colors_data();
    void colors();
    void desktopColors_data();
    void desktopColors();
    void drop_data();
    void drop();
};

void TestSiteApps::shareScreen_data() {
    QTest::addColumn<QString>("request"); // what the page's button asks for
    QTest::addColumn<QString>("asks");    // what the "Permission" box says the site wants
    QTest::addColumn<QString>("answer");  // the key that answers it
    QTest::addColumn<QString>("outcome"); // "screen": a video track of the screen's size
    QTest::newRow("screen, allowed") << "getDisplayMedia({video: true})"
                                     << "wants to share your screen."
                                     << "alt+a"
                                     << "screen";
    QTest::newRow("screen, denied") << "getDisplayMedia({video: true})"
                                    << "wants to share your screen."
                                    << "Escape"
                                    << "NotAllowedError";
    // This desktop has no camera: the engine says so at once, as it did before.
    QTest::newRow("a camera, none here")
        << "getUserMedia({video: true})" << QString() << QString() << "NotFoundError";
}

// A page's request to share the screen asks in the "Permission" box, naming the site; Allow
// gives it the screen, Deny an error it knows.
void TestSiteApps::shareScreen() {
    QFETCH(QString, request);
    QFETCH(QString, asks);
    QFETCH(QString, answer);
    QFETCH(QString, outcome);
    BrowserSession s;
    QVERIFY(s.Start(PageWith("<button onclick=\"navigator.mediaDevices." + request.toUtf8() +
                             ".then(stream => { const t = stream.getVideoTracks()[0].getSettings();"
                             " fetch('/media?' + encodeURIComponent(JSON.stringify({result: "
                             "'screen', width: t.width, height: t.height}))) }, e => "
                             "fetch('/media?' + encodeURIComponent(JSON.stringify({result: "
                             "e.name}))))\">share</button>"),
                    u"Call"_s));
    QVERIFY(s.ClickControl());
    if (!asks.isEmpty()) {
        QVERIFY(s.run.WaitForErrorOutput(s.server.Url(QString()) + u" "_s + asks));
        QVERIFY(s.Answer(u"^Permission$"_s, {answer}));
    }
    QVERIFY2(QTest::qWaitFor([&] { return !Report(s.server, u"media"_s).isEmpty(); }, 20000),
             qPrintable(s.run.ErrorOutput()));
    const QJsonObject media = Report(s.server, u"media"_s);
    QCOMPARE(media.value(u"result"_s).toString(), outcome);
    if (outcome == u"screen") {
        const QSize screen = s.desktop.Screenshot().size();
        QCOMPARE(QSize(media.value(u"width"_s).toInt(), media.value(u"height"_s).toInt()), screen);
    }
}

// The deployment's styles apply and its scripts run, in name order, in the pages and frames of
// its site, and in nothing of another site; a script that throws or a file that cannot be read
// is a line on standard error, and the page goes on.
void TestSiteApps::inject() {
    BrowserSession s;
    const QString inject = s.run.Folder() + u"/inject"_s;
    QVERIFY(QDir().mkpath(inject));
    QVERIFY(Write(inject + u"/10-hide.css"_s, "#banner { display: none !important }"));
    QVERIFY(Write(inject + u"/20-first.js"_s, "window.marks = (window.marks || []).concat('first');"
                                              "document.title += ' adapted';"));
    QVERIFY(Write(inject + u"/30-throws.js"_s, "throw new Error('boom in the script');"));
    QVERIFY(Write(inject + u"/40-second.js"_s,
                  "window.marks = (window.marks || []).concat('second');"));
    QVERIFY(QFile::link(inject + u"/gone.css"_s, inject + u"/50-gone.css"_s));
    QVERIFY(Write(inject + u"/notes.txt"_s, "not a style nor a script"));
    s.run.AllowWarning(
        u"^corvella: warning: the deployment's script 30-throws\\.js: Error: boom "_s);
    s.run.AllowWarning(u"^corvella: warning: \\S+/inject/50-gone\\.css cannot be read "_s);
    s.server.SetPage(u"/own-frame"_s, ReportingPage("own-frame"));
    s.server.SetPage(u"/other-frame"_s, ReportingPage("other-frame"));
    s.run.SetArguments(SiteNames);
    s.host = u"app.example.com"_s;
    const QByteArray frames =
        "<iframe src='" + s.server.Url(u"/own-frame"_s, u"static.example.com"_s).toUtf8() +
        "'></iframe><iframe src='" +
        s.server.Url(u"/other-frame"_s, u"ads.example.net"_s).toUtf8() + "'></iframe>";
    QVERIFY(s.Start(ReportingPage("main", frames), u"Dashboard"_s));
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     return !Report(s.server, u"main"_s).isEmpty() &&
                            !Report(s.server, u"own-frame"_s).isEmpty() &&
                            !Report(s.server, u"other-frame"_s).isEmpty();
                 },
                 20000),
             qPrintable(s.run.ErrorOutput()));
    for (const QString& kind : {u"main"_s, u"own-frame"_s}) {
        const QJsonObject report = Report(s.server, kind);
        QCOMPARE(report.value(u"banner"_s).toString(), u"none"_s);
        QCOMPARE(report.value(u"marks"_s).toString(), u"first,second"_s);
        QCOMPARE(report.value(u"title"_s).toString(), u"Page adapted"_s);
    }
    const QJsonObject other = Report(s.server, u"other-frame"_s);
    QCOMPARE(other.value(u"banner"_s).toString(), u"block"_s);
    QCOMPARE(other.value(u"marks"_s).toString(), QString());
    QCOMPARE(other.value(u"title"_s).toString(), u"Page"_s);
    const QString said = s.run.ErrorOutput();
    QVERIFY2(said.contains(u"the deployment's script 30-throws.js: Error: boom in the script"_s),
             qPrintable(said));
    QVERIFY2(said.contains(u"50-gone.css cannot be read"_s), qPrintable(said));
    QVERIFY2(!said.contains(u"notes.txt"_s), qPrintable(said));
}

void TestSiteApps::injectOthersMayChange_data() {
    QTest::addColumn<bool>("folder"); // the folder others may write to, else the script
    QTest::newRow("a folder every user may write to") << true;
    QTest::newRow("a script every user may write to") << false;
}

// Another user's script would run in the user's signed-in pages: a folder "inject" or a script
// in it that another user could change is left out, and said; the page goes on.
void TestSiteApps::injectOthersMayChange() {
    QFETCH(bool, folder);
    BrowserSession s;
    const QString inject = s.run.Folder() + u"/inject"_s;
    QVERIFY(QDir().mkpath(inject));
    const QString script = inject + u"/20-first.js"_s;
    QVERIFY(Write(script, "document.title += ' adapted';"));
    const QString loose = folder ? inject : script;
    QVERIFY(QFile::setPermissions(loose, QFile::permissions(loose) | QFile::WriteOther));
    s.run.AllowWarning(u"^corvella: warning: "_s + QRegularExpression::escape(loose) +
                       u": others may write to it"_s);
    s.run.SetArguments(SiteNames);
    s.host = u"app.example.com"_s;
    QVERIFY(s.Start(ReportingPage("main", QByteArray()), u"Dashboard"_s));
    QVERIFY2(QTest::qWaitFor([&] { return !Report(s.server, u"main"_s).isEmpty(); }, 20000),
             qPrintable(s.run.ErrorOutput()));
    QCOMPARE(Report(s.server, u"main"_s).value(u"title"_s).toString(), u"Page"_s);
    const QString said = s.run.ErrorOutput();
    QVERIFY2(said.contains(folder ? u"/inject: others may write to it"_s
                                  : u"20-first.js: others may write to it"_s),
             qPrintable(said));
}

void TestSiteApps::colors_data() {
    QTest::addColumn<QString>("colors"); // the deployment's "colors"; empty: no key
    QTest::addColumn<bool>("dark");      // what the page's prefers-color-scheme says
    QTest::newRow("no key, a desktop without a preference") << QString() << false;
    QTest::newRow("dark") << u"dark"_s << true;
    QTest::newRow("Dark, as a user may write it") << u" Dark "_s << true;
    QTest::newRow("light") << u"light"_s << false;
}

// The colours a deployment asks the pages for reach their prefers-color-scheme.
void TestSiteApps::colors() {
    QFETCH(QString, colors);
    QFETCH(bool, dark);
    BrowserSession s;
    if (!colors.isEmpty())
        s.run.AddSetting(u"colors"_s, colors);
    QVERIFY(s.Start(SchemePage, u"Colours"_s));
    QVERIFY(QTest::qWaitFor([&] { return !Report(s.server, u"scheme"_s).isEmpty(); }, 20000));
    QCOMPARE(Report(s.server, u"scheme"_s).value(u"dark"_s).toBool(), dark);
}

void TestSiteApps::desktopColors_data() {
    QTest::addColumn<uint>("scheme");    // what the desktop's portal says
    QTest::addColumn<QString>("colors"); // the deployment's "colors"
    QTest::addColumn<bool>("first");     // dark in the first run
    QTest::addColumn<bool>("next");      // and in the next
    QTest::newRow("the desktop prefers dark") << 1u << QString() << false << true;
    QTest::newRow("the desktop prefers light") << 2u << QString() << false << false;
    QTest::newRow("the desktop prefers dark, the key says light")
        << 1u << u"light"_s << false << false;
}

// The desktop's colour preference, as its portal says it, reaches the pages from the start
// after the program heard it (the engine takes it only as it starts).
void TestSiteApps::desktopColors() {
    QFETCH(uint, scheme);
    QFETCH(QString, colors);
    QFETCH(bool, first);
    QFETCH(bool, next);
    BrowserSession s;
    QVERIFY(s.desktop.Ready());
    SessionBus bus({{u"DISPLAY"_s, s.desktop.Display()}});
    QVERIFY(bus.Ready());
    QDBusConnection portalBus = bus.Connect(u"portal"_s);
    FakePortal portal;
    portal.scheme = scheme;
    QVERIFY(portalBus.registerObject(u"/org/freedesktop/portal/desktop"_s, &portal,
                                     QDBusConnection::ExportAllSlots));
    QVERIFY(portalBus.registerService(u"org.freedesktop.portal.Desktop"_s));
    s.run.SetEnvironment(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.Address());
    if (!colors.isEmpty())
        s.run.AddSetting(u"colors"_s, colors);
    QVERIFY(s.Start(SchemePage, u"Colours"_s));
    QVERIFY(QTest::qWaitFor([&] { return !Report(s.server, u"scheme"_s).isEmpty(); }, 20000));
    QCOMPARE(Report(s.server, u"scheme"_s).value(u"dark"_s).toBool(), first);
    if (scheme == 1 && colors.isEmpty())
        QVERIFY(s.run.WaitForErrorOutput(u"the desktop prefers dark colours"_s));
    else
        QTest::qWait(1000); // nothing comes: it says nothing of the desktop's colours
    s.run.Process().terminate();
    QCOMPARE(s.run.WaitForExit(), 0);
    const int before = static_cast<int>(s.server.Requests().size());
    QVERIFY(!(s.window = s.run.StartOn(s.server.Url(u"/main"_s), u"Colours"_s)).isEmpty());
    QVERIFY(QTest::qWaitFor(
        [&] { return !s.server.Requests().mid(before).filter(u"/scheme?"_s).isEmpty(); }, 20000));
    QCOMPARE(Report(s.server, u"scheme"_s).value(u"dark"_s).toBool(), next);
}

QTEST_GUILESS_MAIN(TestSiteApps)
#include "tst_siteapps.moc"

void TestSiteApps::drop_data() {
    QTest::addColumn<QString>("what"); // "file": a file of the user's; "link": a web address
    QTest::addColumn<bool>("onZone");  // dropped on the page's drop zone, or beside it
    QTest::newRow("a file beside the drop zone") << u"file"_s << false;
    QTest::newRow("a link beside the drop zone") << u"link"_s << false;
    QTest::newRow("a file on the drop zone") << u"file"_s << true;
}

// Something dropped where the page takes no drops leaves the page where it is; the page's own
// drop zone receives a file dropped on it (an upload by drag and drop).
void TestSiteApps::drop() {
    QFETCH(QString, what);
    QFETCH(bool, onZone);
    BrowserSession s;
    // The drop zone covers the page's top-left, where PageWith's controls are; the page says
    // where it is every quarter second.
    QVERIFY(s.Start(
        PageWith("<button id=zone>drop here</button><script>"
                 "zone.addEventListener('dragover', e => e.preventDefault());"
                 "zone.addEventListener('drop', e => { e.preventDefault(); fetch('/dropped?' + "
                 "encodeURIComponent([...e.dataTransfer.files].map(f => f.name).join())) });"
                 "setInterval(() => fetch('/here'), 250);</script>"),
        u"Uploads"_s));
    QVERIFY(s.PointAt(100, 120));
    const QString file = s.run.Folder() + u"/report.txt"_s;
    QVERIFY(Write(file, "the user's own file\n"));
    const QString dragged = what == u"file" ? file : s.server.Url(u"/elsewhere"_s);

    QProcess source;
    source.setProcessEnvironment(s.desktop.Environment());
    source.start(QStringLiteral(CORVELLA_DRAG_SOURCE), {dragged});
    QString sourceWindow;
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QStringList found = s.desktop.SearchName(u"^Drag source$"_s);
            sourceWindow = found.isEmpty() ? QString() : found.last();
            return !sourceWindow.isEmpty() && s.desktop.IsViewable(sourceWindow);
        },
        10000));
    // Beside the program's window, clear of it.
    const QRect page = s.desktop.Geometry(s.window);
    s.desktop.X(u"xdotool"_s, {u"windowmove"_s, u"--sync"_s, sourceWindow,
                               QString::number(page.right() + 60), QString::number(page.top())});
    // Press in the source, then move over the page in steps, as a hand does, and let go.
    const QRect from = s.desktop.Geometry(sourceWindow);
    const QPoint start = from.center();
    const QPoint end = page.topLeft() + (onZone ? QPoint(100, 120) : QPoint(550, 400));
    s.desktop.X(u"xdotool"_s, {u"mousemove"_s, u"--sync"_s, QString::number(start.x()),
                               QString::number(start.y()), u"mousedown"_s, u"1"_s});
    for (int step = 1; step <= 12; ++step) {
        const QPoint at = start + (end - start) * step / 12;
        s.desktop.X(u"xdotool"_s,
                    {u"mousemove"_s, QString::number(at.x()), QString::number(at.y())});
        QTest::qWait(60); // the hand's pace, of the gesture itself: no wait for anything
    }
    // The hand rests over the target before it lets go, as a user's does. (The target's answer
    // to the last move would be the event to wait for, but one that takes no drop gives none
    // the source can report.)
    QTest::qWait(300);
    s.desktop.X(u"xdotool"_s, {u"mouseup"_s, u"1"_s});
    QVERIFY2(source.waitForFinished(10000), "the drag never ended");
    const QString outcome = QString::fromUtf8(source.readAllStandardOutput()).trimmed();

    if (onZone) {
        QVERIFY2(
            QTest::qWaitFor([&] { return s.server.Requested(u"/dropped?report.txt"_s); }, 10000),
            qPrintable(u"the drag ended with \"%1\"; the program wrote:\n%2"_s.arg(
                outcome, s.run.ErrorOutput())));
        return;
    }
    // The page still says where it is, a while after the drop; nothing took its place.
    const qsizetype before = s.server.Requests().count(u"/here"_s);
    QVERIFY2(
        QTest::qWaitFor([&] { return s.server.Requests().count(u"/here"_s) >= before + 6; }, 10000),
        qPrintable(u"the page went quiet after the drop (\"%1\")"_s.arg(outcome)));
    QVERIFY(!s.server.Requested(u"/elsewhere"_s));
    QVERIFY(!s.server.Requested(u"/dropped"_s));
}
