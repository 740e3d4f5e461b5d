// The downloads of a browser profile: each one asks where to save it with the desktop's save
// dialog (starting in the user's Downloads folder, with the suggested name; replacing a file
// needs the user's yes), then shows in the downloads window until the user closes it. A
// download the user cancels, or one that fails, leaves no file behind. Each outcome is also
// written to standard error.
#pragma once

#include <QObject>
#include <QPointer>

class DownloadsWindow;
class QWebEngineDownloadRequest;
class QWebEngineProfile;
class QWidget;

class Downloads : public QObject {
    Q_OBJECT
  public:
    Downloads(QWebEngineProfile* profile, QObject* parent);
    ~Downloads() override;

    // The main browser view: its window owns the save dialog while it is on screen.
    void SetMain(QWidget* main) { main_ = main; }

    // The user's Downloads folder where it exists, else the home folder: where files the user
    // saves are first offered to go.
    static QString Folder();

  private:
    void Requested(QWebEngineDownloadRequest* download);
    void Finished(QWebEngineDownloadRequest* download);

    QPointer<QWidget> main_;
    // Made at the first download.
    QPointer<DownloadsWindow> window_;
};
