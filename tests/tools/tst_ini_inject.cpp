// inject: the styles and scripts a deployment adds to its pages.
#include "ToolRun.h"

#include "platform/literals/StringLiterals.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestIniInject : public QObject {
    Q_OBJECT
  private slots:
    void inject();
};

// The deployment's own styles and scripts: kept in its folder's "inject", listed, taken away;
// what is neither a style nor a script is refused, and changes nothing.
void TestIniInject::inject() {
    QTemporaryDir deployment, files;
    const QString css = files.filePath(u"hide-banner.css"_s);
    const QString js = files.filePath(u"reload.js"_s);
    const QString txt = files.filePath(u"notes.txt"_s);
    WriteAll(css, "#banner { display: none }");
    WriteAll(js, "setTimeout(() => location.reload(), 600000);");
    WriteAll(txt, "notes");
    QString output;
    QCOMPARE(RunTool({u"inject"_s, deployment.path(), css}, &output), 0);
    QCOMPARE(Mode(deployment.filePath(u"inject"_s)), 0700u);
    QCOMPARE(RunTool({u"inject"_s, deployment.path(), js}, &output), 0);
    QCOMPARE(ReadAll(deployment.filePath(u"inject/reload.js"_s)),
             QByteArray("setTimeout(() => location.reload(), 600000);"));
    QCOMPARE(RunTool({u"inject"_s, deployment.path(), txt}, &output), 1);
    QVERIFY2(output.contains(u"a style is a .css file, a script a .js file"_s), qPrintable(output));
    QCOMPARE(RunTool({u"inject"_s, deployment.path(), u"--list"_s}, &output), 0);
    QCOMPARE(output, u"hide-banner.css  25 bytes\nreload.js  44 bytes\n"_s);
    QCOMPARE(RunTool({u"inject"_s, deployment.path(), u"--remove"_s, u"../dat.ini"_s}, &output), 1);
    QCOMPARE(RunTool({u"inject"_s, deployment.path(), u"--remove"_s, u"reload.js"_s}, &output), 0);
    QCOMPARE(QDir(deployment.filePath(u"inject"_s)).entryList(QDir::Files),
             QStringList{u"hide-banner.css"_s});
}

CORVELLA_TOOL_TEST_MAIN(TestIniInject)
#include "tst_ini_inject.moc"
