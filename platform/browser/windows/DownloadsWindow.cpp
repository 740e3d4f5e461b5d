/*
 * Builds a scrolling column of download rows and passes a row's retry request on as the window's
 * own signal.
 */
#include "platform/browser/windows/DownloadsWindow.h"

#include "platform/browser/windows/DownloadItem.h"

#include <QScrollArea>
#include <QVBoxLayout>

DownloadsWindow::DownloadsWindow(const QIcon& icon, const QWidget* near)
    : QWidget(nullptr, Qt::Window) {
    setWindowTitle(tr("Downloads"));
    setWindowIcon(icon);
    // Room for a few rows; the window manager would otherwise put it in a corner of its own.
    resize(460, 160);
    // Centring uses the size set just above, so the resize has to come first.
    if (near && near->isVisible())
        move(near->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    auto* list = new QWidget;
    rows_ = new QVBoxLayout(list);
    rows_->addStretch();
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(list);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

void DownloadsWindow::Add(QWebEngineDownloadRequest* download) {
    auto* item = new DownloadItem(download);
    connect(item, &DownloadItem::Retry, this, &DownloadsWindow::Retry);
    // The last entry is the stretch that keeps rows at the top: with two rows the count is 3, so
    // the new one goes in at index 2, below them.
    rows_->insertWidget(rows_->count() - 1, item);
}
