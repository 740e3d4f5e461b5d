// The skin file against the real program: which file is read, what each kind of bad file
// does, and the skinned frame's look and caption buttons.
#include "platform/literals/StringLiterals.h"
#include "support/ProgramRun.h"

#include <QDir>
#include <QTest>
#include <unistd.h>

class TestSkin : public QObject {
    Q_OBJECT
  private slots:
    void skinFile_data();
    void skinFile();
    void skinnedFrameAndButtons();
};

void TestSkin::skinFile_data() {
    QTest::addColumn<QString>("file"); // what stands at System4-BLACK2.skn
    // "here": in the working directory, which is the deployment's folder; "deployment": in the
    // deployment's folder, the program started from another; "elsewhere": in the working
    // directory, which is not the deployment's folder (that has none).
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("box");  // stderr line of a box shown before the window
    QTest::addColumn<int>("exitCode"); // -1: the program keeps running
    QTest::addColumn<bool>("skinned");
    QTest::newRow("good skin, started in the deployment's folder") << "good"
                                                                   << "here"
                                                                   << "" << -1 << true;
    QTest::newRow("good skin in the deployment's folder, started elsewhere") << "good"
                                                                             << "deployment"
                                                                             << "" << -1 << true;
    QTest::newRow("good skin only in a working directory elsewhere") << "good"
                                                                     << "elsewhere"
                                                                     << "" << -1 << false;
    QTest::newRow("a folder of its name in a working directory elsewhere") << "directory"
                                                                           << "elsewhere"
                                                                           << "" << -1 << false;
    QTest::newRow("missing") << "none"
                             << "here"
                             << "" << -1 << false;
    QTest::newRow("other version")
        << "{\"format\": \"corvella-skin\", \"version\": 0}"
        << "here"
        << "[Corvella] This is Older Skin File Please update to new version !" << -1 << false;
    QTest::newRow("empty") << ""
                           << "here"
                           << "[Corvella] The skin file" << -1 << false;
    QTest::newRow("truncated") << "{\"format\": \"corvella-skin\", \"version\": 1, \"fra"
                               << "here"
                               << "[Corvella] The skin file" << -1 << false;
    QTest::newRow("a directory") << "directory"
                                 << "here"
                                 << "[Application Error] Exception EFOpenError" << 1 << false;
    if (getuid() != 0) // permissions do not hold for root
        QTest::newRow("unreadable") << "mode000"
                                    << "here"
                                    << "[Application Error] Exception EFOpenError" << 1 << false;
}

void TestSkin::skinFile() {
    QFETCH(QString, file);
    QFETCH(QString, where);
    QFETCH(QString, box);
    QFETCH(int, exitCode);
    QFETCH(bool, skinned);

    Desktop desktop;
    QVERIFY(desktop.Ready());
    ProgramRun run(desktop);
    QTemporaryDir elsewhere;
    run.SetWorkingDirectory(where == u"here" ? run.Folder() : elsewhere.path());
    run.WriteSettings({{u"title"_s, u"皮肤"_s}});
    const QString folder = where == u"elsewhere" ? elsewhere.path() : run.Folder();
    const QString path = folder + u"/System4-BLACK2.skn"_s;
    if (file == u"good") {
        run.InstallSkin(folder);
    } else if (file == u"directory") {
        QVERIFY(QDir(folder).mkdir(u"System4-BLACK2.skn"_s));
    } else if (file != u"none") {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file == u"mode000" ? QByteArray("{}") : file.toUtf8());
        f.close();
        if (file == u"mode000")
            QVERIFY(f.setPermissions(QFileDevice::Permissions()));
    }
    run.Start();

    if (!box.isEmpty()) {
        QVERIFY2(run.WaitForErrorOutput(box), qPrintable(run.ErrorOutput()));
        // The box comes before the main window.
        QVERIFY(run.WaitForWindow(u"^皮肤$"_s, 300).isEmpty());
        const QString caption = box.section(u']', 0, 0).mid(1);
        const QString boxWindow = run.WaitForWindow(u"^"_s + caption + u"$"_s);
        QVERIFY(!boxWindow.isEmpty());
        run.Dismiss(boxWindow);
    }
    if (exitCode >= 0) {
        QCOMPARE(run.WaitForExit(), exitCode);
        return;
    }
    const QString window = run.WaitForWindow(u"^皮肤$"_s);
    QVERIFY2(!window.isEmpty(), qPrintable(run.ErrorOutput()));
    // A skinned window draws its own frame; the window manager's frame is then empty.
    QVERIFY2(QTest::qWaitFor(
                 [&] { return desktop.FrameGeometry(window).size() == QSize(838, 580); }, 5000),
             qPrintable(desktop.X(u"xwininfo"_s, {u"-id"_s, window}) +
                        desktop.Property(window, u"_NET_FRAME_EXTENTS"_s)));
    // A skinned window has no frame from the window manager.
    QTRY_COMPARE_WITH_TIMEOUT(desktop.Property(window, u"_NET_FRAME_EXTENTS"_s) == u"0, 0, 0, 0",
                              skinned, 5000);
}

