#include "support/Desktop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSslSocket>
#include <QStringDecoder>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <csignal>
#include <unistd.h>

bool WaitUntil(const std::function<bool()>& condition, int ms) {
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(100);
    }
    return true;
}

qint64 TestClock() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

namespace {

// Starts one piece of the desktop through the one script that starts test desktops, and
// returns what the script printed (its process id; for the X server the display too).
QString StartPiece(const QStringList& arguments, const QProcessEnvironment& env) {
    QProcess script;
    script.setProcessEnvironment(env);
    script.setStandardErrorFile(QProcess::nullDevice());
    script.start(QStringLiteral(CORVELLA_SOURCE_DIR "/scripts/test-desktop"), arguments);
    if (!script.waitForFinished(30000) || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0) {
        qWarning("test-desktop %s did not come up", qPrintable(arguments.join(u' ')));
        return QString();
    }
    return QString::fromLatin1(script.readAllStandardOutput()).trimmed();
}

void StopPiece(QString& pid) {
    if (pid.isEmpty())
        return;
    QProcess::execute(QStringLiteral(CORVELLA_SOURCE_DIR "/scripts/test-desktop"),
                      {u"stop"_qs, pid});
    pid.clear();
}

} // namespace

Desktop::Desktop() : Desktop(Options{}) {}

Desktop::Desktop(const Options& options) : options_(options) {
    if (!options_.display.isEmpty()) {
        display_ = options_.display;
        ready_ = true;
        if (options_.trayHost)
            StartTrayHost();
        return;
    }
    // A display number not used before in this process, so that nothing of an earlier
    // desktop (a server still shutting down, its clients) can meet this one.
    static int used = 0;
    const int first = 300 + (getpid() % 100) * 10 + used++;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!options_.screen.isEmpty())
        env.insert(u"CORVELLA_TEST_SCREEN"_qs, options_.screen);
    const QStringList started =
        StartPiece({u"xserver"_qs, QString::number(first)}, env).split(u' ');
    if (started.size() != 2)
        return;
    display_ = started[0];
    xvfb_ = started[1];
    used += display_.mid(1).toInt() - first;
    ready_ = true;
    if (options_.windowManager)
        StartWindowManager();
    if (!ready_)
        return;
    if (options_.trayHost)
        StartTrayHost();
}

Desktop::~Desktop() {
    StopPiece(trayHost_);
    StopPiece(windowManager_);
    StopPiece(xvfb_);
}

QProcessEnvironment Desktop::Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"DISPLAY"_qs, display_);
    for (auto it = options_.environment.cbegin(); it != options_.environment.cend(); ++it)
        env.insert(it.key(), it.value());
    return env;
}

void Desktop::StartWindowManager() {
    windowManager_ = StartPiece({u"wm"_qs}, Environment());
    ready_ = !windowManager_.isEmpty();
}

void Desktop::StopWindowManager() {
    StopPiece(windowManager_);
}

void Desktop::StartTrayHost() {
    trayHost_ = StartPiece(QStringList{u"tray"_qs} + options_.trayArguments, Environment());
}

void Desktop::StopTrayHost() {
    StopPiece(trayHost_);
}

