// Start-up and shutdown of the real program: the missing-settings warning and the
// last-resort error path.
#include "support/Desktop.h"

#include <QDir>
#include <QTest>

class TestStartup : public QObject {
    Q_OBJECT
  private slots:
    void missingSettingsWarnsThenExitsZero_data();
    void missingSettingsWarnsThenExitsZero();
    void noTrayHostEndsWithApplicationError();
};

void TestStartup::missingSettingsWarnsThenExitsZero_data() {
    QTest::addColumn<QString>("shape");
    QTest::newRow("no file") << "none";
    QTest::newRow("a directory named dat.ini") << "directory";
    QTest::newRow("a dangling symlink") << "symlink";
}

void TestStartup::missingSettingsWarnsThenExitsZero() {
    QFETCH(QString, shape);
    Desktop desktop;
    QVERIFY(desktop.Ready());
    ProgramRun run(desktop);
    if (shape == u"directory")
        QVERIFY(QDir(run.Folder()).mkdir(u"dat.ini"_qs));
    else if (shape == u"symlink")
        QVERIFY(QFile::link(run.Folder() + u"/gone.ini"_qs, run.Folder() + u"/dat.ini"_qs));
    run.Start();

    const QString box = run.WaitForWindow(u"^警告$"_qs);
    QVERIFY2(!box.isEmpty(), qPrintable(run.ErrorOutput()));
    // The box can be mapped before the line written just ahead of it has been read.
    QVERIFY2(run.WaitForErrorOutput(u"[警告] 配置文件不存在"_qs), qPrintable(run.ErrorOutput()));
    // The warning comes before the main window.
    for (const QString& w : desktop.SearchName(u"^Corvella$"_qs))
        QVERIFY(!desktop.IsViewable(w) || desktop.Geometry(w).width() < 50);

    run.Dismiss(box);
    QCOMPARE(run.WaitForExit(), 0);
    // Nothing after the warning reported an error.
    QVERIFY2(!run.ErrorOutput().contains(u"[Corvella]"_qs), qPrintable(run.ErrorOutput()));
}

void TestStartup::noTrayHostEndsWithApplicationError() {
    Desktop::Options options;
    options.trayHost = false;
    Desktop desktop(options);
    QVERIFY(desktop.Ready());
    ProgramRun run(desktop);
    run.WriteSettings({{u"title"_qs, u"标题"_qs}});
    run.Start();

    const QString box = run.WaitForWindow(u"^Application Error$"_qs);
    QVERIFY2(!box.isEmpty(), qPrintable(run.ErrorOutput()));
    QVERIFY(run.WaitForErrorOutput(u"notification icon."_qs));
    const QString text = run.ErrorOutput();
    QVERIFY2(text.contains(QRegularExpression(
                 u"\\[Application Error\\] Exception EReadError in module corvella at "
                 "[0-9A-F]{16}\\.\\nError reading TrayIcon1.Visible: Cannot create shell "
                 "notification icon\\.\\n"_qs)),
             qPrintable(text));
    // The main window is never shown.
    QVERIFY(run.WaitForWindow(u"^标题$"_qs, 500).isEmpty());
    run.Dismiss(box);
    QCOMPARE(run.WaitForExit(), 1);
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