void TestSkin::skinnedFrameAndButtons() {
    Desktop desktop;
    QVERIFY(desktop.Ready());
    ProgramRun run(desktop);
    run.InstallSkin();
    run.WriteSettings({{u"title"_s, u"Skinned"_s},
                       {u"width"_s, u"700"_s},
                       {u"height"_s, u"500"_s},
                       {u"u"_s, u"data:text/html,<body bgcolor=white>"_s}});
    run.Start();
    const QString window = run.WaitForWindow(u"^Skinned$"_s);
    QVERIFY2(!window.isEmpty(), qPrintable(run.ErrorOutput()));
    // The size once the program has fitted it to the window manager's frame.
    QTRY_COMPARE_WITH_TIMEOUT(desktop.Geometry(window).size(), QSize(700, 500), 5000);
    const QRect outer = desktop.Geometry(window);

    // The skin's frame: border 4, caption 26, buttons 34 wide; dark caption, page below it.
    // Each on the screen as soon as the window has drawn it.
    auto at = [&](int x, int y) {
        return QColor(desktop.Screenshot().pixel(outer.left() + x, outer.top() + y));
    };
    QTRY_COMPARE_WITH_TIMEOUT(at(300, 4 + 13), QColor(u"#1e1f22"_s), 5000); // caption (active)
    QTRY_COMPARE_WITH_TIMEOUT(at(0, 250), QColor(u"#050506"_s), 5000);      // frame edge
    QTRY_COMPARE_WITH_TIMEOUT(at(2, 250), QColor(u"#1e1f22"_s), 5000);      // frame
    QTRY_COMPARE_WITH_TIMEOUT(at(350, 200), QColor(Qt::white), 5000);       // the page
    desktop.Screenshot().copy(outer).save(QDir::tempPath() + u"/corvella-skinned.png"_s);

    // The skinned minimise button hides the window to the tray, like the window manager's.
    const QString icon = desktop.TrayIconWindow(u"corvella"_s);
    QVERIFY(!icon.isEmpty());
    const int captionY = 4 + 13;
    desktop.X(u"xdotool"_s,
              {u"mousemove"_s, u"--window"_s, window, QString::number(700 - 4 - 34 - 17),
               QString::number(captionY), u"click"_s, u"1"_s});
    QVERIFY(QTest::qWaitFor([&] { return !desktop.IsViewable(window); }, 10000));
    QVERIFY2(desktop.RestoreFromTray(window), qPrintable(run.ErrorOutput()));
    // Clicked as a user does: on the window once it is active again.
    QVERIFY(desktop.Activate(window));

    // The skinned close button ends the program.
    desktop.X(u"xdotool"_s, {u"mousemove"_s, u"--window"_s, window, QString::number(700 - 4 - 17),
                             QString::number(captionY), u"click"_s, u"1"_s});
    QCOMPARE(run.WaitForExit(), 0);
}

QTEST_GUILESS_MAIN(TestSkin)
#include "tst_skin.moc"
