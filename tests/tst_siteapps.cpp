// What makes a wrapped site feel like an app: a video call that shares the screen, and the
// deployment's own styles and scripts, on the real program and engine with pages from a local
// server.
#include "support/BrowserSession.h"
#include "support/Waiting.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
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

} // namespace

class TestSiteApps : public QObject {
    Q_OBJECT
  private slots:
    void shareScreen_data();
    void shareScreen();
    void inject();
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
    QVERIFY2(WaitUntil([&] { return !Report(s.server, u"media"_qs).isEmpty(); }, 20000),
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
    QVERIFY2(WaitUntil(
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

QTEST_GUILESS_MAIN(TestSiteApps)
#include "tst_siteapps.moc"
