/*
 * Runs the program from a temporary folder with a dat.ini and an environment of the test's
 * choosing, then follows its windows and standard error until it ends. The setters and settings
 * writers only store values or files; Start and StartAnother turn them into a process, so they
 * have to be called before the start they should affect. Standard error gathers in errorOutput_,
 * which the waits search and the destructor checks against warnings_.
 */
#include "support/ProgramRun.h"

#include "platform/literals/StringLiterals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTest>
#include <unistd.h>

ProgramRun::ProgramRun(const Desktop& desktop) : ProgramRun(desktop, QDir::tempPath()) {}

ProgramRun::ProgramRun(const Desktop& desktop, const QString& parent)
    : desktop_(desktop),
      folder_(parent + u'/' + QCoreApplication::applicationName() + u"-XXXXXX"_s),
      runtimeFolder_(QDir::tempPath() + u'/' + QCoreApplication::applicationName() +
                     u"-runtime-XXXXXX"_s) {
    // The program built with the tests, or another build (a benchmark's baseline).
    const QString program =
        qEnvironmentVariable("CORVELLA_TEST_PROGRAM", QStringLiteral(CORVELLA_PROGRAM));
    // QFile::copy never overwrites, which is enough here because the folder is new and empty.
    QFile::copy(program, folder_.filePath(u"corvella"_s));
    // The program proper beside it (a build from before the program had one has none).
    const QString programPart = QFileInfo(program).absolutePath() + u"/corvella-program.so"_s;
    if (QFileInfo::exists(programPart))
        QFile::copy(programPart, folder_.filePath(u"corvella-program.so"_s));
    // The spelling dictionaries the program's folder carries.
    const QString dictionaries =
        QFileInfo(QStringLiteral(CORVELLA_PROGRAM)).absolutePath() + u"/qtwebengine_dictionaries"_s;
    // Taken from beside the build's own program even when CORVELLA_TEST_PROGRAM names another one,
    // and linked rather than copied.
    if (QFileInfo::exists(dictionaries))
        QFile::link(dictionaries, folder_.filePath(u"qtwebengine_dictionaries"_s));
    QDir(folder_.path()).mkpath(u"home"_s);
    home_ = folder_.filePath(u"home"_s);
    runtime_ = runtimeFolder_.path();
    workingDirectory_ = folder_.path();
}

// Only the paths are taken over: `other` still owns the folders and removes them when it goes, so
// it must outlive this run.
void ProgramRun::ShareSession(const ProgramRun& other) {
    home_ = other.home_;
    runtime_ = other.runtime_;
}

// The old files go first because QFile::link fails where the name is taken. `installed` must
// outlive this run, or the link points nowhere.
void ProgramRun::LinkToProgramOf(const ProgramRun& installed) {
    QFile::remove(folder_.filePath(u"corvella-program.so"_s));
    QFile::remove(folder_.filePath(u"corvella"_s));
    QFile::link(installed.Folder() + u"/corvella"_s, folder_.filePath(u"corvella"_s));
}

ProgramRun::~ProgramRun() {
    // The program has to be gone before its last output is read and before the members'
    // destructors remove the folders it runs in.
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
    // Nothing is checked for a run that never started, outside a test function, where no test
    // could take the failure, or after a failure, which stays the one reported.
    if (!started_ || !QTest::currentTestFunction() || QTest::currentTestFailed())
        return;
    const QString unexpected = warnings_.Unexpected(ErrorOutput());
    if (!unexpected.isEmpty())
        QTest::qFail(qPrintable(unexpected), __FILE__, __LINE__);
}

// The text becomes GBK bytes, then base64, so a value can hold no line break or other byte that
// would upset the file's lines. For example "中" is D6 D0 in GBK and is written as "1tA=".
QByteArray ProgramRun::EncodeValue(const QString& text) {
    QStringEncoder encoder("GBK");
    return QByteArray(encoder(text)).toBase64();
}

// Keys go in as plain Latin-1 and only values are encoded: width 800 becomes "width=ODAw". Pairs
// keep their order, and a repeated key is written twice.
void ProgramRun::WriteSettings(const QList<std::pair<QString, QString>>& values) {
    QByteArray content = "[config]\r\n";
    for (const auto& [key, value] : values)
        content += key.toLatin1() + '=' + EncodeValue(value) + "\r\n";
    WriteSettingsFile(content);
}

// Writes the bytes as they are, so a test can also supply content that WriteSettings would not
// produce. Each call replaces the whole file.
void ProgramRun::WriteSettingsFile(const QByteArray& content) {
    QFile file(folder_.filePath(u"dat.ini"_s));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
}

