// What a user has in every browser, in the real program on the test desktop: zoom that is
// kept, find in page, the page menu, spelling, the unread count on the icon, and what a
// screen reader reads.
#include "support/BrowserSession.h"
#include "support/PageReader.h"
#include "support/ScreenReader.h"
#include "support/SessionBus.h"
#include "support/StatusNotifierWatcher.h"

#include <QDBusConnection>
#include <QDirIterator>
#include <QTest>
#include <QUrl>

namespace {

// The engine asks every name of these test sites from the local server.
const QStringList SiteNames = {u"--webEngineArgs"_qs,
                               u"--host-resolver-rules=MAP *.example.com 127.0.0.1"_qs};

// A page that notes its zoom at its second frame. The engine hands a new document's renderer
// the view's zoom as the document commits, which on a busy machine now and then reaches it just
// after its first frame was begun; the engine's interface has no way to set it sooner.
const QByteArray ZoomPage = "<!doctype html><html><head><title>Zoom</title><script>"
                            "requestAnimationFrame(() => requestAnimationFrame("
                            "  () => window.earlyZoom = devicePixelRatio))"
                            "</script></head>"
                            "<body style='margin:0;height:2000px'>text</body></html>";

// The zoom a page of `address` has, and had at its second frame; 0 while there is no such page.
std::pair<double, double> ZoomOf(const PageReader& reader, const QString& address) {
    const QVariant now = reader.Evaluate(u"devicePixelRatio"_qs, address, 3000);
    const QVariant first = reader.Evaluate(u"window.earlyZoom"_qs, address, 3000);
    if (!now.isValid() || !first.isValid())
        return {0, 0};
    return {now.toDouble(), first.toDouble()};
}

// A run in the user's language that reports what its find bar and page menu show.
void Prepare(BrowserSession& s, const QString& language, const PageReader& reader) {
    s.run.SetEnvironment(u"LANG"_qs, language + u".UTF-8"_qs);
    s.run.SetEnvironment(u"QT_LOGGING_RULES"_qs,
                         u"qt.webenginecontext.info=false;corvella.browser.debug=true"_qs);
    s.run.SetEnvironment(reader.Environment().first, reader.Environment().second);
}

// Waits until the page is loaded and has drawn a frame (the engine drops input before its
// first), activates the window, clicks the page's empty bottom right and waits until the page
// has the keyboard.
bool Focus(BrowserSession& s, const PageReader& reader) {
    const QString page = u"/main"_qs;
    if (!QTest::qWaitFor(
            [&] {
                return reader.Evaluate(u"document.readyState"_qs, page) == QVariant(u"complete"_qs);
            },
            20000))
        return false;
    reader.Evaluate(
        u"requestAnimationFrame(() => requestAnimationFrame(() => window.drawn = true))"_qs, page);
    if (!QTest::qWaitFor(
            [&] { return reader.Evaluate(u"window.drawn === true"_qs, page).toBool(); }, 10000))
        return false;
    if (!s.desktop.Activate(s.window))
        return false;
    s.desktop.X(u"xdotool"_qs, {u"mousemove"_qs, u"--window"_qs, s.window, u"600"_qs, u"400"_qs,
                                u"click"_qs, u"1"_qs});
    return QTest::qWaitFor(
        [&] { return reader.Evaluate(u"document.hasFocus()"_qs, page).toBool(); }, 10000);
}

bool Near(double a, double b) {
    return std::abs(a - b) < 0.01;
}

// The page of `address` is at `zoom` and was from its start; says what it was when not.
bool Zoomed(const PageReader& reader, const QString& address, double zoom) {
    const auto [now, first] = ZoomOf(reader, address);
    if (Near(now, zoom) && Near(first, zoom))
        return true;
    qWarning("%s: %g, at its second frame %g; expected %g", qPrintable(address), now, first, zoom);
    return false;
}

// A run on a session bus of the test's own, with a tray host on it, read through the engine's
// debugging protocol: where a test hears what a dock hears.
struct DockSession {
    SessionBus bus;
    QDBusConnection connection = bus.Connect(u"dock"_qs);
    StatusNotifierWatcher watcher{connection};
    BrowserSession s;
    PageReader reader;

    DockSession() {
        s.run.SetEnvironment(reader.Environment().first, reader.Environment().second);
        s.run.SetEnvironment(u"DBUS_SESSION_BUS_ADDRESS"_qs, bus.Address());
    }
    // Serves the tray host, and hands what the launcher hears to `listener`'s
    // launcherUpdate(QString, QVariantMap).
    bool Ready(QObject* listener) {
        return bus.Ready() && watcher.Serve() &&
               connection.connect(QString(), QString(), u"com.canonical.Unity.LauncherEntry"_qs,
                                  u"Update"_qs, listener,
                                  SLOT(launcherUpdate(QString, QVariantMap)));
    }
};

} // namespace

