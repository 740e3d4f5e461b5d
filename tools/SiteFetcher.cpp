/*
 * Fetches one address at a time and blocks the caller in a local event loop until the reply is
 * finished. The constructor settles proxy and languages once; a proxy it cannot use is remembered
 * and reported by each Get. Get follows redirects itself, so that every hop passes OfTheSite
 * before a request is sent. Failures come back as text in the result, with the body left empty.
 */
#include "tools/SiteFetcher.h"

#include "platform/network/SiteRule.h"

#include <QEventLoop>
#include <QLocale>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QSslError>

namespace {
// Redirects followed after the first request, so one Get sends at most six requests.
constexpr int Redirects = 5;
// Applies to each request anew, not to the whole chain of redirects.
constexpr int TimeoutMs = 20000;

// The user's languages, most wanted first ("de-CH,de;q=0.9,en;q=0.8"); empty when the locale
// names none.
QByteArray AcceptLanguage() {
    QByteArray value;
    // The weight in tenths: the first language carries none, which means 1, the next ones 0.9, 0.8
    // and so on. The list stops after 0.2, the ninth language, so no weight reaches 0, which would
    // mean "not acceptable".
    int weight = 10;
    for (const QString& language : QLocale::system().uiLanguages()) {
        // The C locale is no language a site could answer in; skipping it uses up no weight.
        if (language.compare(u"C", Qt::CaseInsensitive) == 0 || weight <= 1)
            continue;
        if (!value.isEmpty())
            value += ',';
        value += language.toLatin1();
        if (weight < 10)
            value += ";q=0." + QByteArray::number(weight);
        --weight;
    }
    return value;
}

} // namespace

SiteFetcher::SiteFetcher(const QUrl& page, const ProxySetting& proxy, TrustedCertificates trusted,
                         QStringList ownHosts)
    : page_(page), ownHosts_(std::move(ownHosts)), trusted_(std::move(trusted)),
      languages_(AcceptLanguage()) {
    switch (proxy.How()) {
    case ProxySetting::Kind::Desktop:
        // This setting is for the whole application, while the other cases set the proxy of this
        // fetcher's manager alone.
        QNetworkProxyFactory::setUseSystemConfiguration(true);
        break;
    case ProxySetting::Kind::Direct:
        network_.setProxy(QNetworkProxy::NoProxy);
        break;
    case ProxySetting::Kind::Server: {
        // Only http and socks5 proxies are set up. Any other scheme sets proxyError_, so that Get
        // refuses to send rather than go out without the deployment's proxy.
        const QUrl server(proxy.Server());
        if (server.scheme() == u"http")
            network_.setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, server.host(),
                                            static_cast<quint16>(server.port())));
        else if (server.scheme() == u"socks5")
            network_.setProxy(QNetworkProxy(QNetworkProxy::Socks5Proxy, server.host(),
                                            static_cast<quint16>(server.port())));
        else
            proxyError_ = QStringLiteral("this tool cannot speak to the proxy %1 over TLS")
                              .arg(proxy.Server());
        break;
    }
    }
}

// The scheme is weighed against the page's, not the previous hop's: with an https page a redirect
// to http is refused even on the same host.
bool SiteFetcher::OfTheSite(const QUrl& address) const {
    // Over https only, unless the deployment's own address is http.
    return (address.scheme() == u"https" ||
            (address.scheme() == u"http" && page_.scheme() == u"http")) &&
           !address.host().isEmpty() && !SiteRule::Leaves(address, page_, ownHosts_);
}

SiteFetcher::Result SiteFetcher::Get(const QUrl& first, qint64 limit) {
    Result result;
    if (!proxyError_.isEmpty()) {
        result.error = proxyError_;
        return result;
    }
    QUrl address = first;
    // Hop 0 is the first request. A redirect answered at hop 5 ends the loop and leads to the
    // error below it.
    for (int hop = 0; hop <= Redirects; ++hop) {
        if (!OfTheSite(address)) {
            result.error = QStringLiteral("%1 is not of the site").arg(address.toString());
            return result;
        }
        QNetworkRequest request(address);
        // Left to itself the manager could follow a redirect before its target was checked.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
        request.setTransferTimeout(TimeoutMs);
        if (!languages_.isEmpty())
            request.setRawHeader("Accept-Language", languages_);
        QNetworkReply* reply = network_.get(request);
        QEventLoop loop;
        bool tooLarge = false;
        // The errors have to be ignored while this signal is being handled, as the handshake fails
        // once it returns. The chain is checked for the host of the current hop, and without a
        // Trusted verdict the errors stand.
        QObject::connect(reply, &QNetworkReply::sslErrors, reply, [&](const QList<QSslError>& e) {
            if (trusted_.Check(reply->sslConfiguration().peerCertificateChain(), address.host()) ==
                TrustedCertificates::Verdict::Trusted)
                reply->ignoreSslErrors(e);
        });
        // Stops the transfer as soon as too much has come in, instead of after the whole body. A
        // body of exactly `limit` bytes passes.
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received) {
            if (received > limit) {
                tooLarge = true;
                reply->abort();
            }
        });
        // Connected before the loop starts. Errors, timeouts and abort() also end in finished, so
        // the loop is left in those cases too.
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // The deletion waits for an event loop, so the reply can still be read below.
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Tested before the reply's error, since abort() sets one that would hide the real reason.
        if (tooLarge) {
            result.error =
                QStringLiteral("%1 is larger than %2 bytes").arg(address.toString()).arg(limit);
            return result;
        }
        // A redirect status is left to the branch below even when the reply carries an error. A
        // failed connection has no status, which reads as 0 and is reported here.
        if (reply->error() != QNetworkReply::NoError && (status < 300 || status >= 400)) {
            result.error = QStringLiteral("%1: %2").arg(address.toString(), reply->errorString());
            return result;
        }
        if (status >= 300 && status < 400) {
            const QUrl next = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
            if (next.isEmpty()) {
                result.error = QStringLiteral("%1 redirects nowhere").arg(address.toString());
                return result;
            }
            // The target may be relative: "/b" is resolved against the address that sent it, not
            // the first one.
            address = address.resolved(next);
            continue;
        }
        result.body = reply->readAll();
        return result;
    }
    result.error =
        QStringLiteral("%1 redirects more than %2 times").arg(first.toString()).arg(Redirects);
    return result;
}
