// What became of a download, decided in one place for the download manager, which reports
// it, and the downloads window, which shows it. The engine knows a completed, a cancelled
// and an interrupted download; a download the program ends because it failed (the server
// hung up or stalled) is cancelled by it with the reason noted here, so that it counts as
// failed, not as cancelled by the user.
#pragma once

#include <QString>

class QWebEngineDownloadRequest;

struct DownloadOutcome {
    enum class State { Running, Completed, Cancelled, Failed };

    static DownloadOutcome Of(const QWebEngineDownloadRequest* download);
    // Ends a running download as failed, for `reason`.
    static void Fail(QWebEngineDownloadRequest* download, const QString& reason);

    State state;
    // Why it failed, in the user's language; empty unless it failed.
    QString reason;
};