class TestEveryday : public QObject {
    Q_OBJECT
  public slots:
    // What a dock hears on the bus.
    void launcherUpdate(const QString& uri, const QVariantMap& properties) {
        launcher_ << std::pair(uri, properties);
    }

  private slots:
    void zoom_data();
    void zoom();
    void zoomOverFrames_data();
    void zoomOverFrames();
    void find_data();
    void find();
    void pageMenu_data();
    void pageMenu();
    void spelling_data();
    void spelling();
    void unread_data();
    void unread();
    void pageScriptsCannotDriveTheProgram_data();
    void pageScriptsCannotDriveTheProgram();
    void screenReader();

  private:
    QList<std::pair<QString, QVariantMap>> launcher_;
};

void TestEveryday::zoom_data() {
    QTest::addColumn<QString>("start");      // the deployment's "zoom"
    QTest::addColumn<QStringList>("steps");  // "key:<keys>" or "wheel:<up|down>", in run 1
    QTest::addColumn<double>("chosen");      // the zoom after them
    QTest::addColumn<double>("otherHost");   // of another host, in run 2
    QTest::addColumn<double>("otherFolder"); // of the same host in another deployment
    QTest::newRow("Ctrl+plus twice")
        << QString() << QStringList{u"key:ctrl+plus"_qs, u"key:ctrl+equal"_qs} << 1.25 << 1.0
        << 1.0;
    QTest::newRow("Ctrl+minus") << QString() << QStringList{u"key:ctrl+minus"_qs} << 0.9 << 1.0
                                << 1.0;
    QTest::newRow("Ctrl+wheel") << QString() << QStringList{u"wheel:up"_qs} << 1.1 << 1.0 << 1.0;
    QTest::newRow("starting zoom") << u"150"_qs << QStringList() << 1.5 << 1.5 << 1.0;
    QTest::newRow("the user's choice over it")
        << u"150%"_qs << QStringList{u"wheel:down"_qs} << 1.25 << 1.5 << 1.0;
    QTest::newRow("Ctrl+0 goes back to it")
        << u"150"_qs << QStringList{u"key:ctrl+plus"_qs, u"key:ctrl+0"_qs} << 1.5 << 1.5 << 1.0;
}