// The default is the working directory at the time of the call, so SetWorkingDirectory comes
// first. A skin already there is left as it is.
void ProgramRun::InstallSkin(const QString& folder) {
    const QString target =
        (folder.isEmpty() ? workingDirectory_ : folder) + u"/System4-BLACK2.skn"_s;
    QFile::copy(QStringLiteral(CORVELLA_SOURCE_DIR "/demo/System4-BLACK2.skn"), target);
}

QProcessEnvironment ProgramRun::Environment() const {
    QProcessEnvironment env = desktop_.Environment();
    env.insert(u"HOME"_s, home_);
    // A UTF-8 locale that names no language: window titles stay searchable, code page 936.
    env.insert(u"LANG"_s, u"C.UTF-8"_s);
    // Each of these would override LANG, wholly or for messages, and bring back the language of
    // the machine's user.
    env.remove(u"LC_ALL"_s);
    env.remove(u"LC_CTYPE"_s);
    env.remove(u"LC_MESSAGES"_s);
    env.remove(u"LANGUAGE"_s);
    env.insert(u"QT_LOGGING_RULES"_s, u"qt.webenginecontext.info=false"_s);
    env.insert(u"QT_MESSAGE_PATTERN"_s, QString::fromLatin1(ProgramWarnings::MessagePattern));
    // The program picks the browser's compositing itself unless a test asks otherwise.
    env.remove(u"QT_QUICK_BACKEND"_s);
    env.remove(u"QMLSCENE_DEVICE"_s);
    env.remove(u"QT_XCB_GL_INTEGRATION"_s);
    // Without these the defaults lie below HOME, so the user's real data, cache and configuration
    // stay out of the run.
    for (const char* xdg : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        env.remove(QString::fromLatin1(xdg));
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime_);
    // Chromium refuses to start as root with its sandbox on.
    if (getuid() == 0)
        env.insert(u"QTWEBENGINE_DISABLE_SANDBOX"_s, u"1"_s);
    // Last, so that a test's own value wins over everything set or removed above.
    for (auto it = extraEnv_.cbegin(); it != extraEnv_.cend(); ++it)
        env.insert(it.key(), it.value());
    return env;
}

void ProgramRun::Start() {
    const QProcessEnvironment environment = Environment();
    // Qt says so as a warning, and (6.8) that it let web sockets of any origin in.
    if (environment.contains(u"QTWEBENGINE_REMOTE_DEBUGGING"_s))
        warnings_.Allow(u"^Qt warning: (Remote debugging server started successfully|"
                        "Added \\{--remote-allow-origins=\\*\\} to command-line arguments)"_s);
    process_.setProcessEnvironment(environment);
    process_.setWorkingDirectory(workingDirectory_);
    process_.setStandardOutputFile(QProcess::nullDevice());
    // Standard error is not redirected above: it stays a pipe for ErrorOutput to read.
    if (etc_.isEmpty()) {
        process_.start(folder_.filePath(u"corvella"_s), arguments_);
    } else {
        // unshare and sh each run the next in their place: the process is the program's.
        etcWork_ = std::make_unique<QTemporaryDir>();
        // In the script "$1" is etc_ and "$2" the work folder, which overlayfs wants empty and on
        // the same file system as the upper one; the "sh" before them is $0. After "shift 2" only
        // the program and its arguments are left, and "$@" passes them on with their spaces
        // intact. Private propagation keeps the mount from reaching the machine's own /etc.
        process_.start(u"unshare"_s, QStringList{u"--mount"_s, u"--propagation"_s, u"private"_s,
                                                 u"/bin/sh"_s, u"-c"_s,
                                                 u"mount -t overlay overlay -o "
                                                 u"lowerdir=/etc,upperdir=\"$1\",workdir=\"$2\" "
                                                 u"/etc && shift 2 && exec \"$@\""_s,
                                                 u"sh"_s, etc_, etcWork_->path(),
                                                 folder_.filePath(u"corvella"_s)} +
                                         arguments_);
    }
    process_.waitForStarted();
    started_ = true;
}

// The caller owns the process and reads its output: none of it reaches ErrorOutput or the
// destructor's check. It gets neither arguments_ nor the layer over /etc.
std::unique_ptr<QProcess>
ProgramRun::StartAnother(const QHash<QString, QString>& environment) const {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = Environment();
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(workingDirectory_);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(folder_.filePath(u"corvella"_s), {});
    process->waitForStarted();
    return process;
}

