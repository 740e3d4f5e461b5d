/*
 * Follows a profile's downloads from the request to their outcome. Requested asks for a path, sets
 * the target, connects the signals, accepts the download and hands it to the window. Finished then
 * reports the result and, unless the download completed, removes its files. An interruption is
 * turned into a cancel, with its reason kept in a property on the download, so that Finished can
 * tell a failure from the user's cancel.
 */
#include "platform/components/Downloads.h"

#include "platform/components/DownloadsWindow.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

namespace {

const char* const FailureProperty = "failure";

void Report(const QString& what, const QWebEngineDownloadRequest* download) {
    QTextStream(stderr)
        << "corvella: download " << what << ": "
        << QDir(download->downloadDirectory()).filePath(download->downloadFileName()) << Qt::endl;
}

} // namespace

// The system may name a Downloads folder that does not exist, hence the check.
QString Downloads::Folder() {
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return QDir(downloads).exists() ? downloads : QDir::homePath();
}

Downloads::Downloads(QWebEngineProfile* profile, QObject* parent) : QObject(parent) {
    connect(profile, &QWebEngineProfile::downloadRequested, this, &Downloads::Requested);
}

Downloads::~Downloads() {
    // The window is created without a parent, so nothing else here deletes it; the QPointer is
    // null if it was never made or is already gone.
    delete window_.data();
}

void Downloads::Requested(QWebEngineDownloadRequest* download) {
    QWidget* owner = main_ && main_->window()->isVisible() ? main_->window() : nullptr;
    const QString suggested = QDir(Folder()).filePath(download->suggestedFileName());
    // The dialog itself asks before it replaces an existing file.
    const QString path =
        QFileDialog::getSaveFileName(owner, QStringLiteral("Save File"), suggested);
    if (path.isEmpty()) {
        // Cancelled before Finished is connected, so a dismissed dialog reports nothing and
        // removes no file.
        download->cancel();
        return;
    }
    const QFileInfo target(path);
    // The target has to be set before accept(); the engine takes no change of it afterwards.
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this,
            [this, download] { Finished(download); });
    connect(download, &QWebEngineDownloadRequest::stateChanged, this,
            [download](QWebEngineDownloadRequest::DownloadState state) {
                // The engine keeps an interrupted download it could resume waiting, possibly
                // for ever; here it fails, and what it wrote goes.
                if (state != QWebEngineDownloadRequest::DownloadInterrupted ||
                    download->isFinished())
                    return;
                // Stored before cancel(), because Finished may run during that call and will see
                // the state as cancelled.
                download->setProperty(FailureProperty, download->interruptReasonString());
                download->cancel();
            });
    download->accept();
    if (!window_)
        window_ = new DownloadsWindow(main_ ? main_->window()->windowIcon() : QIcon());
    window_->Add(download);
    window_->show();
    window_->raise();
}

void Downloads::Finished(QWebEngineDownloadRequest* download) {
    if (!download->isFinished())
        return;
    const QString path = QDir(download->downloadDirectory()).filePath(download->downloadFileName());
    switch (download->state()) {
    // Returns rather than breaks, so the removal below does not touch a complete file.
    case QWebEngineDownloadRequest::DownloadCompleted:
        Report(QStringLiteral("finished"), download);
        return;
    case QWebEngineDownloadRequest::DownloadCancelled:
        if (const QString failure = download->property(FailureProperty).toString();
            !failure.isEmpty())
            Report(QStringLiteral("failed (%1)").arg(failure), download);
        else
            Report(QStringLiteral("cancelled"), download);
        break;
    default:
        Report(QStringLiteral("failed (%1)").arg(download->interruptReasonString()), download);
        break;
    }
    // What was written of it goes: a part of a file is no file.
    QFile::remove(path);
    // The engine writes under this suffix while downloading: "a.pdf" is "a.pdf.crdownload" until
    // done. Removing a file that does not exist merely returns false.
    QFile::remove(path + u".crdownload"_qs);
}