// The user zooms a page of the site; the next run shows the site's pages at that zoom from
// their first frame, and nothing else.
void TestEveryday::zoom() {
    QFETCH(QString, start);
    QFETCH(QStringList, steps);
    QFETCH(double, chosen);
    QFETCH(double, otherHost);
    QFETCH(double, otherFolder);
    BrowserSession s;
    for (const QString& path : {u"/main"_qs, u"/second"_qs})
        s.server.SetPage(path, ZoomPage);
    PageReader reader;
    s.run.SetEnvironment(reader.Environment().first, reader.Environment().second);
    s.run.SetArguments(SiteNames);
    if (!start.isEmpty())
        s.run.AddSetting(u"zoom"_qs, start);
    const QString main = s.server.Url(u"/main"_qs, u"app.example.com"_qs);
    s.window = s.run.StartOn(main, u"Zoom"_qs, QSize(700, 500));
    QVERIFY(!s.window.isEmpty());
    const double begin = start.isEmpty() ? 1.0 : start.remove(u'%').toDouble() / 100;
    std::pair<double, double> zoom;
    QVERIFY2(
        QTest::qWaitFor([&] { return Near((zoom = ZoomOf(reader, main)).first, begin); }, 20000),
        qPrintable(QString::number(zoom.first) + s.run.ErrorOutput()));
    QVERIFY2(Near(zoom.second, begin), qPrintable(QString::number(zoom.second)));

    QVERIFY(Focus(s, reader));
    for (const QString& step : steps) {
        const double before = ZoomOf(reader, main).first;
        const QString what = step.section(u':', 1);
        if (step.startsWith(u"key:")) {
            s.desktop.X(u"xdotool"_qs, {u"key"_qs, what});
        } else {
            s.desktop.X(u"xdotool"_qs, {u"keydown"_qs, u"ctrl"_qs});
            s.desktop.X(u"xdotool"_qs, {u"click"_qs, what == u"up" ? u"4"_qs : u"5"_qs});
            s.desktop.X(u"xdotool"_qs, {u"keyup"_qs, u"ctrl"_qs});
        }
        QVERIFY2(QTest::qWaitFor([&] { return !Near(ZoomOf(reader, main).first, before); }, 10000),
                 qPrintable(step));
    }
    QVERIFY2(Near(ZoomOf(reader, main).first, chosen),
             qPrintable(QString::number(ZoomOf(reader, main).first) + s.run.ErrorOutput()));

    // The next run: the host's pages at the chosen zoom from the start, another host's not.
    s.run.Process().terminate();
    QCOMPARE(s.run.WaitForExit(), 0);
    s.window = s.run.StartOn(main, u"Zoom"_qs, QSize(700, 500));
    QVERIFY(!s.window.isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return ZoomOf(reader, main).first > 0; }, 20000));
    QVERIFY(Zoomed(reader, main, chosen));
    const QString second = s.server.Url(u"/second"_qs, u"app.example.com"_qs);
    reader.Evaluate(u"location.href = '%1'"_qs.arg(second), main);
    QVERIFY(QTest::qWaitFor([&] { return ZoomOf(reader, second).first > 0; }, 20000));
    QVERIFY(Zoomed(reader, second, chosen));
    const QString other = s.server.Url(u"/main"_qs, u"other.example.com"_qs);
    reader.Evaluate(u"location.href = '%1'"_qs.arg(other), second);
    QVERIFY(QTest::qWaitFor([&] { return ZoomOf(reader, other).first > 0; }, 20000));
    // Only once it is there: the engine gives another site's page a renderer of its own, where
    // it begins at 100 %.
    QVERIFY(QTest::qWaitFor([&] { return Near(ZoomOf(reader, other).first, otherHost); }, 10000));
    s.run.Process().terminate();
    QCOMPARE(s.run.WaitForExit(), 0);

    // Another deployment of the same user, on the same host, without a starting zoom.
    ProgramRun another(s.desktop);
    another.ShareSession(s.run);
    another.SetEnvironment(reader.Environment().first, reader.Environment().second);
    another.SetArguments(SiteNames);
    QVERIFY(!another.StartOn(main, u"Zoom"_qs, QSize(700, 500)).isEmpty());
    QVERIFY(QTest::qWaitFor([&] { return ZoomOf(reader, main).first > 0; }, 20000));
    QVERIFY(Zoomed(reader, main, otherFolder));
}

void TestEveryday::zoomOverFrames_data() {
    QTest::addColumn<QString>("frameHost");
    QTest::addColumn<double>("zoom"); // after a turn of Ctrl and the wheel over the frame
    QTest::newRow("a frame of the page's origin") << "app.example.com" << 1.1;
    QTest::newRow("a frame of another site") << "ads.example.net" << 1.0;
}

// Over a frame of its own, the page zooms as over itself; a frame of another site has no way to
// the program's zoom, and the engine's own zoom stays out.
void TestEveryday::zoomOverFrames() {
    QFETCH(QString, frameHost);
    QFETCH(double, zoom);
    BrowserSession s;
    PageReader reader;
    s.run.SetEnvironment(reader.Environment().first, reader.Environment().second);
    s.run.SetArguments({SiteNames[0], SiteNames[1] + u", MAP *.example.net 127.0.0.1"_qs});
    s.host = u"app.example.com"_qs;
    s.server.SetPage(u"/frame"_qs, "<!doctype html><body style='height:2000px'>frame"
                                   "<script>fetch('/frame-ready')</script></body>");
    s.server.SetPage(u"/frame-ready"_qs, "ready");
    const QString frame = s.server.Url(u"/frame"_qs, frameHost);
    QVERIFY(s.Start("<!doctype html><title>Frames</title><body style='margin:0'><iframe src='" +
                    frame.toUtf8() +
                    "' style='border:0;width:400px;height:250px'></iframe></body>"));
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/frame-ready"_qs); }, 20000));
    QVERIFY(Focus(s, reader));
    const QString main = s.server.Url(u"/main"_qs, s.host);
    QCOMPARE(reader.Evaluate(u"devicePixelRatio"_qs, main).toDouble(), 1.0);
    s.desktop.X(u"xdotool"_qs, {u"mousemove"_qs, u"--window"_qs, s.window, u"150"_qs, u"150"_qs});
    s.desktop.X(u"xdotool"_qs, {u"keydown"_qs, u"ctrl"_qs});
    s.desktop.X(u"xdotool"_qs, {u"click"_qs, u"4"_qs});
    s.desktop.X(u"xdotool"_qs, {u"keyup"_qs, u"ctrl"_qs});
    if (zoom == 1.0)
        QTest::qWait(1500); // nothing comes
    QVERIFY2(
        QTest::qWaitFor(
            [&] { return Near(reader.Evaluate(u"devicePixelRatio"_qs, main).toDouble(), zoom); },
            10000),
        qPrintable(reader.Evaluate(u"devicePixelRatio"_qs, main).toString()));
    // The page's world does not see the program's.
    QCOMPARE(reader.Evaluate(u"typeof window['\\u2063corvellaTurn']"_qs, main),
             QVariant(u"undefined"_qs));
}

