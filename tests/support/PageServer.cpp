/*
 * Answers HTTP requests from a table of pages, in plain text or over TLS, also as an HTTP proxy or
 * behind a SOCKS5 greeting. incomingConnection decides what becomes of a new connection, Answer
 * records the request and chooses the reply, and Stream writes a page out. A connection gets one
 * answer and is then closed, or left silent for a page that stalls. What belongs to one connection
 * is kept in properties of its socket, and what tests ask about in members. It all runs from
 * signals, so a test has to let the event loop run.
 */
#include "support/PageServer.h"
#include "support/TestClock.h"

#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpSocket>
#include <QtEndian>

PageServer::PageServer() : PageServer(QHostAddress(QHostAddress::LocalHost)) {}

PageServer::PageServer(const QHostAddress& address) : address_(address) {
    listen(address_);
    // Kept because serverPort() gives 0 once the server no longer listens.
    port_ = serverPort();
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection())
            Answer(socket);
    });
}

// The other constructor is already listening here, but connections are handled only from the event
// loop, so none is met before the files are set.
PageServer::PageServer(const QString& certificateFile, const QString& keyFile) : PageServer() {
    certificateFile_ = certificateFile;
    keyFile_ = keyFile;
}

void PageServer::incomingConnection(qintptr descriptor) {
    // Counted before anything else, so connections that are cut or fail their handshake are
    // included.
    ++connections_;
    connectionTimes_ << TestClock();
    if (cutting_) {
        QTcpSocket cut;
        cut.setSocketDescriptor(descriptor);
        // Closes the connection at once, with nothing sent to the client.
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
    if (!clientAuthority_.isEmpty()) {
        QSslConfiguration configuration = socket->sslConfiguration();
        configuration.setCaCertificates(QSslCertificate::fromPath(clientAuthority_));
        // Makes the handshake demand a client certificate that the given authority vouches for. It
        // has to be set before the encryption starts.
        configuration.setPeerVerifyMode(QSslSocket::VerifyPeer);
        socket->setSslConfiguration(configuration);
    }
    // Only what comes through the handshake counts as a request.
    connect(socket, &QSslSocket::sslErrors, socket, [socket] { socket->abort(); });
    socket->startServerEncryption();
    // The base class is not called on this path, so the socket must be queued by hand for
    // nextPendingConnection() to return it.
    addPendingConnection(socket);
}

bool PageServer::Socks(QTcpSocket* socket) {
    // SOCKS5 without authentication: greeting, then a CONNECT to a name or an address; the
    // connection then carries what the client sends the site, which this server answers.
    const int stage = socket->property("socks").toInt();
    if (stage == 2)
        return true;
    // A message can arrive in several reads, so what an earlier read left over goes in front of
    // the new bytes.
    QByteArray pending = socket->property("socksPending").toByteArray() + socket->readAll();
    const auto waitForMore = [&] {
        socket->setProperty("socksPending", pending);
        return false;
    };
    if (stage == 0) {
        // The second byte counts the methods that follow it: a greeting that offers one method is
        // 2 + 1 = 3 bytes long.
        if (pending.size() < 2 || pending.size() < 2 + static_cast<uchar>(pending[1]))
            return waitForMore();
        pending.remove(0, 2 + static_cast<uchar>(pending[1]));
        socket->write(QByteArray("\x05\x00", 2));
        socket->setProperty("socks", 1);
    }
    // The fifth byte is needed before the size is known, as it holds the length of a host name.
    if (pending.size() < 5)
        return waitForMore();
    const uchar type = static_cast<uchar>(pending[3]);
    // A name has its length byte in front: "a.test" takes 1 + 6 = 7 bytes, so the whole request is
    // 4 + 7 + 2 = 13 bytes.
    const int addressSize = type == 1 ? 4 : type == 4 ? 16 : 1 + static_cast<uchar>(pending[4]);
    if (pending.size() < 4 + addressSize + 2)
        return waitForMore();
    const auto* bytes = reinterpret_cast<const quint8*>(pending.constData() + 4);
    const QString address = type == 3   ? QString::fromLatin1(pending.mid(5, addressSize - 1))
                            : type == 1 ? QHostAddress(qFromBigEndian<quint32>(bytes)).toString()
                                        : QHostAddress(bytes).toString();
    // High byte first: 31 and 144 give 31 * 256 + 144 = 8080.
    const int port = static_cast<uchar>(pending[4 + addressSize]) * 256 +
                     static_cast<uchar>(pending[5 + addressSize]);
    socksTargets_ << address + u':' + QString::number(port);
    // The length is given because the reply contains zero bytes, which would otherwise end the
    // text.
    socket->write(QByteArray("\x05\x00\x00\x01\x00\x00\x00\x00\x00\x00", 10));
    socket->setProperty("socks", 2);
    socket->setProperty("socksPending", QByteArray());
    return false; // the request comes in a later read
}

void PageServer::Answer(QTcpSocket* socket) {
    connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        if (socks_ && !Socks(socket))
            return; // the SOCKS greeting and request come first
        const QByteArray request = socket->readAll();
        // The read above has already emptied the buffer, so anything after the first request is
        // dropped.
        if (socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);
        const QString target = QString::fromLatin1(request.split(' ').value(1));
        // As a proxy, asked for a whole address: recorded whole, answered from the table.
        const QString path =
            target.startsWith(u"http://") ? u'/' + target.section(u'/', 3) : target;
        requests_ << target;
        if (auto* tls = qobject_cast<QSslSocket*>(socket); tls && !clientAuthority_.isEmpty())
            clientNames_
                << tls->peerCertificate().subjectInfo(QSslCertificate::CommonName).value(0);
        const QString bare = path.section(u'?', 0, 0);
        // Must come before the calls of Headers below: it puts this request last for its path, so
        // constLast() has an entry and it is this one's.
        heads_.append({bare, request.left(request.indexOf("\r\n\r\n"))});
        // Checked before the table, so an unknown page also gets the 407.
        if (!proxyAuthorization_.isEmpty() &&
            Headers(bare, "Proxy-Authorization").constLast() != proxyAuthorization_) {
            socket->write("HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: "
                          "Basic realm=\"Test proxy\"\r\nContent-Length: 0\r\n"
                          "Connection: close\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        const QByteArray authorization = Headers(bare, "Authorization").constLast();
        if (!pages_.contains(bare)) {
            socket->write(
                "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nCache-Control: no-store\r\n"
                "Connection: close\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        // A reference, so that the stalls counted down below stay counted for the next request.
        Response& response = pages_[bare];
        if (!response.authorization.isEmpty() && authorization != response.authorization) {
            // A browser that shows this page runs its script, and the request for /saw-401 then
            // stands in requests_.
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
        // The copy can lose its stall while the table keeps it: with stalls at 2, the first two
        // requests stall and the third gets the whole body.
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

// Gives one value for each request of the path, in order, and an empty one where the header was
// missing. Of a header sent twice in one request, the last counts.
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

QByteArray PageServer::Generated(qint64 offset, qint64 size) {
    QByteArray bytes(size, Qt::Uninitialized);
    // A byte depends on its offset alone, so pieces made separately fit together. The division
    // keeps the pattern from repeating every 256 bytes: byte 0 is 0, but byte 256 is (1792 + 1) &
    // 0xFF = 1.
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(((offset + i) * 7 + (offset + i) / 251) & 0xFF);
    return bytes;
}

void PageServer::Stream(QTcpSocket* socket, const Response& response) {
    const qint64 size = response.generatedSize >= 0 ? response.generatedSize : response.body.size();
    // The full size is announced even when less will be sent, so the client can tell that the body
    // is incomplete. Each of the response's own headers must bring its line end.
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
    // Shared, because the handler runs on after Stream has returned and each copy of it must see
    // the same count.
    auto sent = std::make_shared<qint64>(0);
    auto more = [socket, sent, end, size] {
        // Stops filling at 1 MiB waiting in the socket, so a large body is never held in memory
        // whole.
        while (*sent < end && socket->bytesToWrite() < 1 << 20) {
            const qint64 n = std::min<qint64>(256 * 1024, end - *sent);
            socket->write(Generated(*sent, n));
            *sent += n;
        }
        // Cut short, the connection simply ends: fewer bytes than the length said.
        if (*sent >= end && socket->bytesToWrite() == 0)
            socket->disconnectFromHost();
    };
    // Each time bytes leave the buffer this tops it up, and once all are out it closes the
    // connection.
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
