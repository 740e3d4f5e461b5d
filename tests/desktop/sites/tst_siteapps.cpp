// What makes a wrapped site feel like an app: a video call that shares the screen, and the
// deployment's own styles and scripts, on the real program and engine with pages from a local
// server.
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

const QStringList SiteNames = {u"--webEngineArgs"_qs,
                               u"--host-resolver-rules=MAP *.example.com 127.0.0.1, "
                               "MAP *.example.net 127.0.0.1"_qs};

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
                    u"Call"_qs));
    QVERIFY(s.ClickControl());
    if (!asks.isEmpty()) {
        QVERIFY(s.run.WaitForErrorOutput(s.server.Url(QString()) + u" "_qs + asks));
        QVERIFY(s.Answer(u"^Permission$"_qs, {answer}));
    }
    QVERIFY2(QTest::qWaitFor([&] { return !Report(s.server, u"media"_qs).isEmpty(); }, 20000),
             qPrintable(s.run.ErrorOutput()));
    const QJsonObject media = Report(s.server, u"media"_qs);
    QCOMPARE(media.value(u"result"_qs).toString(), outcome);
    if (outcome == u"screen") {
        const QSize screen = s.desktop.Screenshot().size();
        QCOMPARE(QSize(media.value(u"width"_qs).toInt(), media.value(u"height"_qs).toInt()),
                 screen);
    }
}

// The deployment's styles apply and its scripts run, in name order, in the pages and frames of
// its site, and in nothing of another site; a script that throws or a file that cannot be read
// is a line on standard error, and the page goes on.
void TestSiteApps::inject() {
    BrowserSession s;
    const QString inject = s.run.Folder() + u"/inject"_qs;
    QVERIFY(QDir().mkpath(inject));
    QVERIFY(Write(inject + u"/10-hide.css"_qs, "#banner { display: none !important }"));
    QVERIFY(Write(inject + u"/20-first.js"_qs,
                  "window.marks = (window.marks || []).concat('first');"
                  "document.title += ' adapted';"));
    QVERIFY(Write(inject + u"/30-throws.js"_qs, "throw new Error('boom in the script');"));
    QVERIFY(Write(inject + u"/40-second.js"_qs,
                  "window.marks = (window.marks || []).concat('second');"));
    QVERIFY(QFile::link(inject + u"/gone.css"_qs, inject + u"/50-gone.css"_qs));
    QVERIFY(Write(inject + u"/notes.txt"_qs, "not a style nor a script"));
    s.server.SetPage(u"/own-frame"_qs, ReportingPage("own-frame"));
    s.server.SetPage(u"/other-frame"_qs, ReportingPage("other-frame"));
    s.run.SetArguments(SiteNames);
    s.host = u"app.example.com"_qs;
    const QByteArray frames =
        "<iframe src='" + s.server.Url(u"/own-frame"_qs, u"static.example.com"_qs).toUtf8() +
        "'></iframe><iframe src='" +
        s.server.Url(u"/other-frame"_qs, u"ads.example.net"_qs).toUtf8() + "'></iframe>";
    QVERIFY(s.Start(ReportingPage("main", frames), u"Dashboard"_qs));
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     return !Report(s.server, u"main"_qs).isEmpty() &&
                            !Report(s.server, u"own-frame"_qs).isEmpty() &&
                            !Report(s.server, u"other-frame"_qs).isEmpty();
                 },
                 20000),
             qPrintable(s.run.ErrorOutput()));
    for (const QString& kind : {u"main"_qs, u"own-frame"_qs}) {
        const QJsonObject report = Report(s.server, kind);
        QCOMPARE(report.value(u"banner"_qs).toString(), u"none"_qs);
        QCOMPARE(report.value(u"marks"_qs).toString(), u"first,second"_qs);
        QCOMPARE(report.value(u"title"_qs).toString(), u"Page adapted"_qs);
    }
    const QJsonObject other = Report(s.server, u"other-frame"_qs);
    QCOMPARE(other.value(u"banner"_qs).toString(), u"block"_qs);
    QCOMPARE(other.value(u"marks"_qs).toString(), QString());
    QCOMPARE(other.value(u"title"_qs).toString(), u"Page"_qs);
    const QString said = s.run.ErrorOutput();
    QVERIFY2(said.contains(u"the deployment's script 30-throws.js: Error: boom in the script"_qs),
             qPrintable(said));
    QVERIFY2(said.contains(u"50-gone.css cannot be read"_qs), qPrintable(said));
    QVERIFY2(!said.contains(u"notes.txt"_qs), qPrintable(said));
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
    const QString inject = s.run.Folder() + u"/inject"_qs;
    QVERIFY(QDir().mkpath(inject));
    const QString script = inject + u"/20-first.js"_qs;
    QVERIFY(Write(script, "document.title += ' adapted';"));
    const QString loose = folder ? inject : script;
    QVERIFY(QFile::setPermissions(loose, QFile::permissions(loose) | QFile::WriteOther));
    s.run.SetArguments(SiteNames);
    s.host = u"app.example.com"_qs;
    QVERIFY(s.Start(ReportingPage("main", QByteArray()), u"Dashboard"_qs));
    QVERIFY2(QTest::qWaitFor([&] { return !Report(s.server, u"main"_qs).isEmpty(); }, 20000),
             qPrintable(s.run.ErrorOutput()));
    QCOMPARE(Report(s.server, u"main"_qs).value(u"title"_qs).toString(), u"Page"_qs);
    const QString said = s.run.ErrorOutput();
    QVERIFY2(said.contains(folder ? u"/inject: others may write to it"_qs
                                  : u"20-first.js: others may write to it"_qs),
             qPrintable(said));
}