QString Desktop::X(const QString& program, const QStringList& arguments) const {
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QStringList Desktop::SearchName(const QString& pattern) const {
    return X(u"xdotool"_qs, {u"search"_qs, u"--name"_qs, pattern}).split(u'\n', Qt::SkipEmptyParts);
}

QStringList Desktop::SearchClass(const QString& pattern) const {
    return X(u"xdotool"_qs, {u"search"_qs, u"--class"_qs, pattern})
        .split(u'\n', Qt::SkipEmptyParts);
}

QStringList Desktop::SearchInstance(const QString& pattern) const {
    return X(u"xdotool"_qs, {u"search"_qs, u"--classname"_qs, pattern})
        .split(u'\n', Qt::SkipEmptyParts);
}

namespace {
int Field(const QString& text, const QString& label) {
    const QRegularExpression re(QRegularExpression::escape(label) + u":\\s*(-?\\d+)"_qs);
    const auto match = re.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}
} // namespace

QRect Desktop::FrameGeometry(const QString& window) const {
    // _NET_FRAME_EXTENTS: left, right, top, bottom.
    const QStringList extents =
        Property(window, u"_NET_FRAME_EXTENTS"_qs).split(u',', Qt::SkipEmptyParts);
    const QRect client = Geometry(window);
    if (extents.size() != 4)
        return client;
    return client.adjusted(-extents[0].trimmed().toInt(), -extents[2].trimmed().toInt(),
                           extents[1].trimmed().toInt(), extents[3].trimmed().toInt());
}

QRect Desktop::Geometry(const QString& window) const {
    const QString info = X(u"xwininfo"_qs, {u"-id"_qs, window});
    return QRect(Field(info, u"Absolute upper-left X"_qs), Field(info, u"Absolute upper-left Y"_qs),
                 Field(info, u"Width"_qs), Field(info, u"Height"_qs));
}

bool Desktop::IsViewable(const QString& window) const {
    return X(u"xwininfo"_qs, {u"-id"_qs, window}).contains(u"IsViewable"_qs);
}

QString Desktop::Property(const QString& window, const QString& name) const {
    const QStringList target =
        window == u"-root" ? QStringList{u"-root"_qs} : QStringList{u"-id"_qs, window};
    const QString out = X(u"xprop"_qs, target + QStringList{name});
    if (out.contains(u"not found"_qs) || out.contains(u"no such atom"_qs))
        return QString();
    // "NAME(TYPE) = value" or, for window lists, "NAME(TYPE): window id # value".
    const auto type = out.indexOf(u')');
    if (type < 0 || type + 1 >= out.size())
        return QString();
    QString value = out.mid(type + 1).trimmed();
    if (value.startsWith(u'=') || value.startsWith(u':'))
        value.remove(0, 1);
    return value.trimmed();
}

QStringList Desktop::ClientList() const {
    QStringList ids;
    for (const QString& hex : Property(u"-root"_qs, u"_NET_CLIENT_LIST"_qs)
                                  .remove(u"window id # "_qs)
                                  .split(u", "_qs, Qt::SkipEmptyParts))
        ids << QString::number(hex.trimmed().toULongLong(nullptr, 16));
    return ids;
}

QString Desktop::ActiveWindow() const {
    return X(u"xdotool"_qs, {u"getactivewindow"_qs});
}

QImage Desktop::Screenshot() const {
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.start(u"import"_qs, {u"-window"_qs, u"root"_qs, u"png:-"_qs});
    process.waitForFinished(20000);
    return QImage::fromData(process.readAllStandardOutput(), "PNG");
}

QString Desktop::TrayIconWindow(const QString& program) const {
    for (const QString& window : SearchInstance(u"^"_qs + program + u"$"_qs)) {
        const QRect r = Geometry(window);
        // The tray host gives icons a cell of about its own height.
        if (r.width() > 0 && r.width() <= 40 && r.height() > 0 && r.height() <= 40 &&
            IsViewable(window))
            return window;
    }
    return QString();
}

bool Desktop::HideToTray(const QString& window) const {
    X(u"xdotool"_qs, {u"windowminimize"_qs, window});
    // Unmapped comes first (iconified); hidden to the tray is when the window manager no
    // longer lists it. A tray click before that would race the program's own hiding.
    return WaitUntil([&] { return !IsViewable(window) && !ClientList().contains(window); }, 10000);
}

bool Desktop::RestoreFromTray(const QString& window) const {
    QString icon;
    if (!WaitUntil([&] { return !(icon = TrayIconWindow(u"corvella"_qs)).isEmpty(); }, 10000))
        return false;
    X(u"xdotool"_qs,
      {u"mousemove"_qs, u"--window"_qs, icon, u"10"_qs, u"10"_qs, u"click"_qs, u"1"_qs});
    return WaitUntil([&] { return IsViewable(window); }, 10000);
}

PageServer::PageServer() {
    listen(QHostAddress::LocalHost);
    port_ = serverPort();
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection())
            Answer(socket);
    });
}

PageServer::PageServer(const QString& certificateFile, const QString& keyFile) : PageServer() {
    certificateFile_ = certificateFile;
    keyFile_ = keyFile;
}

void PageServer::incomingConnection(qintptr descriptor) {
    ++connections_;
    connectionTimes_ << TestClock();
    if (cutting_) {
        QTcpSocket cut;
        cut.setSocketDescriptor(descriptor);
        cut.abort();
        return;
    }
    if (certificateFile_.isEmpty()) {
        QTcpServer::incomingConnection(descriptor);
        return;
    }
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(certificateFile_);
    socket->setPrivateKey(keyFile_);
    // Only what comes through the handshake counts as a request.
    connect(socket, &QSslSocket::sslErrors, socket, [socket] { socket->abort(); });
    socket->startServerEncryption();
    addPendingConnection(socket);
}

