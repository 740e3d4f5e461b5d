// list and forget: the deployments the user ran, what is left of them (the links their sites
// handle among it), and what goes.
#include "ToolRun.h"

#include "platform/literals/StringLiterals.h"
#include "settings/DeploymentStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

// Follows two sites, mail and crm, through one long test whose state lives on disk in a temporary
// home and runtime folder. Both are made with the tool and recorded as run; mail is also installed
// and its lock held, while crm's folder is deleted. The listing is then read as text and as JSON,
// and forget is tried on both. The steps depend on their order: forget takes crm only because its
// folder is gone, and the last listing shows what the earlier calls left.
class TestIniList : public QObject {
    Q_OBJECT
  private slots:
    void listAndForget();
};

void TestIniList::listAndForget() {
    QTemporaryDir work;
    const QString home = work.filePath(u"home"_s);
    const QString runtime = work.filePath(u"runtime"_s);
    QDir().mkpath(home);
    QDir().mkpath(runtime);
    // Mode 0700, which the XDG Base Directory specification asks of a runtime folder; mkpath alone
    // would leave it to the umask.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString program = work.filePath(u"program"_s);
    MakeProgramFolder(program);
    const QString mail = work.filePath(u"sites/mail"_s);
    const QString crm = work.filePath(u"sites/crm"_s);
    QString output;
    QCOMPARE(RunTool({u"site"_s, mail, u"--program"_s, program, u"title=Mail"_s,
                      u"u=https://mail.example.org/"_s},
                     &output, home, runtime),
             0);
    QCOMPARE(
        RunTool({u"site"_s, crm, u"--program"_s, program, u"title=CRM"_s}, &output, home, runtime),
        0);
    // Only mail is installed, so the listing has to tell a site with a launcher and an autostart
    // entry from one with neither.
    QCOMPARE(RunTool({u"install"_s, mail, u"--autostart"_s}, &output, home, runtime), 0);
    // The name follows from the folder's path, so the test works out the names it expects instead
    // of reading them from the tool's output.
    const QString mailName = Deployment::AppName(Deployment::Id(mail));
    const QString crmName = Deployment::AppName(Deployment::Id(crm));
    // Both ran once, as the program keeps its storage; mail runs now (its lock is held, as the
    // running program holds it), crm's folder is gone since.
    const QString dataHome = home + u"/.local/share"_s;
    QVERIFY(Deployment::RecordFolder(mailName, dataHome, mail));
    QVERIFY(Deployment::RecordFolder(crmName, dataHome, crm));
    // crm's site handled mailto: links, and it was the desktop's default for them.
    QVERIFY(Deployment::RecordHandledLink(crmName, dataHome,
                                          {u"mailto"_s, u"https://crm.example.org/?to=%s"_s}));
    const QString defaults = home + u"/.config/mimeapps.list"_s;
    // What must be left of mimeapps.list once crm is forgotten: the text below without its mailto
    // line, the other application's default untouched.
    const QByteArray others = "[Default Applications]\ntext/html=other.desktop\n";
    QDir().mkpath(home + u"/.config"_s);
    QFile mimeApps(defaults);
    QVERIFY(mimeApps.open(QIODevice::WriteOnly));
    mimeApps.write("[Default Applications]\nx-scheme-handler/mailto=" + crmName.toUtf8() +
                   ".desktop\ntext/html=other.desktop\n");
    // Closing writes out what QFile still buffers, so the tool reads the whole file. The same
    // object is opened again after forget.
    mimeApps.close();
    QDir().mkpath(home + u"/.cache/corvella/"_s + crmName);
    QLockFile running(runtime + u'/' + mailName + u".lock"_s);
    // Held until the unlock near the end: meanwhile list must say that mail runs, and forget must
    // refuse it. A timeout of 0 fails at once instead of waiting.
    QVERIFY(running.tryLock(0));
    QVERIFY(QDir(crm).removeRecursively());

    QCOMPARE(RunTool({u"list"_s}, &output, home, runtime), 0);
    // Takes the text from after the first mention of mail's name up to the next mention of crm's,
    // or to the end if crm was listed first. The line below does the reverse, so the order of the
    // two does not matter.
    const QString mailPart = output.section(mailName, 1).section(crmName, 0, 0);
    const QString crmPart = output.section(crmName, 1).section(mailName, 0, 0);
    // The line break added to each line makes the value end there: a title of "Mailbox" would not
    // pass for "Mail".
    for (const QString& line :
         {u"folder:    "_s + mail, u"title:     Mail"_s, u"address:   https://mail.example.org/"_s,
          u"program:   "_s + program + u"/corvella (a site)"_s,
          u"launcher:  "_s + dataHome + u"/applications/"_s + mailName + u".desktop"_s,
          u"autostart: "_s + home + u"/.config/autostart/"_s + mailName + u".desktop"_s,
          u"running:   yes"_s})
        QVERIFY2(mailPart.contains(line + u'\n'), qPrintable(line + u"\n in \n"_s + output));
    for (const QString& line : {u"folder:    "_s + crm + u"  (gone)"_s, u"launcher:  none"_s,
                                u"running:   no"_s, u"corvella-ini forget "_s + crmName})
        QVERIFY2(crmPart.contains(line), qPrintable(line + u"\n in \n"_s + output));

    // The same, as a fleet's tools read it.
    QCOMPARE(RunTool({u"list"_s, u"--json"_s}, &output, home, runtime), 0);
    QJsonParseError error;
    const QJsonArray list = QJsonDocument::fromJson(output.toUtf8(), &error).array();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(output));
    QJsonObject mailJson, crmJson;
    // Whatever is not named as mail lands in crmJson, so the count of two and the check of crm's
    // name below are needed to rule out a stray entry.
    for (const QJsonValue& entry : list)
        (entry[u"name"_s] == mailName ? mailJson : crmJson) = entry.toObject();
    QCOMPARE(list.size(), 2);
    QCOMPARE(mailJson[u"folder"_s].toString(), mail);
    QCOMPARE(mailJson[u"title"_s].toString(), u"Mail"_s);
    QCOMPARE(mailJson[u"address"_s].toString(), u"https://mail.example.org/"_s);
    QCOMPARE(mailJson[u"program"_s].toString(), program + u"/corvella"_s);
    QCOMPARE(mailJson[u"programVersion"_s].toString(), u"9.8.7"_s);
    QCOMPARE(mailJson[u"launcher"_s].toString(),
             dataHome + u"/applications/"_s + mailName + u".desktop"_s);
    QVERIFY(mailJson[u"autostart"_s].toString().endsWith(mailName + u".desktop"_s));
    QCOMPARE(mailJson[u"running"_s].toBool(), true);
    QCOMPARE(mailJson[u"packaged"_s].toBool(), false);
    QVERIFY(mailJson[u"managed"_s].isArray());
    QCOMPARE(crmJson[u"name"_s].toString(), crmName);
    QCOMPARE(crmJson[u"folderGone"_s].toBool(), true);
    // The text listing says "none" here; the JSON has a null.
    QVERIFY(crmJson[u"launcher"_s].isNull());
    QCOMPARE(crmJson[u"running"_s].toBool(), false);
    QCOMPARE(crmJson[u"handles"_s].toArray(), QJsonArray{u"mailto"_s});
    QCOMPARE(mailJson[u"handles"_s].toArray(), QJsonArray());

    // What is left of crm goes; mail's folder is there and it runs: it stays.
    QCOMPARE(RunTool({u"forget"_s, crmName}, &output, home, runtime), 0);
    QVERIFY(!QFileInfo::exists(Deployment::DataFolderOf(crmName, dataHome)));
    QVERIFY(!QFileInfo::exists(home + u"/.cache/corvella/"_s + crmName));
    QVERIFY2(output.contains(defaults + u": x-scheme-handler/mailto"_s), qPrintable(output));
    QVERIFY(mimeApps.open(QIODevice::ReadOnly));
    // Compared byte for byte: forget takes out its own line and leaves the rest of the file as it
    // was.
    QCOMPARE(mimeApps.readAll(), others);
    mimeApps.close();
    // Both reasons to refuse hold here, as mail runs and its folder exists; the tool names the
    // running one. Once the lock is released, the same call fails for the folder instead.
    QCOMPARE(RunTool({u"forget"_s, mailName}, &output, home, runtime), 1);
    QVERIFY2(output.contains(u"is running"_s), qPrintable(output));
    running.unlock();
    QCOMPARE(RunTool({u"forget"_s, mailName}, &output, home, runtime), 1);
    QVERIFY2(output.contains(u"is still there"_s), qPrintable(output));
    // A path that climbs with ../ is refused as a name, with the same exit code 1.
    QCOMPARE(RunTool({u"forget"_s, u"../../home"_s}, &output, home, runtime), 1);
    QVERIFY2(output.contains(u"not the name of a deployment"_s), qPrintable(output));
    // Three refusals later, mail's storage is still in place.
    QVERIFY(QFileInfo::exists(Deployment::DataFolderOf(mailName, dataHome)));
    QCOMPARE(RunTool({u"list"_s}, &output, home, runtime), 0);
    QVERIFY(output.contains(mailName));
    QVERIFY(!output.contains(crmName));
}

CORVELLA_TOOL_TEST_MAIN(TestIniList)
#include "tst_ini_list.moc"