void TestEveryday::find_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("script"); // the page's own
    // "key:<keys>", "type:<text>", "saw:<line on standard error>", "got:<request>"
    QTest::addColumn<QStringList>("steps");
    const QByteArray none;
    QTest::newRow("matches counted")
        << u"en_US"_qs << none
        << QStringList{u"key:ctrl+f"_qs,       u"saw:find bar opened"_qs, u"type:apple"_qs,
                       u"saw:find: 1 of 5"_qs, u"key:Return"_qs,          u"saw:find: 2 of 5"_qs,
                       u"key:F3"_qs,           u"saw:find: 3 of 5"_qs,    u"key:shift+Return"_qs,
                       u"saw:find: 2 of 5"_qs, u"key:shift+F3"_qs,        u"saw:find: 1 of 5"_qs};
    QTest::newRow("no match") << u"en_US"_qs << none
                              << QStringList{u"key:F3"_qs, u"saw:find bar opened"_qs,
                                             u"type:pear"_qs, u"saw:find: No match"_qs};
    QTest::newRow("in Chinese") << u"zh_CN"_qs << none
                                << QStringList{u"key:ctrl+f"_qs, u"type:apple"_qs,
                                               u"saw:find: 第 1 项，共 5 项"_qs, u"type:x"_qs,
                                               u"saw:find: 无匹配项"_qs};
    QTest::newRow("Esc gives the page the keyboard")
        << u"en_US"_qs << none
        << QStringList{u"key:ctrl+f"_qs, u"type:apple"_qs,          u"saw:find: 1 of 5"_qs,
                       u"key:Escape"_qs, u"saw:find bar closed"_qs, u"type:q"_qs,
                       u"got:/key?q"_qs};
    QTest::newRow("a page that takes Ctrl+F")
        << u"en_US"_qs
        << QByteArray("addEventListener('keydown', e => { if (e.ctrlKey && e.key == 'f') "
                      "e.preventDefault() })")
        << QStringList{u"key:ctrl+f"_qs, u"got:/key?f"_qs, u"type:z"_qs, u"got:/key?z"_qs};
}

// Find in the page: the bar counts the matches in the user's language, goes through them,
// closes with Esc; the window keeps its size; a page that takes Ctrl+F keeps it.
void TestEveryday::find() {
    QFETCH(QString, language);
    QFETCH(QByteArray, script);
    QFETCH(QStringList, steps);
    BrowserSession s;
    s.server.SetPage(u"/key"_qs, "");
    PageReader reader;
    Prepare(s, language, reader);
    QVERIFY(s.Start("<!doctype html><html><head><title>Find</title><script>"
                    "addEventListener('keydown', e => fetch('/key?' + e.key));" +
                    script +
                    "</script></head><body>apple pie, apple tart, apple juice, apple cake "
                    "and an apple</body></html>"));
    const QRect before = s.desktop.FrameGeometry(s.window);
    QVERIFY(Focus(s, reader));
    qsizetype seen = 0; // what was said before is not looked at again
    for (const QString& step : steps) {
        const QString what = step.section(u':', 1);
        if (step.startsWith(u"key:"))
            s.desktop.X(u"xdotool"_qs, {u"key"_qs, what});
        else if (step.startsWith(u"type:"))
            s.desktop.X(u"xdotool"_qs, {u"type"_qs, what});
        else if (step.startsWith(u"saw:")) {
            QVERIFY2(QTest::qWaitFor([&] { return s.run.ErrorOutput().indexOf(what, seen) >= 0; },
                                     10000),
                     qPrintable(step + s.run.ErrorOutput().mid(seen)));
            seen = s.run.ErrorOutput().indexOf(what, seen) + what.size();
        } else
            QVERIFY2(QTest::qWaitFor([&] { return s.server.Requested(what); }, 10000),
                     qPrintable(step + s.server.Requests().join(u' ')));
    }
    if (!script.isEmpty())
        QVERIFY(!s.run.ErrorOutput().contains(u"find bar opened"_qs));
    QCOMPARE(s.desktop.FrameGeometry(s.window), before);
}

