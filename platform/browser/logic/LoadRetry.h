// A page that failed to load because of the network is tried again by itself: soon at
// first, then less often. What counts as such a failure, how long to wait before each try and
// how the failure is put to the user are decided here; BrowserPage acts on them.
#pragma once

#include <QString>
#include <QWebEngineLoadingInfo>

namespace LoadRetry {

// No route, a name that is not found, a connection refused, reset or closed without an
// answer, a time-out: the network, which comes back. A refused certificate, a load that was
// stopped, and an HTTP status (a 404 is a page) are not.
bool Retryable(QWebEngineLoadingInfo::ErrorDomain domain, int code);
// The engine's code for a load that was stopped (by the user, or by a load that replaced it).
inline constexpr int Aborted = -3;

// The wait before try number `attempt` (0 for the first): 2 s, doubling to at most 60 s.
int DelayMs(int attempt);
inline constexpr int FirstDelayMs = 2000;
inline constexpr int MaxDelayMs = 60000;

// What went wrong, in words a user understands; `proxy` names the proxy the load went
// through, for a failure of the proxy's.
QString Reason(QWebEngineLoadingInfo::ErrorDomain domain, int code, const QString& engineText,
               const QString& proxy = QString());

} // namespace LoadRetry