QString ProgramRun::ErrorOutput() {
    // A read takes the bytes out of the process, so they are added to what came before; every call
    // returns the output since the start.
    errorOutput_ += QString::fromUtf8(process_.readAllStandardError());
    return errorOutput_;
}

bool ProgramRun::WaitForErrorOutput(const QString& text, int ms) {
    // qWaitFor keeps the event loop running, through which the output arrives. Text written before
    // the call counts too.
    return QTest::qWaitFor([&] { return ErrorOutput().contains(text); }, ms);
}

QString ProgramRun::WaitForWindow(const QString& titlePattern, int ms) {
    QString found;
    (void)QTest::qWaitFor(
        [&] {
            for (const QString& w : desktop_.SearchName(titlePattern)) {
                // Windows that are hidden or at most 50 pixels wide are passed over, and the
                // search goes on until the time is up.
                if (desktop_.IsViewable(w) && desktop_.Geometry(w).width() > 50) {
                    found = w;
                    return true;
                }
            }
            return false;
        },
        ms);
    // (A short wait is one that expects no window.)
    if (found.isEmpty() && ms >= 10000) {
        if (process_.state() == QProcess::Running)
            qWarning("no window \"%s\" after %d ms; the program still runs, its threads:\n%s",
                     qPrintable(titlePattern), ms, qPrintable(Threads()));
        else
            qWarning("no window \"%s\": the program ended (%s, code %d); it wrote:\n%s",
                     qPrintable(titlePattern),
                     process_.exitStatus() == QProcess::NormalExit ? "exit" : "crash or signal",
                     process_.exitCode(), qPrintable(ErrorOutput()));
    }
    return found;
}

// gdb stops the program while it attaches and lets it go on when the batch ends. This can take up
// to a minute, after which gdb is killed and whatever it wrote so far is returned.
QString ProgramRun::Threads() const {
    // What each thread of the program is doing, when a debugger is at hand.
    QProcess gdb;
    gdb.setProcessChannelMode(QProcess::MergedChannels);
    gdb.start(u"gdb"_s, {u"-p"_s, QString::number(process_.processId()), u"-batch"_s, u"-ex"_s,
                         u"thread apply all bt 30"_s});
    if (!gdb.waitForStarted(5000))
        return u"(no gdb to show them)"_s;
    if (!gdb.waitForFinished(60000))
        gdb.kill();
    return QString::fromLocal8Bit(gdb.readAll());
}

// -1 cannot be mistaken for a real exit code, since those lie between 0 and 255.
int ProgramRun::WaitForExit(int ms) {
    if (!QTest::qWaitFor([this] { return process_.state() == QProcess::NotRunning; }, ms)) {
        qWarning("the program still runs after %d ms, its threads:\n%s", ms, qPrintable(Threads()));
        return -1;
    }
    // Fetches the last output into errorOutput_, which the message below prints.
    ErrorOutput();
    if (process_.exitStatus() != QProcess::NormalExit) {
        qWarning("the program ended by a crash or a signal; it wrote:\n%s",
                 qPrintable(errorOutput_));
        return -1;
    }
    return process_.exitCode();
}

void ProgramRun::Dismiss(const QString& window) {
    // The key is sent only once the window has the focus, which --sync waits for.
    desktop_.X(u"xdotool"_s, {u"windowfocus"_s, u"--sync"_s, window});
    desktop_.X(u"xdotool"_s, {u"key"_s, u"--window"_s, window, u"Return"_s});
}

void ProgramRun::SetSetting(const QString& key, const QString& value) {
    // Drops every earlier entry of the key, including repeated ones from AddSetting: a=1, b=2, a=3
    // with a set to 4 leaves b=2, a=4.
    moreSettings_.removeIf(
        [&](const std::pair<QString, QString>& kept) { return kept.first == key; });
    moreSettings_ << std::pair(key, value);
}

// Replaces any dat.ini written before. The default QSize is invalid and leaves width and height
// out. The title is escaped and anchored, so "a.b" finds neither "axb" nor "a.b - more".
QString ProgramRun::StartOn(const QString& url, const QString& title, const QSize& size) {
    QList<std::pair<QString, QString>> values{{u"title"_s, title}};
    if (size.isValid())
        values << std::pair(u"width"_s, QString::number(size.width()))
               << std::pair(u"height"_s, QString::number(size.height()));
    values << std::pair(u"u"_s, url) << moreSettings_;
    WriteSettings(values);
    Start();
    return WaitForWindow(u"^"_s + QRegularExpression::escape(title) + u"$"_s);
}
