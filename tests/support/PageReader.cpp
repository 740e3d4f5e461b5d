#include "support/PageReader.h"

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
    port_ = probe.serverPort();
}

std::pair<QString, QString> PageReader::Environment() const {
    return {u"QTWEBENGINE_REMOTE_DEBUGGING"_qs, u"127.0.0.1:"_qs + QString::number(port_)};
}

QVariant PageReader::Evaluate(const QString& expression, const QString& address, int ms) const {
    QNetworkAccessManager network;
    QJsonArray targets;
    QNetworkReply* reply =
        network.get(QNetworkRequest(QUrl(u"http://127.0.0.1:%1/json"_qs.arg(port_))));
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, ms))
        return {};
    targets = QJsonDocument::fromJson(reply->readAll()).array();
    reply->deleteLater();
    QString socketUrl;
    for (const auto& target : targets) {
        const QJsonObject page = target.toObject();
        if (page[u"type"_qs] == u"page"_qs && page[u"url"_qs].toString().contains(address)) {
            socketUrl = page[u"webSocketDebuggerUrl"_qs].toString();
            break;
        }
    }
    if (socketUrl.isEmpty())
        return {};
    QWebSocket socket;
    QVariant value;
    bool answered = false;
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString& message) {
        const QJsonObject answer = QJsonDocument::fromJson(message.toUtf8()).object();
        if (answer[u"id"_qs].toInt() != 1)
            return;
        value = answer[u"result"_qs][u"result"_qs][u"value"_qs].toVariant();
        answered = true;
    });
    socket.open(QUrl(socketUrl));
    if (!QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; }, ms))
        return {};
    const QJsonObject call{
        {u"id"_qs, 1},
        {u"method"_qs, u"Runtime.evaluate"_qs},
        {u"params"_qs, QJsonObject{{u"expression"_qs, expression}, {u"returnByValue"_qs, true}}}};
    socket.sendTextMessage(QString::fromUtf8(QJsonDocument(call).toJson(QJsonDocument::Compact)));
    (void)QTest::qWaitFor([&] { return answered; }, ms);
    return value;
}