void TestSiteApps::colors_data() {
    QTest::addColumn<QString>("colors"); // the deployment's "colors"; empty: no key
    QTest::addColumn<bool>("dark");      // what the page's prefers-color-scheme says
    QTest::newRow("no key, a desktop without a preference") << QString() << false;
    QTest::newRow("dark") << u"dark"_qs << true;
    QTest::newRow("Dark, as a user may write it") << u" Dark "_qs << true;
    QTest::newRow("light") << u"light"_qs << false;
}

// The colours a deployment asks the pages for reach their prefers-color-scheme.
void TestSiteApps::colors() {
    QFETCH(QString, colors);
    QFETCH(bool, dark);
    BrowserSession s;
    if (!colors.isEmpty())
        s.run.AddSetting(u"colors"_qs, colors);
    QVERIFY(s.Start(SchemePage, u"Colours"_qs));
    QVERIFY(QTest::qWaitFor([&] { return !Report(s.server, u"scheme"_qs).isEmpty(); }, 20000));
    QCOMPARE(Report(s.server, u"scheme"_qs).value(u"dark"_qs).toBool(), dark);
}

void TestSiteApps::desktopColors_data() {
    QTest::addColumn<uint>("scheme");    // what the desktop's portal says
    QTest::addColumn<QString>("colors"); // the deployment's "colors"
    QTest::addColumn<bool>("first");     // dark in the first run
    QTest::addColumn<bool>("next");      // and in the next
    QTest::newRow("the desktop prefers dark") << 1u << QString() << false << true;
    QTest::newRow("the desktop prefers light") << 2u << QString() << false << false;
    QTest::newRow("the desktop prefers dark, the key says light")
        << 1u << u"light"_qs << false << false;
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
    SessionBus bus({{u"DISPLAY"_qs, s.desktop.Display()}});
    QVERIFY(bus.Ready());
    QDBusConnection portalBus = bus.Connect(u"portal"_qs);
    FakePortal portal;
    portal.scheme = scheme;
    QVERIFY(portalBus.registerObject(u"/org/freedesktop/portal/desktop"_qs, &portal,
                                     QDBusConnection::ExportAllSlots));
    QVERIFY(portalBus.registerService(u"org.freedesktop.portal.Desktop"_qs));
    s.run.SetEnvironment(u"DBUS_SESSION_BUS_ADDRESS"_qs, bus.Address());
    if (!colors.isEmpty())
        s.run.AddSetting(u"colors"_qs, colors);
    QVERIFY(s.Start(SchemePage, u"Colours"_qs));
    QVERIFY(QTest::qWaitFor([&] { return !Report(s.server, u"scheme"_qs).isEmpty(); }, 20000));
    QCOMPARE(Report(s.server, u"scheme"_qs).value(u"dark"_qs).toBool(), first);
    if (scheme == 1 && colors.isEmpty())
        QVERIFY(s.run.WaitForErrorOutput(u"the desktop prefers dark colours"_qs));
    else
        QTest::qWait(1000); // nothing comes: it says nothing of the desktop's colours
    s.run.Process().terminate();
    QCOMPARE(s.run.WaitForExit(), 0);
    const int before = static_cast<int>(s.server.Requests().size());
    QVERIFY(!(s.window = s.run.StartOn(s.server.Url(u"/main"_qs), u"Colours"_qs)).isEmpty());
    QVERIFY(QTest::qWaitFor(
        [&] { return !s.server.Requests().mid(before).filter(u"/scheme?"_qs).isEmpty(); }, 20000));
    QCOMPARE(Report(s.server, u"scheme"_qs).value(u"dark"_qs).toBool(), next);
}