namespace {

// Right-clicks the page's element and returns the items of the menu that opened, as the
// program reports them; the menu stays open.
QString OpenMenu(BrowserSession& s, qsizetype* seen) {
    s.desktop.X(u"xdotool"_qs, {u"mousemove"_qs, u"--window"_qs, s.window, u"30"_qs, u"60"_qs,
                                u"click"_qs, u"3"_qs});
    const QString mark = u"page menu: "_qs;
    if (!QTest::qWaitFor([&] { return s.run.ErrorOutput().indexOf(mark, *seen) >= 0; }, 10000))
        return {};
    const QString output = s.run.ErrorOutput();
    const qsizetype at = output.indexOf(mark, *seen) + mark.size();
    *seen = output.indexOf(u'\n', at);
    return output.mid(at, *seen - at);
}

} // namespace

void TestEveryday::pageMenu_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<bool>("developer"); // CORVELLA_DEVELOPER_MENU=1
    QTest::addColumn<QString>("items");
    const QByteArray link = "<a href='/linked'>a link</a>";
    QTest::newRow("link, Chinese")
        << u"zh_CN"_qs << link << false
        << u"在浏览器中打开链接 | 复制链接地址 | 后退 | 前进 | 重新加载 | 打印..."_qs;
    QTest::newRow("image")
        << u"en_US"_qs
        << QByteArray("<img src='data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAf"
                      "FcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg=='>")
        << false << u"Save image... | Copy image | Back | Forward | Reload | Print..."_qs;
    QTest::newRow("field, Chinese")
        << u"zh_CN"_qs << QByteArray("<textarea></textarea>") << false
        << u"剪切 | 复制 | 粘贴 | 全选 | 后退 | 前进 | 重新加载 | 打印..."_qs;
    // Only web addresses go to the desktop's browser, from the menu as from a window request.
    QTest::newRow("a link of another scheme")
        << u"en_US"_qs << QByteArray("<a href='file:///etc/passwd'>a link</a>") << false
        << u"Copy link address | Back | Forward | Reload | Print..."_qs;
    QTest::newRow("developer items asked for")
        << u"en_US"_qs << link << true
        << u"Open link in browser | Copy link address | Back | Forward | Reload | Print... | "
           "View page source | Inspect"_qs;
}

// The page's menu holds what an app's user needs, in the user's language, and no developer
// items unless asked for; its first item does what it says.
void TestEveryday::pageMenu() {
    QFETCH(QString, language);
    QFETCH(QByteArray, element);
    QFETCH(bool, developer);
    QFETCH(QString, items);
    BrowserSession s;
    PageReader reader;
    Prepare(s, language, reader);
    if (developer)
        s.run.SetEnvironment(u"CORVELLA_DEVELOPER_MENU"_qs, u"1"_qs);
    QVERIFY(s.Start(PageWith(element)));
    QVERIFY(Focus(s, reader));
    qsizetype seen = 0;
    QCOMPARE(OpenMenu(s, &seen), items);
    // The first item, from the keyboard.
    s.desktop.X(u"xdotool"_qs, {u"key"_qs, u"Down"_qs, u"Return"_qs});
    if (element.startsWith("<a href='/")) {
        QVERIFY(QTest::qWaitFor([&] { return s.Opened().contains(u"/linked"_qs); }, 10000));
        QVERIFY(!s.server.Requested(u"/linked"_qs));
    }
    QVERIFY(s.Running());
}

void TestEveryday::spelling_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("suggestion"); // for "helo", before the field's items
    QTest::addColumn<QString>("cut");        // the first of them
    QTest::newRow("English") << u"en_US"_qs << u"hello"_qs << u"Cut"_qs;
    QTest::newRow("Chinese, no dictionary") << u"zh_CN"_qs << QString() << u"剪切"_qs;
}

