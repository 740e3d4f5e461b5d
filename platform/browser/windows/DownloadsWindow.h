// The program's downloads window: one row a download, newest last. Closing it only hides it.
#pragma once

#include <QWidget>

class QVBoxLayout;
class QWebEngineDownloadRequest;

class DownloadsWindow : public QWidget {
    Q_OBJECT
  public:
    // A window of its own (downloads go on while the main window is in the tray), placed
    // over `near` when it is on screen.
    DownloadsWindow(const QIcon& icon, const QWidget* near);
    void Add(QWebEngineDownloadRequest* download);

  signals:
    void Retry(QWebEngineDownloadRequest* download);

  private:
    QVBoxLayout* rows_;
};
