#include "platform/start/LaterStarts.h"

#include "platform/literals/StringLiterals.h"
#include "platform/start/HandOverMessages.h"
#include "platform/start/StartLog.h"

#include <QLocalServer>
#include <QLocalSocket>

using HandOverMessages::Done;
using HandOverMessages::Request;

LaterStarts::LaterStarts(const QString& socketPath, QObject* parent)
    : QObject(parent), socketPath_(socketPath) {}

LaterStarts::~LaterStarts() {
    if (server_)
        server_->close();
}

void LaterStarts::Listen() {
    if (socketPath_.isEmpty() || server_)
        return;
    // What a killed program left behind.
    QLocalServer::removeServer(socketPath_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &LaterStarts::Answer);
    if (!server_->listen(socketPath_))
        qCWarning(lcStart).noquote()
            << u"later starts cannot reach this one (%1)"_s.arg(server_->errorString());
}

void LaterStarts::Answer() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray line = socket->readLine(4096).trimmed();
            if (line != Request && !line.startsWith(Request + ' ')) {
                socket->disconnectFromServer();
                return;
            }
            socket->write(Done);
            socket->flush();
            socket->disconnectFromServer();
            emit Activated(line.mid(Request.size()).trimmed());
        });
    }
}