// A misspelt word in a field gets suggestions where there is a dictionary for the user's
// language; without one, the field and its menu work as before, and nothing is said.
void TestEveryday::spelling() {
    QFETCH(QString, language);
    QFETCH(QString, suggestion);
    QFETCH(QString, cut);
    BrowserSession s;
    PageReader reader;
    Prepare(s, language, reader);
    QVERIFY(s.Start(PageWith("<textarea spellcheck=true></textarea>")));
    if (language == u"en_US")
        QVERIFY(s.run.WaitForErrorOutput(u"spelling: en-US"_qs));
    QVERIFY(Focus(s, reader));
    s.desktop.X(u"xdotool"_qs, {u"mousemove"_qs, u"--window"_qs, s.window, u"200"_qs, u"150"_qs,
                                u"click"_qs, u"1"_qs});
    QVERIFY(QTest::qWaitFor(
        [&] {
            return reader.Evaluate(u"document.activeElement.tagName"_qs, u"/main"_qs) ==
                   QVariant(u"TEXTAREA"_qs);
        },
        10000));
    s.desktop.X(u"xdotool"_qs, {u"type"_qs, u"helo wrold "_qs});
    QVERIFY(QTest::qWaitFor(
        [&] {
            return reader.Evaluate(u"document.querySelector('textarea').value"_qs, u"/main"_qs) ==
                   QVariant(u"helo wrold "_qs);
        },
        10000));
    // The engine checks what was typed a moment later.
    qsizetype seen = 0;
    QString items;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     items = OpenMenu(s, &seen);
                     s.desktop.X(u"xdotool"_qs, {u"key"_qs, u"Escape"_qs});
                     const QStringList list = items.split(u" | "_qs);
                     return suggestion.isEmpty() ? list.first() == cut
                                                 : list.indexOf(suggestion) >= 0 &&
                                                       list.indexOf(suggestion) < list.indexOf(cut);
                 },
                 15000),
             qPrintable(items));
    QCOMPARE(s.run.ErrorOutput().contains(u"spelling: "_qs), language == u"en_US");
    QVERIFY2(!s.run.ErrorOutput().contains(u"dictionar"_qs, Qt::CaseInsensitive),
             qPrintable(s.run.ErrorOutput()));
}

void TestEveryday::unread_data() {
    QTest::addColumn<QString>("counter"); // the deployment's key
    // Each step: a script the page runs, then the count the launcher and icon show ("-1": a
    // flag without a number; "none": no word at all).
    QTest::addColumn<QList<std::pair<QString, QString>>>("steps");
    auto title = [](const QString& text) { return u"document.title = '%1'"_qs.arg(text); };
    QTest::newRow("title forms") << u"1"_qs
                                 << QList<std::pair<QString, QString>>{
                                        {title(u"(3) Inbox"_qs), u"3"_qs},
                                        {title(u"Inbox (4)"_qs), u"4"_qs},
                                        {title(u"[5] Chat"_qs), u"5"_qs},
                                        {title(u"(99+) Mail"_qs), u"100"_qs},
                                        {title(u"Mail"_qs), u"0"_qs},
                                        {title(u"(2) Mail"_qs), u"2"_qs},
                                        {title(u"(0) Mail"_qs), u"0"_qs}};
    QTest::newRow("badge") << u"1"_qs
                           << QList<std::pair<QString, QString>>{
                                  {u"navigator.setAppBadge(7)"_qs, u"7"_qs},
                                  {title(u"(2) Mail"_qs), u"7"_qs},
                                  {u"navigator.setAppBadge()"_qs, u"-1"_qs},
                                  {u"navigator.clearAppBadge()"_qs, u"2"_qs}};
    // A badge is its document's: the next one starts without it (its title counts again).
    QTest::newRow("badge, then another document")
        << u"1"_qs
        << QList<std::pair<QString, QString>>{{u"navigator.setAppBadge(7)"_qs, u"7"_qs},
                                              {u"location.href = '/main?next'"_qs, u"0"_qs}};
    QTest::newRow("without the key")
        << QString()
        << QList<std::pair<QString, QString>>{
               {title(u"(3) Inbox"_qs), u"none"_qs},
               {u"navigator.setAppBadge && navigator.setAppBadge(3)"_qs, u"none"_qs}};
}

