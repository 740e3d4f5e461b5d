/*
 * Shows one download as a row that keeps no progress of its own: every change signal of the
 * request leads to Update, which reads the request afresh and sets bar, text and buttons from it.
 * The buttons act on the request or hand its path to the desktop, and the row deletes itself when
 * the request is destroyed.
 */
#include "platform/browser/windows/DownloadItem.h"

#include "platform/browser/logic/DownloadOutcome.h"
#include "platform/browser/logic/SavedFiles.h"
#include "platform/literals/StringLiterals.h"

#include <QDesktopServices>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QWebEngineDownloadRequest>

DownloadItem::DownloadItem(QWebEngineDownloadRequest* download, QWidget* parent)
    : QWidget(parent), download_(download), name_(new QLabel(download->downloadFileName())),
      bar_(new QProgressBar), status_(new QLabel), cancel_(new QPushButton(tr("Cancel"))),
      open_(new QPushButton(tr("Open", "a downloaded file"))),
      folder_(new QPushButton(tr("Show in folder"))), retry_(new QPushButton(tr("&Retry"))) {
    auto* grid = new QGridLayout(this);
    grid->addWidget(name_, 0, 0, 1, 3);
    grid->addWidget(bar_, 1, 0, 1, 3);
    grid->addWidget(status_, 2, 0);
    // Cancel, folder and retry share one cell; Update shows at most one of them, as they belong to
    // different states.
    grid->addWidget(cancel_, 2, 2);
    grid->addWidget(open_, 2, 1);
    grid->addWidget(folder_, 2, 2);
    grid->addWidget(retry_, 2, 2);
    // The name is the server's: text, never markup of its own (a tooltip that starts with a
    // tag is read as rich text, so the path goes in escaped).
    name_->setTextFormat(Qt::PlainText);
    name_->setToolTip(u"<p style='white-space:pre'>"_s +
                      SavedFiles::PathOf(download).toHtmlEscaped() + u"</p>"_s);
    connect(retry_, &QPushButton::clicked, this, [this] {
        retry_->setEnabled(false); // once: the new try has a row of its own
        emit Retry(download_);
    });
    // The row does not change on the click but when the request reports its new state.
    connect(cancel_, &QPushButton::clicked, download, &QWebEngineDownloadRequest::cancel);
    connect(open_, &QPushButton::clicked, this, [this] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(SavedFiles::PathOf(download_)));
    });
    connect(folder_, &QPushButton::clicked, this, [this] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(download_->downloadDirectory()));
    });
    connect(download, &QWebEngineDownloadRequest::receivedBytesChanged, this,
            &DownloadItem::Update);
    connect(download, &QWebEngineDownloadRequest::totalBytesChanged, this, &DownloadItem::Update);
    connect(download, &QWebEngineDownloadRequest::stateChanged, this, &DownloadItem::Update);
    // Needed besides stateChanged, because Update offers Retry only once a failed request is also
    // finished.
    connect(download, &QWebEngineDownloadRequest::isFinishedChanged, this, &DownloadItem::Update);
    // Started over by the engine: the new request has a row of its own.
    connect(download, &QObject::destroyed, this, &QObject::deleteLater);
    // The request may have made progress before the signals were connected.
    Update();
}

QString DownloadItem::Progress(qint64 received, qint64 total) {
    // Sizes as the user's locale writes them.
    const QLocale c;
    // The total is not known, or the caller passes -1 to get the received size alone.
    if (total <= 0)
        return c.formattedDataSize(received, 1, QLocale::DataSizeSIFormat);
    return tr("%1 of %2", "bytes received of the download's size")
        .arg(c.formattedDataSize(received, 1, QLocale::DataSizeSIFormat),
             c.formattedDataSize(total, 1, QLocale::DataSizeSIFormat));
}

void DownloadItem::Update() {
    const qint64 received = download_->receivedBytes();
    const qint64 total = download_->totalBytes();
    // A range of 0 to 0 makes the bar show activity without a measure. Otherwise it counts in
    // thousandths, since byte counts can exceed the bar's int: 50,000,000 of 200,000,000 bytes
    // gives 250.
    bar_->setRange(0, total > 0 ? 1000 : 0);
    if (total > 0)
        bar_->setValue(static_cast<int>(received * 1000 / total));
    const DownloadOutcome outcome = DownloadOutcome::Of(download_);
    using State = DownloadOutcome::State;
    switch (outcome.state) {
    case State::Running:
        status_->setText(Progress(received, total));
        break;
    case State::Completed:
        status_->setText(tr("Done, %1").arg(Progress(received, -1)));
        // Fills the bar even when the total was never known and the range above was 0 to 0.
        bar_->setRange(0, 1);
        bar_->setValue(1);
        break;
    case State::Cancelled:
        status_->setText(tr("Cancelled"));
        break;
    case State::Failed:
        status_->setText(tr("Failed: %1").arg(outcome.reason));
        break;
    }
    const bool running = outcome.state == State::Running;
    const bool done = outcome.state == State::Completed;
    cancel_->setVisible(running);
    open_->setVisible(done);
    folder_->setVisible(done);
    retry_->setVisible(outcome.state == State::Failed && download_->isFinished());
    // A cancelled or failed download gets an empty bar, which also ends the display of activity
    // when the size was unknown.
    if (!running && !done) {
        bar_->setRange(0, 1);
        bar_->setValue(0);
    }
}
