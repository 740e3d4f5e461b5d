// The program's downloads window: one row a download, newest last. Closing it only hides it.
#pragma once

#include <QWidget>

class QVBoxLayout;
#include <QWebEngineDownloadRequest>

class DownloadsWindow : public QWidget {
    Q_OBJECT
  public:
    explicit DownloadsWindow(const QIcon& icon);
    void Add(QWebEngineDownloadRequest* download);

  signals:
    void Retry(QWebEngineDownloadRequest* download);

  private:
    QVBoxLayout* rows_;
};