// A deployment that asks for it shows the site's unread count over its tray icon and its
// launcher; the tooltip stays the program's. Without the key nothing changes.
void TestEveryday::unread() {
    QFETCH(QString, counter);
    using Steps = QList<std::pair<QString, QString>>;
    QFETCH(Steps, steps);
    DockSession dock;
    launcher_.clear();
    QVERIFY(dock.Ready(this));
    BrowserSession& s = dock.s;
    PageReader& reader = dock.reader;
    StatusNotifierWatcher& watcher = dock.watcher;
    if (!counter.isEmpty())
        s.run.AddSetting(u"counter"_qs, counter);
    QVERIFY(s.Start("<!doctype html><title>Mail</title>Mail"));
    QVERIFY(QTest::qWaitFor([&] { return !watcher.itemService.isEmpty(); }, 20000));
    const QByteArray plain =
        StatusNotifierWatcher::IconBytes(watcher.ItemProperty(u"IconPixmap"_qs));
    QVERIFY(!plain.isEmpty());
    for (const auto& [script, expected] : steps) {
        reader.Evaluate(script, u"/main"_qs);
        if (expected == u"none") {
            QTest::qWait(1000); // nothing comes
            QCOMPARE(launcher_.size(), 0);
            QCOMPARE(StatusNotifierWatcher::IconBytes(watcher.ItemProperty(u"IconPixmap"_qs)),
                     plain);
            continue;
        }
        const int count = expected.toInt();
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         return !launcher_.isEmpty() &&
                                launcher_.constLast().second.value(u"count-visible"_qs).toBool() ==
                                    (count > 0) &&
                                launcher_.constLast().second.value(u"count"_qs).toInt() ==
                                    std::max(count, 0) &&
                                launcher_.constLast().second.value(u"urgent"_qs).toBool() ==
                                    (count < 0);
                     },
                     10000),
                 qPrintable(script));
        // The deployment's own desktop entry.
        QVERIFY2(launcher_.constLast().first.startsWith(u"application://corvella-"_qs) &&
                     launcher_.constLast().first.endsWith(u".desktop"_qs),
                 qPrintable(launcher_.constLast().first));
        QVERIFY(QTest::qWaitFor(
            [&] {
                return (StatusNotifierWatcher::IconBytes(watcher.ItemProperty(u"IconPixmap"_qs)) ==
                        plain) == (count == 0);
            },
            10000));
        QCOMPARE(StatusNotifierWatcher::ToolTipTitle(watcher.ItemProperty(u"ToolTip"_qs)),
                 u"Corvella"_qs);
    }
    // The icon still does what it did.
    QVERIFY(s.desktop.HideToTray(s.window));
    QCOMPARE(watcher.ActivateItem(), QString());
    QVERIFY(QTest::qWaitFor([&] { return s.desktop.IsViewable(s.window); }, 10000));
}

// A screen reader finds the window by its caption, the status bar's four panels with their
// texts, the progress bar with its value, the find bar in the user's language and the page's
// own text.
void TestEveryday::pageScriptsCannotDriveTheProgram_data() {
    // What tries: the page's own script, or the script of a frame of another site; and how.
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("script");
    const QString marks = u"console.debug('\\u2063corvella-badge 7');"
                          "for (let i = 0; i < 3; ++i) console.debug('\\u2063corvella-zoom in');"
                          "console.debug('\\u2063corvella-opener ' + location.href);"_qs;
    const QString bridge =
        u"try { qt.webChannelTransport.send(JSON.stringify({type: 6, object: 'corvella', "
        "method: 'badge', args: [7], id: 1})); } catch (e) {}"
        "for (const d of [document, (() => { try { return top.document; } catch (e) {} })()])"
        "  if (d) d.dispatchEvent(new CustomEvent('\\u2063corvella-badge', {detail: 7}));"_qs;
    const QString turns =
        u"for (let i = 0; i < 3; ++i) document.body.dispatchEvent(new WheelEvent('wheel', "
        "{ctrlKey: true, deltaY: -120, bubbles: true, cancelable: true}));"_qs;
    QTest::newRow("the page writes the old marks") << "page" << marks;
    QTest::newRow("the page turns the wheel by script") << "page" << turns;
    QTest::newRow("a frame of another site writes the old marks") << "frame" << marks;
    QTest::newRow("a frame of another site tries the channel") << "frame" << bridge;
    QTest::newRow("a frame of another site turns the wheel by script") << "frame" << turns;
}

