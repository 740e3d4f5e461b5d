/*
 * Takes one line from each program that connects to the socket and either brings this program
 * forward or refuses. Listen opens the server once; for each connection Answer then attaches a
 * handler that runs when data comes in. A line that is accepted is acknowledged and emitted as
 * Activated, a refused address is sent back with the reason, and an unknown line only ends the
 * connection.
 */
#include "platform/start/LaterStarts.h"

#include "platform/literals/StringLiterals.h"
#include "platform/start/HandOverMessages.h"
#include "platform/start/StartLog.h"

#include <QLocalServer>
#include <QLocalSocket>

using HandOverMessages::Done;
using HandOverMessages::Open;
using HandOverMessages::Refused;
using HandOverMessages::Request;

LaterStarts::LaterStarts(const QString& socketPath, QObject* parent)
    : QObject(parent), socketPath_(socketPath) {}

LaterStarts::~LaterStarts() {
    if (server_)
        server_->close();
}

void LaterStarts::Listen() {
    // server_ doubles as the mark that Listen has run, so a second call changes nothing.
    if (socketPath_.isEmpty() || server_)
        return;
    // What a killed program left behind.
    QLocalServer::removeServer(socketPath_);
    server_ = new QLocalServer(this);
    // Must be set before listen(), which creates the socket with these access rights.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &LaterStarts::Answer);
    if (!server_->listen(socketPath_))
        qCWarning(lcStart).noquote()
            << u"later starts cannot reach this one (%1)"_s.arg(server_->errorString());
}

void LaterStarts::Answer() {
    // One newConnection signal may stand for several waiting connections, so the queue is emptied
    // until it gives null.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A line may arrive in pieces; the next readyRead tries again with what is buffered by
            // then.
            if (!socket->canReadLine())
                return;
            const QByteArray line = socket->readLine(HandOverMessages::LineLimit).trimmed();
            QByteArray startupId;
            QUrl address;
            // With an empty id the sender's trailing space is lost in trimmed(), hence the test
            // for the bare word.
            if (line == Request || line.startsWith(Request + ' ')) {
                startupId = line.mid(Request.size()).trimmed();
            } else if (line.startsWith(Open + ' ')) {
                // An encoded address holds no space, so the first one ends it: "mailto:a x1"
                // splits at 8 into "mailto:a" and the id "x1".
                const QByteArray rest = line.mid(Open.size() + 1);
                const qsizetype space = rest.indexOf(' ');
                const QByteArray encoded = space < 0 ? rest : rest.left(space);
                address = QUrl::fromEncoded(encoded, QUrl::StrictMode);
                startupId = space < 0 ? QByteArray() : rest.mid(space + 1).trimmed();
                const QString refusal =
                    !check_ ? u"%1 is refused: this program opens no address from outside"_s.arg(
                                  QString::fromLatin1(encoded.left(300)))
                            : check_(address);
                if (!refusal.isEmpty()) {
                    qCWarning(lcStart).noquote() << refusal;
                    // simplified() turns line breaks into spaces, since the other side reads a
                    // single line as the answer.
                    socket->write(Refused + ' ' + refusal.simplified().toUtf8() + '\n');
                    socket->flush();
                    socket->disconnectFromServer();
                    return;
                }
            } else {
                socket->disconnectFromServer();
                return;
            }
            // Answered before the signal, so the waiting start is not held up by what the
            // connected slots do.
            socket->write(Done);
            socket->flush();
            socket->disconnectFromServer();
            emit Activated(startupId, address);
        });
    }
}