QTEST_GUILESS_MAIN(TestSiteApps)
#include "tst_siteapps.moc"

void TestSiteApps::drop_data() {
    QTest::addColumn<QString>("what"); // "file": a file of the user's; "link": a web address
    QTest::addColumn<bool>("onZone");  // dropped on the page's drop zone, or beside it
    QTest::newRow("a file beside the drop zone") << u"file"_qs << false;
    QTest::newRow("a link beside the drop zone") << u"link"_qs << false;
    QTest::newRow("a file on the drop zone") << u"file"_qs << true;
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
        u"Uploads"_qs));
    QVERIFY(s.PointAt(100, 120));
    const QString file = s.run.Folder() + u"/report.txt"_qs;
    QVERIFY(Write(file, "the user's own file\n"));
    const QString dragged = what == u"file" ? file : s.server.Url(u"/elsewhere"_qs);

    QProcess source;
    source.setProcessEnvironment(s.desktop.Environment());
    source.start(QStringLiteral(CORVELLA_DRAG_SOURCE), {dragged});
    QString sourceWindow;
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QStringList found = s.desktop.SearchName(u"^Drag source$"_qs);
            sourceWindow = found.isEmpty() ? QString() : found.last();
            return !sourceWindow.isEmpty() && s.desktop.IsViewable(sourceWindow);
        },
        10000));
    // Beside the program's window, clear of it.
    const QRect page = s.desktop.Geometry(s.window);
    s.desktop.X(u"xdotool"_qs, {u"windowmove"_qs, u"--sync"_qs, sourceWindow,
                                QString::number(page.right() + 60), QString::number(page.top())});
    // Press in the source, then move over the page in steps, as a hand does, and let go.
    const QRect from = s.desktop.Geometry(sourceWindow);
    const QPoint start = from.center();
    const QPoint end = page.topLeft() + (onZone ? QPoint(100, 120) : QPoint(550, 400));
    s.desktop.X(u"xdotool"_qs, {u"mousemove"_qs, u"--sync"_qs, QString::number(start.x()),
                                QString::number(start.y()), u"mousedown"_qs, u"1"_qs});
    for (int step = 1; step <= 12; ++step) {
        const QPoint at = start + (end - start) * step / 12;
        s.desktop.X(u"xdotool"_qs,
                    {u"mousemove"_qs, QString::number(at.x()), QString::number(at.y())});
        QTest::qWait(60); // the hand's pace, of the gesture itself: no wait for anything
    }
    // The hand rests over the target before it lets go, as a user's does. (The target's answer
    // to the last move would be the event to wait for, but one that takes no drop gives none
    // the source can report.)
    QTest::qWait(300);
    s.desktop.X(u"xdotool"_qs, {u"mouseup"_qs, u"1"_qs});
    QVERIFY2(source.waitForFinished(10000), "the drag never ended");
    const QString outcome = QString::fromUtf8(source.readAllStandardOutput()).trimmed();

    if (onZone) {
        QVERIFY2(
            QTest::qWaitFor([&] { return s.server.Requested(u"/dropped?report.txt"_qs); }, 10000),
            qPrintable(u"the drag ended with \"%1\"; the program wrote:\n%2"_qs.arg(
                outcome, s.run.ErrorOutput())));
        return;
    }
    // The page still says where it is, a while after the drop; nothing took its place.
    const qsizetype before = s.server.Requests().count(u"/here"_qs);
    QVERIFY2(QTest::qWaitFor([&] { return s.server.Requests().count(u"/here"_qs) >= before + 6; },
                             10000),
             qPrintable(u"the page went quiet after the drop (\"%1\")"_qs.arg(outcome)));
    QVERIFY(!s.server.Requested(u"/elsewhere"_qs));
    QVERIFY(!s.server.Requested(u"/dropped"_qs));
}
