#include "platform/desktop/SingleInstance.h"

#include "platform/desktop/DesktopLog.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace {

// The message a later start sends: this line, a space, the startup id (may be empty), "\n".
const QByteArray ActivateRequest = "activate";
const QByteArray Done = "done\n";
// How long a later start waits for the running program, which may still be starting.
const int AnswerMs = 10000;

} // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent) {
    // Qt makes a missing runtime folder (mode 700, the user's own) and refuses one that
    // another user owns.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return;
    socketPath_ = QDir(runtime).filePath(name + u".socket"_qs);
    lockPath_ = QDir(runtime).filePath(name + u".lock"_qs);
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // Stale only when its holder no longer runs: a program in the tray for days keeps it.
    lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    if (server_)
        server_->close();
}

SingleInstance::Outcome SingleInstance::Claim(const QByteArray& startupId) {
    if (!lock_) {
        // No runtime folder (Qt has said why): nothing to share, every start runs.
        qCWarning(lcDesktop) << "no runtime folder: later starts run as well";
        return Outcome::First;
    }
    const QDeadlineTimer deadline(AnswerMs);
    while (!deadline.hasExpired()) {
        if (lock_->tryLock(0))
            return Outcome::First;
        if (lock_->error() != QLockFile::LockFailedError) {
            // The folder is unusable: run without a hand-over.
            qCWarning(lcDesktop).noquote()
                << u"the lock %1 cannot be taken: later starts run as well"_qs.arg(
                       QDir::toNativeSeparators(lockPath_));
            return Outcome::First;
        }
        if (Ask(startupId))
            return Outcome::HandedOver;
        QThread::msleep(100);
    }
    return Outcome::NoAnswer;
}

void SingleInstance::AnswerLaterStarts() {
    if (!lock_ || !lock_->isLocked() || server_)
        return;
    if (!Listen())
        qCWarning(lcDesktop).noquote()
            << u"later starts cannot reach this one (%1)"_qs.arg(server_->errorString());
}

bool SingleInstance::Listen() {
    // What a killed program left behind.
    QLocalServer::removeServer(socketPath_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::Answer);
    return server_->listen(socketPath_);
}

bool SingleInstance::Ask(const QByteArray& startupId) const {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(1000))
        return false;
    QByteArray id = startupId;
    id.replace('\n', ' ');
    socket.write(ActivateRequest + ' ' + id + '\n');
    if (!socket.waitForBytesWritten(1000))
        return false;
    while (!socket.canReadLine() && socket.waitForReadyRead(AnswerMs)) {
    }
    return socket.readLine() == Done;
}

void SingleInstance::Answer() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray line = socket->readLine(4096).trimmed();
            if (line != ActivateRequest && !line.startsWith(ActivateRequest + ' ')) {
                socket->disconnectFromServer();
                return;
            }
            socket->write(Done);
            socket->flush();
            socket->disconnectFromServer();
            emit Activated(line.mid(ActivateRequest.size()).trimmed());
        });
    }
}
