/*
 * Translates the engine's state of a download into the program's outcome; Fail leaves a note on
 * the download that Of reads back once the engine reports it cancelled.
 */
#include "platform/browser/logic/DownloadOutcome.h"

#include <QVariant>
#include <QWebEngineDownloadRequest>

namespace {
// The reason a download failed, kept on the download itself: it goes with it.
constexpr char FailureProperty[] = "corvellaFailure";
} // namespace

DownloadOutcome DownloadOutcome::Of(const QWebEngineDownloadRequest* download) {
    switch (download->state()) {
    case QWebEngineDownloadRequest::DownloadRequested:
    case QWebEngineDownloadRequest::DownloadInProgress:
        return {State::Running, QString()};
    case QWebEngineDownloadRequest::DownloadCompleted:
        return {State::Completed, QString()};
    case QWebEngineDownloadRequest::DownloadCancelled:
        // Without the property the text is empty and the cancel counts as the user's, so Fail
        // needs a reason that is not empty.
        if (const QString reason = download->property(FailureProperty).toString();
            !reason.isEmpty())
            return {State::Failed, reason};
        return {State::Cancelled, QString()};
    case QWebEngineDownloadRequest::DownloadInterrupted:
        break;
    }
    return {State::Failed, download->interruptReasonString()};
}

void DownloadOutcome::Fail(QWebEngineDownloadRequest* download, const QString& reason) {
    // Noted before the cancel, so that whoever calls Of on the resulting change of state already
    // finds the reason.
    download->setProperty(FailureProperty, reason);
    download->cancel();
}