// Only the program's own scripts reach the program, through a channel in a world of their
// own: what a page's script or another site's frame writes changes neither the badge nor the
// zoom, and the page's own Badging API still works beside it.
void TestEveryday::pageScriptsCannotDriveTheProgram() {
    QFETCH(QString, where);
    QFETCH(QString, script);
    DockSession dock;
    launcher_.clear();
    QVERIFY(dock.Ready(this));
    BrowserSession& s = dock.s;
    PageReader& reader = dock.reader;
    StatusNotifierWatcher& watcher = dock.watcher;
    // Another site's names too.
    s.run.SetArguments({SiteNames[0], SiteNames[1] + u", MAP *.example.net 127.0.0.1"_qs});
    s.run.AddSetting(u"counter"_qs, u"1"_qs);
    s.host = u"app.example.com"_qs;
    const QString frame = s.server.Url(u"/frame"_qs, u"ads.example.net"_qs);
    s.server.SetPage(u"/frame"_qs, "<!doctype html><body>ad<script>" +
                                       (where == u"frame" ? script.toUtf8() : QByteArray()) +
                                       "fetch('/frame-done')</script></body>");
    s.server.SetPage(u"/frame-done"_qs, "done");
    QVERIFY(s.Start("<!doctype html><title>Mail</title><body style='height:2000px'>Mail"
                    "<iframe src='" +
                    frame.toUtf8() + "'></iframe></body>"));
    QVERIFY(QTest::qWaitFor([&] { return !watcher.itemService.isEmpty(); }, 20000));
    QVERIFY(QTest::qWaitFor([&] { return s.server.Requested(u"/frame-done"_qs); }, 20000));
    const QByteArray plain =
        StatusNotifierWatcher::IconBytes(watcher.ItemProperty(u"IconPixmap"_qs));
    QVERIFY(!plain.isEmpty());
    const QString main = s.server.Url(u"/main"_qs, s.host);
    // The page's world has no way to the program.
    QCOMPARE(reader.Evaluate(u"typeof qt"_qs, main), QVariant(u"undefined"_qs));
    if (where == u"page")
        reader.Evaluate(script, main);
    QTest::qWait(1500); // nothing comes
    QCOMPARE(launcher_.size(), 0);
    QCOMPARE(StatusNotifierWatcher::IconBytes(watcher.ItemProperty(u"IconPixmap"_qs)), plain);
    QCOMPARE(reader.Evaluate(u"devicePixelRatio"_qs, main).toDouble(), 1.0);
    const QString storage = s.run.Home() + u"/.local/share/corvella"_qs;
    QVERIFY(!QDirIterator(storage, {u"zoom.ini"_qs}, QDir::Files, QDirIterator::Subdirectories)
                 .hasNext());
    // The page's own badge goes through, in the same run.
    reader.Evaluate(u"navigator.setAppBadge(3)"_qs, main);
    QVERIFY(QTest::qWaitFor(
        [&] {
            return !launcher_.isEmpty() &&
                   launcher_.constLast().second.value(u"count"_qs).toInt() == 3;
        },
        10000));
}

void TestEveryday::screenReader() {
    BrowserSession s;
    ScreenReader screenReader(s.desktop.Display());
    QVERIFY(screenReader.Ready(s.run));
    PageReader reader;
    Prepare(s, u"zh_CN"_qs, reader);
    s.run.InstallSkin();
    QVERIFY(s.Start("<!doctype html><title>Page</title><h1>欢迎使用</h1><p>text</p>", u"读屏"_qs));
    QList<AccessibleTree::Node> nodes;
    auto find = [&](const QString& role, const QString& name) {
        return std::find_if(nodes.cbegin(), nodes.cend(), [&](const AccessibleTree::Node& n) {
            return n.role == role && n.name.contains(name);
        });
    };
    QString dump;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     nodes = screenReader.tree.Read(u"corvella"_qs);
                     dump.clear();
                     for (const AccessibleTree::Node& n : nodes)
                         dump += QString(n.depth * 2, u' ') + n.role + u": "_qs + n.name + u'\n';
                     return find(u"heading"_qs, u"欢迎使用"_qs) != nodes.cend();
                 },
                 20000),
             qPrintable(dump));
    QVERIFY2(find(u"frame"_qs, u"读屏"_qs) != nodes.cend(), qPrintable(dump));
    // The skin's caption buttons by their names, in the user's language; no window of the
    // program's inner workings.
    QVERIFY2(find(u"push button"_qs, u"最小化"_qs) != nodes.cend(), qPrintable(dump));
    QVERIFY2(find(u"push button"_qs, u"关闭"_qs) != nodes.cend(), qPrintable(dump));
    QVERIFY2(find(u"frame"_qs, u"Offscreen"_qs) == nodes.cend(), qPrintable(dump));
    const auto bar = find(u"status bar"_qs, QString());
    QVERIFY2(bar != nodes.cend(), qPrintable(dump));
    QStringList panels;
    for (auto it = bar + 1; it != nodes.cend() && it->depth > bar->depth; ++it)
        panels << it->name;
    QCOMPARE(panels, (QStringList{u"Brennholt"_qs, u"QQ:80431562"_qs, QString(),
                                  u"软件开发：Quillmark"_qs}));
    const auto progress = find(u"progress bar"_qs, u"进度"_qs);
    QVERIFY2(progress != nodes.cend(), qPrintable(dump));
    QCOMPARE(progress->value, 100.0);
    // The find bar, once opened.
    QVERIFY(Focus(s, reader));
    s.desktop.X(u"xdotool"_qs, {u"key"_qs, u"ctrl+f"_qs});
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     nodes = screenReader.tree.Read(u"corvella"_qs);
                     return find(u"text"_qs, u"要查找的文字"_qs) != nodes.cend();
                 },
                 10000),
             qPrintable(dump));
}

QTEST_MAIN(TestEveryday)
#include "tst_everyday.moc"
