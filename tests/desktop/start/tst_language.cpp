// The program in its user's language: its own boxes and windows, Qt's dialogs and the
// languages sites are told, in Chinese (simplified and traditional), English and German (no
// catalogue: English); the texts fixed by the program's design stay as they are.
#include "platform/literals/StringLiterals.h"
#include "support/BrowserSession.h"

#include <QTest>

class TestLanguage : public QObject {
    Q_OBJECT
  private slots:
    // The X tools match Chinese titles only in a UTF-8 locale of their own.
    void initTestCase() { qputenv("LANG", "C.UTF-8"); }
    void boxesAndWindows_data();
    void boxesAndWindows();
    void fixedTextsStayInChinese();
    void dialogsSitOverTheirWindow();
};

namespace {
// A page that asks for a permission and, once answered, downloads a file: a box, the save
// dialog and the downloads window, one after the other.
bool StartAskingPage(BrowserSession& s) {
    PageServer::Response file;
    file.headers = "Content-Type: application/octet-stream\r\n"
                   "Content-Disposition: attachment; filename=\"report.txt\"\r\n";
    file.body = "report";
    s.server.SetResponse(u"/report.txt"_s, file);
    return s.Start(PageWith("<button onclick=\"Notification.requestPermission().then(() => "
                            "{ location = '/report.txt' })\">ask</button>"));
}

// The window a dialog is transient for, as a decimal id like xdotool's; empty when none.
QString TransientFor(const Desktop& desktop, const QString& window) {
    const QString value = desktop.Property(window, u"WM_TRANSIENT_FOR"_s);
    const auto hash = value.indexOf(u"0x"_s);
    return hash < 0 ? QString() : QString::number(value.mid(hash + 2).toULongLong(nullptr, 16));
}
} // namespace

void TestLanguage::boxesAndWindows_data() {
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("permission");
    QTest::addColumn<QString>("save");
    QTest::addColumn<QString>("downloads");
    QTest::addColumn<QByteArray>("acceptLanguage");
    QTest::newRow("zh_CN") << "zh_CN.UTF-8"
                           << "权限"
                           << "保存文件"
                           << "下载" << QByteArray("zh-CN,zh;q=0.9");
    QTest::newRow("zh_TW") << "zh_TW.UTF-8"
                           << "權限"
                           << "儲存檔案"
                           << "下載" << QByteArray("zh-TW,zh;q=0.9");
    QTest::newRow("zh_HK, the traditional catalogue") << "zh_HK.UTF-8"
                                                      << "權限"
                                                      << "儲存檔案"
                                                      << "下載" << QByteArray("zh-HK,zh;q=0.9");
    QTest::newRow("en_US") << "en_US.UTF-8"
                           << "Permission"
                           << "Save File"
                           << "Downloads" << QByteArray("en-US,en;q=0.9");
    QTest::newRow("de_DE, no catalogue") << "de_DE.UTF-8"
                                         << "Permission"
                                         << "Save File"
                                         << "Downloads" << QByteArray("de-DE,de;q=0.9");
}

void TestLanguage::boxesAndWindows() {
    QFETCH(QString, lang);
    QFETCH(QString, permission);
    QFETCH(QString, save);
    QFETCH(QString, downloads);
    QFETCH(QByteArray, acceptLanguage);
    BrowserSession s;
    s.run.SetEnvironment(u"LANG"_s, lang);
    // Asks for a permission; once answered, downloads a file.
    QVERIFY(StartAskingPage(s));
    QVERIFY(s.server.Headers(u"/main"_s, "Accept-Language").value(0).startsWith(acceptLanguage));
    QVERIFY(s.ClickControl());
    QVERIFY2(s.Answer(u"^"_s + permission + u"$"_s, {u"Escape"_s}),
             qPrintable(s.run.ErrorOutput()));
    QVERIFY(s.Answer(u"^"_s + save + u"$"_s, {u"Return"_s}));
    QVERIFY(!s.run.WaitForWindow(u"^"_s + downloads + u"$"_s, 20000).isEmpty());
}

// In a Chinese session the program's fixed texts are the ones it always had.
void TestLanguage::fixedTextsStayInChinese() {
    Desktop desktop;
    QVERIFY(desktop.Ready());
    ProgramRun run(desktop);
    run.SetEnvironment(u"LANG"_s, u"zh_CN.UTF-8"_s);
    run.Start(); // no dat.ini
    const QString box = run.WaitForWindow(u"^警告$"_s);
    QVERIFY(!box.isEmpty());
    run.Dismiss(box);
    QCOMPARE(run.WaitForExit(), 0);
}

// The boxes a page brings up belong to the main window (the window manager puts them over it,
// as their owner's); the downloads window, a window of its own, opens over it too.
void TestLanguage::dialogsSitOverTheirWindow() {
    BrowserSession s;
    QVERIFY(StartAskingPage(s));
    const QRect main = s.desktop.FrameGeometry(s.window);
    QVERIFY(s.ClickControl());
    const QString permission = s.run.WaitForWindow(u"^Permission$"_s);
    QVERIFY(!permission.isEmpty());
    QCOMPARE(TransientFor(s.desktop, permission), s.window);
    QVERIFY(main.contains(s.desktop.FrameGeometry(permission).center()));
    QVERIFY(s.Answer(u"^Permission$"_s, {u"Escape"_s}));
    const QString save = s.run.WaitForWindow(u"^Save File$"_s);
    QVERIFY(!save.isEmpty());
    QCOMPARE(TransientFor(s.desktop, save), s.window);
    QVERIFY(s.Answer(u"^Save File$"_s, {u"Return"_s}));
    const QString downloads = s.run.WaitForWindow(u"^Downloads$"_s);
    QVERIFY(!downloads.isEmpty());
    // Over the main window once the window manager has placed it.
    QRect placed;
    QVERIFY2(QTest::qWaitFor(
                 [&] {
                     placed = s.desktop.FrameGeometry(downloads);
                     return main.contains(placed.center());
                 },
                 5000),
             qPrintable(u"%1,%2 %3x%4"_s.arg(placed.x())
                            .arg(placed.y())
                            .arg(placed.width())
                            .arg(placed.height())));
    QVERIFY(placed.height() < main.height());
}

QTEST_GUILESS_MAIN(TestLanguage)
#include "tst_language.moc"
