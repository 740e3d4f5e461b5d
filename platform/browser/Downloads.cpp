#include "platform/browser/Downloads.h"

#include "platform/browser/BrowserLog.h"
#include "platform/browser/DownloadsWindow.h"
#include "platform/core/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <cstring>

namespace {

const char* const FailureProperty = "failure";

// What became of a download: a warning when it failed, else information.
void Report(const QString& what, const QWebEngineDownloadRequest* download, bool failed) {
    const QString line = u"download %1: %2"_qs.arg(what, Downloads::PathOf(download));
    if (failed)
        qCWarning(lcBrowser).noquote() << line;
    else
        qCInfo(lcBrowser).noquote() << line;
}

// Ends a download as failed: what it wrote goes (see Finished).
void Fail(QWebEngineDownloadRequest* download, const QString& why) {
    download->setProperty(FailureProperty, why);
    download->cancel();
}

// Why the engine interrupted a download. It calls the end of its own tries at a server that
// keeps hanging up a cancel by the user, which nobody gave.
QString Interruption(const QWebEngineDownloadRequest* download) {
    if (download->interruptReason() == QWebEngineDownloadRequest::UserCanceled)
        return Downloads::tr("the server ended it early");
    return download->interruptReasonString();
}

} // namespace

QString Downloads::Folder() {
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return QDir(downloads).exists() ? downloads : QDir::homePath();
}

Downloads::Downloads(QWebEngineProfile* profile, QObject* parent) : QObject(parent) {
    connect(profile, &QWebEngineProfile::downloadRequested, this, &Downloads::Requested);
}

Downloads::~Downloads() {
    delete window_.data();
}

QString Downloads::PathOf(const QWebEngineDownloadRequest* download) {
    return QDir(download->downloadDirectory()).filePath(download->downloadFileName());
}

QString Downloads::Suggestion(const QString& engineName, const QUrl& address) {
    // The server's name is a proposal: a plain name, inside the folder, whatever it says.
    const bool named =
        address.scheme() == u"http" || address.scheme() == u"https" || address.scheme() == u"ftp";
    const QString fallback = !named                         ? QString()
                             : address.fileName().isEmpty() ? address.host()
                                                            : address.fileName();
    // While it downloads the engine writes "<name>.crdownload": that must fit too.
    const int room = 255 - static_cast<int>(std::strlen(".crdownload"));
    return QDir(Folder()).filePath(SafeFileName(engineName, fallback, room));
}

int Downloads::StallLimitMs() {
    bool ok = false;
    const int limit = qEnvironmentVariableIntValue("CORVELLA_DOWNLOAD_STALL_MS", &ok);
    return ok && limit > 0 ? limit : 60000;
}

void Downloads::Requested(QWebEngineDownloadRequest* download) {
    // Tried again by the user, or started over by the engine after the server hung up: to
    // the file the user chose the first time.
    if (const QString again = retries_.take(download->url()); !again.isEmpty()) {
        Accept(download, again);
        return;
    }
    if (const QString again = running_.value(download->url()); !again.isEmpty()) {
        Accept(download, again);
        return;
    }
    QWidget* owner = main_ && main_->window()->isVisible() ? main_->window() : nullptr;
    // The dialog itself asks before it replaces an existing file.
    const QString path = QFileDialog::getSaveFileName(
        owner, tr("Save File"), Suggestion(download->downloadFileName(), download->url()));
    if (path.isEmpty()) {
        download->cancel();
        return;
    }
    Accept(download, path);
}

void Downloads::Accept(QWebEngineDownloadRequest* download, const QString& path) {
    running_.insert(download->url(), path);
    const QFileInfo target(path);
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
                    Fail(download, Interruption(download));
            });
    // Nothing received for the limit: the server stalled.
    auto* stall = new QTimer(download);
    stall->setSingleShot(true);
    connect(stall, &QTimer::timeout, download, [download] {
        if (!download->isFinished())
            Fail(download, tr("no data for %1 s").arg(StallLimitMs() / 1000.0));
    });
    connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, stall,
            qOverload<>(&QTimer::start));
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, stall, &QTimer::stop);
    stall->start(StallLimitMs());
    download->accept();
    // The server may have hung up while the dialog was open.
    if (download->state() == QWebEngineDownloadRequest::DownloadInterrupted)
        Fail(download, Interruption(download));
    if (!window_) {
        window_ = new DownloadsWindow(main_ ? main_->window()->windowIcon() : QIcon(),
                                      main_ ? main_->window() : nullptr);
        connect(window_, &DownloadsWindow::Retry, this, &Downloads::Retry);
    }
    window_->Add(download);
    window_->show();
    window_->raise();
}

void Downloads::Retry(QWebEngineDownloadRequest* download) {
    QWebEnginePage* page = download->page();
    if (!page && main_)
        if (auto* view = main_->findChild<QWebEngineView*>())
            page = view->page();
    if (!page)
        return;
    retries_.insert(download->url(), PathOf(download));
    page->download(download->url(), download->downloadFileName());
}

void Downloads::Finished(QWebEngineDownloadRequest* download) {
    if (!download->isFinished())
        return;
    running_.remove(download->url());
    const QString path = PathOf(download);
    switch (download->state()) {
    case QWebEngineDownloadRequest::DownloadCompleted:
        Report(QStringLiteral("finished"), download, false);
        return;
    case QWebEngineDownloadRequest::DownloadCancelled:
        if (const QString failure = download->property(FailureProperty).toString();
            !failure.isEmpty())
            Report(QStringLiteral("failed (%1)").arg(failure), download, true);
        else
            Report(QStringLiteral("cancelled"), download, false);
        break;
    default:
        Report(QStringLiteral("failed (%1)").arg(download->interruptReasonString()), download,
               true);
        break;
    }
    // What was written of it goes: a part of a file is no file.
    QFile::remove(path);
    QFile::remove(path + u".crdownload"_qs);
}
