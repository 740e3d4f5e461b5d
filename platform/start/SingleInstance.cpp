#include "platform/start/SingleInstance.h"

#include "platform/literals/StringLiterals.h"
#include "platform/start/HandOverMessages.h"
#include "platform/start/StartLog.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

SingleInstance::SingleInstance(const QString& name) {
    // Qt makes a missing runtime folder (mode 700, the user's own) and refuses one that
    // another user owns.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return;
    socketPath_ = QDir(runtime).filePath(name + u".socket"_s);
    lockPath_ = QDir(runtime).filePath(name + u".lock"_s);
    lock_ = std::make_unique<QLockFile>(lockPath_);
    // Stale only when its holder no longer runs: a program in the tray for days keeps it.
    lock_->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Outcome SingleInstance::Claim(const QByteArray& startupId, const QUrl& address) {
    if (!lock_) {
        // No runtime folder (Qt has said why): nothing to share, every start runs.
        qCWarning(lcStart) << "no runtime folder: later starts run as well";
        return Outcome::First;
    }
    const QDeadlineTimer deadline(HandOverMessages::AnswerMs);
    while (!deadline.hasExpired()) {
        if (lock_->tryLock(0))
            return Outcome::First;
        if (lock_->error() != QLockFile::LockFailedError) {
            // The folder is unusable: run without a hand-over.
            qCWarning(lcStart).noquote()
                << u"the lock %1 cannot be taken: later starts run as well"_s.arg(
                       QDir::toNativeSeparators(lockPath_));
            return Outcome::First;
        }
        switch (Ask(startupId, address)) {
        case Answer::Done:
            return Outcome::HandedOver;
        case Answer::Refused:
            return Outcome::Refused;
        case Answer::None:
            break;
        }
        QThread::msleep(100);
    }
    return Outcome::NoAnswer;
}

QString SingleInstance::SocketPath() const {
    return lock_ && lock_->isLocked() ? socketPath_ : QString();
}

SingleInstance::Answer SingleInstance::Ask(const QByteArray& startupId, const QUrl& address) {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(1000))
        return Answer::None;
    QByteArray id = startupId;
    id.replace('\n', ' ');
    if (address.isEmpty())
        socket.write(HandOverMessages::Request + ' ' + id + '\n');
    else
        socket.write(HandOverMessages::Open + ' ' + address.toEncoded() + ' ' + id + '\n');
    if (!socket.waitForBytesWritten(1000))
        return Answer::None;
    while (!socket.canReadLine() && socket.waitForReadyRead(HandOverMessages::AnswerMs)) {
    }
    const QByteArray answer = socket.readLine(HandOverMessages::LineLimit);
    if (answer == HandOverMessages::Done)
        return Answer::Done;
    if (answer.startsWith(HandOverMessages::Refused + ' ')) {
        // What the running program says is shown as text.
        refusal_.clear();
        for (const QChar c : QString::fromUtf8(answer.mid(HandOverMessages::Refused.size() + 1)))
            refusal_ += c.category() == QChar::Other_Control ? u' ' : c;
        refusal_ = refusal_.trimmed();
        return Answer::Refused;
    }
    return Answer::None;
}
