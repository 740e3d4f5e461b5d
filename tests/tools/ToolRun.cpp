/*
 * Runs the tool as a child process, in a home folder of the test's if one is given, and makes and
 * inspects the files around it. RunTool blocks the thread, so a tool that needs a server living in
 * this thread goes through RunToolServed. PrepareToolTests changes the whole process and has to
 * come first, as children inherit its umask.
 */
#include "ToolRun.h"

#include "platform/literals/StringLiterals.h"
#include "support/PrivateFolder.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

int RunTool(const QStringList& arguments, QString* output, const QString& home,
            const QString& runtime) {
    QProcess tool;
    // Without a home the tool inherits this process's environment, and `runtime` is ignored.
    if (!home.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, home);
        // Set, these would take precedence over the folders under HOME.
        for (const char* xdg : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            env.remove(QString::fromLatin1(xdg));
        if (!runtime.isEmpty())
            env.insert(u"XDG_RUNTIME_DIR"_s, runtime);
        tool.setProcessEnvironment(env);
    }
    tool.start(QStringLiteral(CORVELLA_INI), arguments);
    tool.waitForFinished(10000);
    if (output)
        *output = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

int RunToolServed(const QStringList& arguments, QString* output, const QString& home) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, home);
    // The proxy variables go too, so that they can't lead requests away from the test's server.
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "http_proxy",
                             "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY"})
        env.remove(QString::fromLatin1(name));
    tool.setProcessEnvironment(env);
    tool.start(QStringLiteral(CORVELLA_INI), arguments);
    // qWaitFor runs the event loop, which waitForFinished would not. A tool killed after 30
    // seconds counts as crashed, which gives -1.
    if (!QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning; }, 30000))
        tool.kill();
    tool.waitForFinished(1000);
    *output = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

QByteArray Png(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& content) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(content);
}

unsigned Mode(const QString& path) {
    struct stat info {};
    // A regular file's 0100644 gives 0644; setuid, setgid and sticky bits are kept. If stat fails,
    // the result is 0.
    return stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

QStringList Listing(const QString& root) {
    QStringList paths;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << QDir(root).relativeFilePath(it.next());
    // The iterator promises no order; sorted, listings can be compared.
    paths.sort();
    return paths;
}

void MakeProgramFolder(const QString& folder) {
    QDir().mkpath(folder);
    WriteAll(folder + u"/corvella"_s, "#!/bin/sh\n");
    // Mode 0500, set after the content is written because it takes away the owner's write
    // permission.
    QFile::setPermissions(folder + u"/corvella"_s, QFile::ReadOwner | QFile::ExeOwner);
    WriteAll(folder + u"/corvella-program.so"_s, "");
    WriteAll(folder + u"/System4-BLACK2.skn"_s, "skin");
    WriteAll(folder + u"/corvella-version"_s, "9.8.7\n");
}

bool GiveToAnotherUser(const QString& path) {
    const passwd* nobody = getpwnam("nobody");
    // On a symbolic link, lchown changes the link itself, not its target.
    return nobody && nobody->pw_uid != geteuid() &&
           lchown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid) == 0;
}

void PrepareToolTests() {
    PrivateFolder::UseForTemporaryFiles();
    umask(022);
}