void PageServer::Answer(QTcpSocket* socket) {
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        const QByteArray request = socket->readAll();
        if (socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        requests_ << path;
        const QString bare = path.section(u'?', 0, 0);
        heads_.append({bare, request.left(request.indexOf("\r\n\r\n"))});
        const QByteArray authorization = Headers(bare, "Authorization").constLast();
        if (!pages_.contains(bare)) {
            socket->write(
                "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nCache-Control: no-store\r\n"
                "Connection: close\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        Response& response = pages_[bare];
        if (!response.authorization.isEmpty() && authorization != response.authorization) {
            const QByteArray body =
                "<html><body><h1>401 page</h1><script>fetch('/saw-401')</script></body></html>";
            socket->write("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"" +
                          response.realm +
                          "\"\r\nContent-Type: text/html\r\n"
                          "Content-Length: " +
                          QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
            return;
        }
        Response sent = response;
        if (response.stalls > 0)
            --response.stalls;
        else
            sent.stallAfter = -1;
        Stream(socket, sent);
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

QList<QByteArray> PageServer::Authorizations(const QString& path) const {
    return Headers(path, "Authorization");
}

QList<QByteArray> PageServer::Headers(const QString& path, const QByteArray& name) const {
    const QByteArray prefix = name.toLower() + ':';
    QList<QByteArray> found;
    for (const auto& [p, head] : heads_) {
        if (p != path)
            continue;
        QByteArray value;
        for (const QByteArray& line : head.split('\n'))
            if (line.toLower().startsWith(prefix))
                value = line.mid(prefix.size()).trimmed();
        found << value;
    }
    return found;
}

SessionBus::SessionBus(const QHash<QString, QString>& environment) {
    QProcess daemon;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    daemon.setProcessEnvironment(env);
    daemon.start(u"dbus-daemon"_qs, {u"--session"_qs, u"--fork"_qs, u"--nosyslog"_qs,
                                     u"--print-address=1"_qs, u"--print-pid=1"_qs});
    if (!daemon.waitForFinished(10000) || daemon.exitCode() != 0)
        return;
    const QStringList lines =
        QString::fromUtf8(daemon.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    if (lines.size() < 2)
        return;
    address_ = lines[0].trimmed();
    pid_ = lines[1].trimmed().toLongLong();
}

SessionBus::~SessionBus() {
    if (pid_ > 0)
        ::kill(static_cast<pid_t>(pid_), SIGTERM);
}

QDBusConnection SessionBus::Connect(const QString& name) const {
    // Connections are kept by name: one per bus.
    return QDBusConnection::connectToBus(address_, name + u'@' + address_);
}

QByteArray PageServer::Generated(qint64 offset, qint64 size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(((offset + i) * 7 + (offset + i) / 251) & 0xFF);
    return bytes;
}

void PageServer::Stream(QTcpSocket* socket, const Response& response) {
    const qint64 size = response.generatedSize >= 0 ? response.generatedSize : response.body.size();
    socket->write("HTTP/1.1 " + response.status + "\r\n" + response.headers +
                  "Content-Length: " + QByteArray::number(size) +
                  "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n");
    if (response.stallAfter >= 0) {
        // Part of the body, then silence until the client gives up.
        socket->write(response.generatedSize >= 0 ? Generated(0, response.stallAfter)
                                                  : response.body.left(response.stallAfter));
        connect(socket, &QTcpSocket::disconnected, this, [this] { ++closedWhileStalled_; });
        return;
    }
    if (response.generatedSize < 0) {
        socket->write(response.body);
        socket->disconnectFromHost();
        return;
    }
    // Generated bodies go out a piece at a time, as the client takes them.
    const qint64 end = response.hangUpAfter >= 0 ? std::min(response.hangUpAfter, size) : size;
    auto sent = std::make_shared<qint64>(0);
    auto more = [socket, sent, end, size] {
        while (*sent < end && socket->bytesToWrite() < 1 << 20) {
            const qint64 n = std::min<qint64>(256 * 1024, end - *sent);
            socket->write(Generated(*sent, n));
            *sent += n;
        }
        // Cut short, the connection simply ends: fewer bytes than the length said.
        if (*sent >= end && socket->bytesToWrite() == 0)
            socket->disconnectFromHost();
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, more);
    more();
}

QString PageServer::Url(const QString& path, const QString& host) const {
    return QStringLiteral("http://%1:%2%3").arg(host).arg(port_).arg(path);
}

bool PageServer::Requested(const QString& prefix) const {
    for (const QString& r : requests_)
        if (r.startsWith(prefix))
            return true;
    return false;
}

ProgramRun::ProgramRun(const Desktop& desktop) : desktop_(desktop) {
    QFile::copy(QStringLiteral(CORVELLA_PROGRAM), folder_.filePath(u"corvella"_qs));
    QDir(folder_.path()).mkpath(u"home"_qs);
    QDir(folder_.path()).mkpath(u"runtime"_qs);
    home_ = folder_.filePath(u"home"_qs);
    runtime_ = folder_.filePath(u"runtime"_qs);
    QFile::setPermissions(runtime_,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    workingDirectory_ = folder_.path();
}

void ProgramRun::ShareSession(const ProgramRun& other) {
    home_ = other.home_;
    runtime_ = other.runtime_;
}

ProgramRun::~ProgramRun() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

QByteArray ProgramRun::EncodeValue(const QString& text) {
    QStringEncoder encoder("GBK");
    return QByteArray(encoder(text)).toBase64();
}

void ProgramRun::WriteSettings(const QList<std::pair<QString, QString>>& values) {
    QByteArray content = "[config]\r\n";
    for (const auto& [key, value] : values)
        content += key.toLatin1() + '=' + EncodeValue(value) + "\r\n";
    WriteSettingsFile(content);
}

void ProgramRun::WriteSettingsFile(const QByteArray& content) {
    QFile file(folder_.filePath(u"dat.ini"_qs));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
}

void ProgramRun::InstallSkin(const QString& folder) {
    const QString target =
        (folder.isEmpty() ? workingDirectory_ : folder) + u"/System4-BLACK2.skn"_qs;
    QFile::copy(QStringLiteral(CORVELLA_SOURCE_DIR "/demo/System4-BLACK2.skn"), target);
}

QProcessEnvironment ProgramRun::Environment() const {
    QProcessEnvironment env = desktop_.Environment();
    env.insert(u"HOME"_qs, home_);
    // A UTF-8 locale that names no language: window titles stay searchable, code page 936.
    env.insert(u"LANG"_qs, u"C.UTF-8"_qs);
    env.remove(u"LC_ALL"_qs);
    env.remove(u"LC_CTYPE"_qs);
    env.remove(u"LC_MESSAGES"_qs);
    env.remove(u"LANGUAGE"_qs);
    env.insert(u"QT_LOGGING_RULES"_qs, u"qt.webenginecontext.info=false"_qs);
    // The program picks the browser's compositing itself unless a test asks otherwise.
    env.remove(u"QT_QUICK_BACKEND"_qs);
    env.remove(u"QMLSCENE_DEVICE"_qs);
    for (const char* xdg : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        env.remove(QString::fromLatin1(xdg));
    env.insert(u"XDG_RUNTIME_DIR"_qs, runtime_);
    if (getuid() == 0)
        env.insert(u"QTWEBENGINE_DISABLE_SANDBOX"_qs, u"1"_qs);
    for (auto it = extraEnv_.cbegin(); it != extraEnv_.cend(); ++it)
        env.insert(it.key(), it.value());
    return env;
}

void ProgramRun::Start() {
    process_.setProcessEnvironment(Environment());
    process_.setWorkingDirectory(workingDirectory_);
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.start(folder_.filePath(u"corvella"_qs), {});
    process_.waitForStarted();
}

std::unique_ptr<QProcess>
ProgramRun::StartAnother(const QHash<QString, QString>& environment) const {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = Environment();
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(workingDirectory_);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->start(folder_.filePath(u"corvella"_qs), {});
    process->waitForStarted();
    return process;
}

QString ProgramRun::ErrorOutput() {
    errorOutput_ += QString::fromUtf8(process_.readAllStandardError());
    return errorOutput_;
}

bool ProgramRun::WaitForErrorOutput(const QString& text, int ms) {
    return WaitUntil([&] { return ErrorOutput().contains(text); }, ms);
}

QString ProgramRun::WaitForWindow(const QString& titlePattern, int ms) {
    QString found;
    WaitUntil(
        [&] {
            for (const QString& w : desktop_.SearchName(titlePattern)) {
                if (desktop_.IsViewable(w) && desktop_.Geometry(w).width() > 50) {
                    found = w;
                    return true;
                }
            }
            return false;
        },
        ms);
    return found;
}

int ProgramRun::WaitForExit(int ms) {
    if (!WaitUntil([this] { return process_.state() == QProcess::NotRunning; }, ms))
        return -1;
    ErrorOutput();
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

void ProgramRun::Dismiss(const QString& window) {
    desktop_.X(u"xdotool"_qs, {u"windowfocus"_qs, u"--sync"_qs, window});
    desktop_.X(u"xdotool"_qs, {u"key"_qs, u"--window"_qs, window, u"Return"_qs});
}
