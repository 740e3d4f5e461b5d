/*
 * Evaluates expressions in the program's pages over the engine's debugging protocol. Evaluate
 * fetches the list of pages over HTTP, picks one by its address, gets its WebSocket from Session,
 * sends one call and waits for the answer. The waits run the event loop, without which no reply
 * would arrive.
 */
#include "support/PageReader.h"

#include "platform/literals/StringLiterals.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTest>
#include <QWebSocket>

PageReader::PageReader() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    // The probe closes when the constructor ends, which leaves the port to the program run with
    // Environment().
    port_ = probe.serverPort();
}

PageReader::~PageReader() = default;

std::pair<QString, QString> PageReader::Environment() const {
    return {u"QTWEBENGINE_REMOTE_DEBUGGING"_s, u"127.0.0.1:"_s + QString::number(port_)};
}

QVariant PageReader::Evaluate(const QString& expression, const QString& address, int ms) const {
    QNetworkAccessManager network;
    QJsonArray targets;
    QNetworkReply* reply =
        network.get(QNetworkRequest(QUrl(u"http://127.0.0.1:%1/json"_s.arg(port_))));
    // `ms` limits each wait by itself. With the list, the connection and the answer, a call with
    // 10000 can take about 30 seconds.
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, ms))
        return {};
    targets = QJsonDocument::fromJson(reply->readAll()).array();
    reply->deleteLater();
    QString socketUrl;
    for (const auto& target : targets) {
        const QJsonObject page = target.toObject();
        if (page[u"type"_s] == u"page"_s && page[u"url"_s].toString().contains(address)) {
            socketUrl = page[u"webSocketDebuggerUrl"_s].toString();
            break;
        }
    }
    if (socketUrl.isEmpty())
        return {};
    QWebSocket* socket = Session(socketUrl, ms);
    if (!socket)
        return {};
    const int id = ++lastId_;
    QVariant value;
    bool answered = false;
    const QMetaObject::Connection reading =
        QObject::connect(socket, &QWebSocket::textMessageReceived, [&](const QString& message) {
            const QJsonObject answer = QJsonDocument::fromJson(message.toUtf8()).object();
            // Skips late answers to earlier calls that timed out, and events, which have no id and
            // read as 0; the ids here start at 1.
            if (answer[u"id"_s].toInt() != id)
                return;
            // A missing key gives an undefined value, which ends as an invalid QVariant.
            value = answer[u"result"_s][u"result"_s][u"value"_s].toVariant();
            answered = true;
        });
    const QJsonObject call{
        {u"id"_s, id},
        {u"method"_s, u"Runtime.evaluate"_s},
        {u"params"_s, QJsonObject{{u"expression"_s, expression}, {u"returnByValue"_s, true}}}};
    socket->sendTextMessage(QString::fromUtf8(QJsonDocument(call).toJson(QJsonDocument::Compact)));
    (void)QTest::qWaitFor(
        [&] { return answered || socket->state() != QAbstractSocket::ConnectedState; }, ms);
    // The handler refers to locals of this call while the socket lives on, so it must go before
    // the return.
    QObject::disconnect(reading);
    return value;
}

QWebSocket* PageReader::Session(const QString& socketUrl, int ms) const {
    // Creates an empty entry for a new page. A session that has dropped is replaced by a new
    // socket below.
    auto& session = sessions_[socketUrl];
    if (session && session->state() == QAbstractSocket::ConnectedState)
        return session.get();
    session = std::make_unique<QWebSocket>();
    session->open(QUrl(socketUrl));
    if (!QTest::qWaitFor([&] { return session->state() == QAbstractSocket::ConnectedState; }, ms)) {
        session.reset();
        return nullptr;
    }
    return session.get();
}
