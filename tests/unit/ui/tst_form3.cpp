// The main window in this process: its tray icon settings and the page-load progress handler.
#include "platform/browser/Browser.h"
#include "platform/components/ProgressBar.h"
#include "platform/components/TrayIcon.h"
#include "platform/components/WebBrowser.h"
#include "platform/forms/Application.h"
#include "platform/literals/StringLiterals.h"
#include "settings/OrganisationPolicy.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsFile.h"
#include "ui/Unit3.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QWebEngineView>

namespace {

// Closes the next modal box and keeps its text.
QString CloseNextBox(const std::function<void()>& action) {
    QString text;
    QTimer timer;
    timer.setInterval(50);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->windowTitle() + u'|' + box->text();
            box->done(QMessageBox::Ok);
        }
    });
    timer.start();
    action();
    return text;
}

} // namespace

class TestForm3 : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase();
    void trayIconKeepsApplicationTitle();
    void progress_data();
    void progress();
    void reentrantProgressEvents();
    void secondNavigationShowsNoBar();
    void browserSizeGoesOverAsExtent();
};

void TestForm3::initTestCase() {
    QVERIFY(Form3);
    // The start-up load of the (empty) address completes and hides the bar.
    QTRY_VERIFY_WITH_TIMEOUT(!Form3->ProgressBar1->Visible(), 30000);
}

void TestForm3::trayIconKeepsApplicationTitle() {
    QCOMPARE(Form3->Caption(), u"配置的标题"_s);
    QCOMPARE(Form3->TrayIcon1->Hint(), u"Corvella"_s);
    auto* icon = Form3->TrayIcon1->findChild<QSystemTrayIcon*>();
    QVERIFY(icon);
    QCOMPARE(icon->toolTip(), u"Corvella"_s);
    QVERIFY(icon->isVisible());
    QCOMPARE(Form3->TrayIcon1->PopupMenu(), Form3->PopupMenu1);
}

void TestForm3::progress_data() {
    QTest::addColumn<QList<QPoint>>("events"); // (progress, max) in order
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("box");
    QTest::newRow("0, 50 of 100, then -1 hides")
        << QList<QPoint>{{0, 100}, {50, 100}, {-1, 100}} << false << 100 << 50 << QString();
    QTest::newRow("equal to total is in range, full")
        << QList<QPoint>{{100, 100}} << true << 100 << 100 << QString();
    QTest::newRow("0 of 0 stays visible") << QList<QPoint>{{0, 0}} << true << 0 << 0 << QString();
    QTest::newRow("above total hides")
        << QList<QPoint>{{101, 100}} << false << 100 << 0 << QString();
    QTest::newRow("hidden stays hidden")
        << QList<QPoint>{{-1, 100}, {10, 100}} << false << 100 << 10 << QString();
    QTest::newRow("negative total: range error, bar unchanged")
        << QList<QPoint>{{30, 100}, {5, -1}} << true << 100 << 30
        << u"Corvella|TProgressBar property out of range."_s;
}

void TestForm3::progress() {
    QFETCH(QList<QPoint>, events);
    QFETCH(bool, visible);
    QFETCH(int, max);
    QFETCH(int, position);
    QFETCH(QString, box);
    TProgressBar* bar = Form3->ProgressBar1;
    // A fresh bar for each row.
    bar->SetPosition(0);
    bar->SetMax(100);
    bar->SetVisible(true);

    QString shown;
    for (const QPoint& e : events) {
        const QString text =
            CloseNextBox([&] { Form3->WebBrowser1->ProgressChange(e.x(), e.y()); });
        if (!text.isEmpty())
            shown = text;
    }
    QCOMPARE(bar->Visible(), visible);
    QCOMPARE(bar->Max(), max);
    QCOMPARE(bar->Position(), position);
    QCOMPARE(shown, box);
}

// The handler handles pending events itself, so progress events nest inside each other.
void TestForm3::reentrantProgressEvents() {
    TProgressBar* bar = Form3->ProgressBar1;
    bar->SetVisible(true);
    for (int i = 0; i <= 100; ++i)
        QMetaObject::invokeMethod(
            Form3->WebBrowser1, [i] { Form3->WebBrowser1->ProgressChange(i, 100); },
            Qt::QueuedConnection);
    Form3->WebBrowser1->ProgressChange(0, 100);
    QTRY_COMPARE(bar->Position(), 100);
    QVERIFY(bar->Visible());
    QCOMPARE(bar->Max(), 100);
}

// Once hidden, the bar follows later loads unseen: their progress reaches it, and it stays
// hidden.
void TestForm3::secondNavigationShowsNoBar() {
    TProgressBar* bar = Form3->ProgressBar1;
    bar->SetVisible(false); // as a completed load leaves it
    bar->SetPosition(0);
    bool everVisible = false;
    bool finished = false;
    auto* page = Form3->WebBrowser1->View()->page();
    const auto watch = connect(page, &QWebEnginePage::loadProgress, this,
                               [&] { everVisible = everVisible || bar->Visible(); });
    const auto done = connect(page, &QWebEnginePage::loadFinished, this, [&] { finished = true; });
    Form3->WebBrowser1->Navigate(u"data:text/html,<p>second</p>"_s);
    QTRY_VERIFY_WITH_TIMEOUT(finished, 30000);
    QTest::qWait(200); // nothing more comes: the bar does not show after the load
    disconnect(watch);
    disconnect(done);
    QVERIFY(!everVisible);
    QVERIFY(!bar->Visible());
    // The load's progress went to the hidden bar.
    QVERIFY2(bar->Position() > 0, qPrintable(QString::number(bar->Position())));
}

// Sizes reach the browser control as HIMETRIC extents; one it refuses leaves the size as it
// was, and loading the saved state at the first navigation keeps the size set before it.
void TestForm3::browserSizeGoesOverAsExtent() {
    TWebBrowser* browser = Form3->WebBrowser1;
    // Defaults 838 x 580: the design size, 850 x 560 = 22490 x 14817 HIMETRIC at 96 dpi.
    QCOMPARE(browser->size(), QSize(850, 560));
    QCOMPARE(browser->Extent(), QSize(22490, 14817));
    QCOMPARE(browser->pos(), QPoint(0, -9));
    QCOMPARE(TWebBrowser::PixelsToHiMetric(100, 120), 2117);

    browser->SetHeight(-5);
    QCOMPARE(browser->size(), QSize(850, 560));
    QCOMPARE(browser->Extent(), QSize(22490, 14817));
    browser->SetWidth(100);
    QCOMPARE(browser->size(), QSize(100, 560));
    QCOMPARE(browser->Extent(), QSize(2646, 14817));
    browser->SetWidth(850);
}

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    Application->Initialize();
    Application->Title = QStringLiteral("Corvella");
    // Settings beside this test program: a caption other than the title, no address.
    QFile ini(QCoreApplication::applicationDirPath() + u"/dat.ini"_s);
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 2;
    ini.write("[config]\r\ntitle=xeTWw7XEserM4g==\r\nu=\r\n");
    ini.close();
    try {
        auto browser = std::make_unique<Browser>(
            ProxySetting(), ProgramSettings::Read(SettingsFilePath(), OrganisationPolicy::Root()));
        Application->CreateForm(&Form3, *browser);
        Application->KeepUntilEnd(std::move(browser));
    } catch (const std::exception& e) {
        qCritical("construction failed: %s", e.what());
        return 2;
    }
    Form3->Show();
    TestForm3 test;
    const int result = QTest::qExec(&test, argc, argv);
    QFile::remove(ini.fileName());
    return result;
}

#include "tst_form3.moc"
