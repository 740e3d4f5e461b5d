/*
 * Holds the rules for a page load that failed, as functions without state: the number of tries so
 * far comes in from the caller. Retryable goes by the error's domain first and then by its code.
 * Reason goes by the code first and asks the domain only for codes it does not name, so a change
 * to one does not carry over to the other.
 */
#include "platform/browser/logic/LoadRetry.h"

#include <QCoreApplication>

namespace {

// The engine's network error codes this program speaks of.
enum NetError {
    TimedOut = -7,
    SocketNotConnected = -15,
    NetworkChanged = -21,
    ConnectionClosed = -100,
    ConnectionReset = -101,
    ConnectionRefused = -102,
    NameNotResolved = -105,
    InternetDisconnected = -106,
    AddressUnreachable = -109,
    TunnelConnectionFailed = -111,
    ClientCertificateNeeded = -110,
    ConnectionTimedOut = -118,
    SocksConnectionFailed = -120,
    ProxyConnectionFailed = -130,
    NameResolutionFailed = -137,
    EmptyResponse = -324,
};

// Looks the text up at each call, so it follows the translator installed at that time. The context
// must stay the one in the QT_TRANSLATE_NOOP marks, or the lookup finds nothing and the English
// text is shown.
QString Tr(const char* text) {
    return QCoreApplication::translate("LoadRetry", text);
}

} // namespace

bool LoadRetry::Retryable(QWebEngineLoadingInfo::ErrorDomain domain, int code) {
    switch (domain) {
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
        // A server that wants a client certificate asks again, whatever the network does.
        return code != ClientCertificateNeeded;
    case QWebEngineLoadingInfo::DnsErrorDomain:
        return true;
    // Any other code in this domain, Aborted (-3) included, gives false, so a stopped load is not
    // started again.
    case QWebEngineLoadingInfo::InternalErrorDomain:
        // A connection the server cuts as the request is written comes as "socket not
        // connected", not as a reset.
        return code == TimedOut || code == NetworkChanged || code == SocketNotConnected;
    // Real statuses are positive numbers and fall out here; only the empty answer, -324, is tried
    // again.
    case QWebEngineLoadingInfo::HttpErrorDomain:
        return code == EmptyResponse;
    default:
        return false;
    }
}

int LoadRetry::DelayMs(int attempt) {
    int delay = FirstDelayMs;
    // Attempts 0 to 4 wait 2, 4, 8, 16 and 32 s; attempt 5 reaches 64 s and is cut to 60. Stopping
    // at the limit also keeps a large attempt number from overflowing the int.
    for (int i = 0; i < attempt && delay < MaxDelayMs; ++i)
        delay *= 2;
    return std::min(delay, MaxDelayMs);
}

QString LoadRetry::Reason(QWebEngineLoadingInfo::ErrorDomain domain, int code,
                          const QString& engineText, const QString& proxy) {
    switch (code) {
    case ProxyConnectionFailed:
    case TunnelConnectionFailed:
    case SocksConnectionFailed:
        return proxy.isEmpty()
                   ? Tr(QT_TRANSLATE_NOOP("LoadRetry", "The proxy could not be reached."))
                   : Tr(QT_TRANSLATE_NOOP("LoadRetry", "The proxy %1 could not be reached."))
                         .arg(proxy);
    case NameNotResolved:
    case NameResolutionFailed:
        return Tr(QT_TRANSLATE_NOOP("LoadRetry", "The server's name could not be found."));
    case ConnectionRefused:
        return Tr(QT_TRANSLATE_NOOP("LoadRetry", "The server refused the connection."));
    case ConnectionReset:
    case ConnectionClosed:
    case SocketNotConnected:
    case EmptyResponse:
        return Tr(QT_TRANSLATE_NOOP("LoadRetry", "The connection to the server was cut off."));
    case InternetDisconnected:
    case AddressUnreachable:
    case NetworkChanged:
        return Tr(QT_TRANSLATE_NOOP("LoadRetry", "This computer is not connected to the network."));
    case TimedOut:
    case ConnectionTimedOut:
        return Tr(QT_TRANSLATE_NOOP("LoadRetry", "The server took too long to answer."));
    default:
        // Catches name lookup errors whose code is not listed above, so they read the same as
        // those that are.
        if (domain == QWebEngineLoadingInfo::DnsErrorDomain)
            return Tr(QT_TRANSLATE_NOOP("LoadRetry", "The server's name could not be found."));
        // The engine's own text is passed on as it came, not through Tr; the general sentence
        // stands in only when there is none.
        return engineText.isEmpty()
                   ? Tr(QT_TRANSLATE_NOOP("LoadRetry", "The page could not be loaded."))
                   : engineText;
    }
}
