// One row of the downloads window: the file's name, a progress bar, the bytes done and in
// all, the state, and the actions that fit it (cancel while running; open and show in folder
// once done, through the desktop; retry once failed).
#pragma once

#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

class DownloadItem : public QWidget {
    Q_OBJECT
  public:
    explicit DownloadItem(QWebEngineDownloadRequest* download, QWidget* parent = nullptr);

    // "1.5 MB of 200 MB", "12 KB" when the size is unknown.
    static QString Progress(qint64 received, qint64 total);

  signals:
    // The user asked to try the failed download again.
    void Retry(QWebEngineDownloadRequest* download);

  private:
    void Update();

    QPointer<QWebEngineDownloadRequest> download_;
    QLabel* name_;
    QProgressBar* bar_;
    QLabel* status_;
    QPushButton* cancel_;
    QPushButton* open_;
    QPushButton* folder_;
    QPushButton* retry_;
};
