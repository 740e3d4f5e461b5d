#include "platform/browser/services/Downloads.h"

#include "platform/browser/logic/BrowserLog.h"
#include "platform/browser/logic/DownloadOutcome.h"
#include "platform/browser/logic/SavedFiles.h"
#include "platform/browser/services/MainView.h"
#include "platform/browser/windows/DownloadsWindow.h"
#include "platform/literals/StringLiterals.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>
#include <QVariant>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <algorithm>

namespace {

// Whether the file a download goes to was there before it, kept on the download itself: such a
// file is the user's, not the download's, whatever becomes of the download.
constexpr char ReplacesProperty[] = "corvellaReplaces";

// Why the engine interrupted a download. It calls the end of its own tries at a server that
// keeps hanging up a cancel by the user, which nobody gave.
QString Interruption(const QWebEngineDownloadRequest* download) {
    if (download->interruptReason() == QWebEngineDownloadRequest::UserCanceled)
        return Downloads::tr("the server ended it early");
    return download->interruptReasonString();
}

} // namespace

Downloads::Downloads(QWebEngineProfile* profile, const MainView& main, QObject* parent)
    : QObject(parent), main_(main) {
    connect(profile, &QWebEngineProfile::downloadRequested, this, &Downloads::Requested);
}

Downloads::~Downloads() {
    delete window_.data();
}

int Downloads::StallLimitMs() {
    bool ok = false;
    const int limit = qEnvironmentVariableIntValue("CORVELLA_DOWNLOAD_STALL_MS", &ok);
    return ok && limit > 0 ? limit : 60000;
}

void Downloads::Requested(QWebEngineDownloadRequest* download) {
    if (!allowed_) {
        download->cancel();
        qCInfo(lcBrowser).noquote()
            << u"download of %1 refused: the organisation lets this deployment download "
               u"nothing"_s.arg(download->url().toDisplayString());
        QMessageBox::information(main_.WindowOnScreen(), tr("Save File"),
                                 tr("Your organisation does not let this application download "
                                    "files."));
        return;
    }
    // Tried again by the user: to the file the user chose the first time.
    if (const QString again = retries_.take(download->url()); !again.isEmpty()) {
        Accept(download, again, QFileInfo::exists(again));
        return;
    }
    // Started over by the engine after the server hung up (it comes as the same download): to
    // the file it was going to. Any other request asks, even for an address that is still
    // downloading (a page can ask for it again).
    running_.removeAll(nullptr);
    for (const QPointer<QWebEngineDownloadRequest>& earlier : std::as_const(running_))
        if (earlier != download && earlier->id() == download->id() && !earlier->isFinished()) {
            Accept(download, SavedFiles::PathOf(earlier),
                   earlier->property(ReplacesProperty).toBool());
            return;
        }
    // The dialog itself asks before it replaces an existing file.
    const QString path = QFileDialog::getSaveFileName(
        main_.WindowOnScreen(), tr("Save File"),
        SavedFiles::Suggestion(download->downloadFileName(), download->url()));
    if (path.isEmpty()) {
        download->cancel();
        return;
    }
    Accept(download, path, QFileInfo::exists(path));
}

void Downloads::Accept(QWebEngineDownloadRequest* download, const QString& path, bool replaces) {
    running_ << download;
    const QFileInfo target(path);
    download->setProperty(ReplacesProperty, replaces);
    download->setDownloadDirectory(target.absolutePath());
    download->setDownloadFileName(target.fileName());
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this,
            [this, download] { Finished(download); });
    connect(download, &QWebEngineDownloadRequest::stateChanged, this,
            [download](QWebEngineDownloadRequest::DownloadState state) {
                // The engine keeps an interrupted download it could resume waiting, possibly
                // for ever; here it fails, and what it wrote goes.
                if (state == QWebEngineDownloadRequest::DownloadInterrupted &&
                    !download->isFinished())
                    DownloadOutcome::Fail(download, Interruption(download));
            });
    // Nothing received for the limit: the server stalled.
    auto* stall = new QTimer(download);
    stall->setSingleShot(true);
    connect(stall, &QTimer::timeout, download, [download] {
        if (!download->isFinished())
            DownloadOutcome::Fail(download, tr("no data for %1 s").arg(StallLimitMs() / 1000.0));
    });
    connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, stall,
            qOverload<>(&QTimer::start));
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, stall, &QTimer::stop);
    stall->start(StallLimitMs());
    download->accept();
    // The server may have hung up while the dialog was open.
    if (download->state() == QWebEngineDownloadRequest::DownloadInterrupted)
        DownloadOutcome::Fail(download, Interruption(download));
    if (!window_) {
        window_ = new DownloadsWindow(main_.Icon(), main_.Window());
        connect(window_, &DownloadsWindow::Retry, this, &Downloads::Retry);
    }
    window_->Add(download);
    window_->show();
    window_->raise();
}

void Downloads::Retry(QWebEngineDownloadRequest* download) {
    // The page that started it, or the main page when that one has gone.
    QWebEnginePage* page = download->page() ? download->page() : main_.Page();
    if (!page)
        return;
    retries_.insert(download->url(), SavedFiles::PathOf(download));
    page->download(download->url(), download->downloadFileName());
}

bool Downloads::Running() const {
    return std::any_of(running_.cbegin(), running_.cend(),
                       [](const QPointer<QWebEngineDownloadRequest>& download) {
                           return download && !download->isFinished();
                       });
}

void Downloads::Finished(QWebEngineDownloadRequest* download) {
    if (!download->isFinished())
        return;
    running_.removeAll(download);
    const QString path = SavedFiles::PathOf(download);
    // What became of it: a warning when it failed, else information.
    const DownloadOutcome outcome = DownloadOutcome::Of(download);
    if (outcome.state == DownloadOutcome::State::Failed)
        qCWarning(lcBrowser).noquote() << u"download failed (%1): %2"_s.arg(outcome.reason, path);
    else
        qCInfo(lcBrowser).noquote() << u"download %1: %2"_s.arg(
            outcome.state == DownloadOutcome::State::Completed ? u"finished"_s : u"cancelled"_s,
            path);
    if (outcome.state == DownloadOutcome::State::Completed)
        return;
    // What it wrote goes: a part of a file is no file. A file that was there before is the
    // user's (the engine writes beside it until the download is complete), and stays.
    if (!download->property(ReplacesProperty).toBool())
        QFile::remove(path);
    QFile::remove(path + u".crdownload"_s);
}
