// The downloads of a browser profile: each one asks where to save it with the desktop's save
// dialog (starting where SavedFiles suggests; replacing a file needs the user's yes), then shows in
// the downloads window until the user closes it; an address asked for again while it still
// downloads asks again too. A download the user cancels, or one that fails, leaves no file
// behind that it made, and never removes a file that was there before it (one the user chose to
// replace). It fails when the server hangs up early or sends nothing for
// StallLimitMs(); the window then offers to try it again, from the beginning, to the same file.
// Each outcome is also written to standard error.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

class DownloadsWindow;
class MainView;
class QWebEngineDownloadRequest;
class QWebEngineProfile;

class Downloads : public QObject {
    Q_OBJECT
  public:
    // The main view's window owns the save dialog while it is on screen, and the downloads
    // window goes over it.
    Downloads(QWebEngineProfile* profile, const MainView& main, QObject* parent);
    ~Downloads() override;
    // Whether pages may download at all (the organisation's "downloads"); when not, each
    // request is cancelled with a word to the user.
    void SetAllowed(bool allowed) { allowed_ = allowed; }

    // How long a download may receive nothing before it fails: 60 s, or
    // CORVELLA_DOWNLOAD_STALL_MS (for tests).
    static int StallLimitMs();

    // Whether a download is under way (accepted, not yet finished).
    bool Running() const;

    // Starts a failed download again, from the beginning, to the file it was going to.
    void Retry(QWebEngineDownloadRequest* download);

  private:
    void Requested(QWebEngineDownloadRequest* download);
    // `replaces`: the file was there before the download (it is the user's, and stays).
    void Accept(QWebEngineDownloadRequest* download, const QString& path, bool replaces);
    void Finished(QWebEngineDownloadRequest* download);

    const MainView& main_;
    // Addresses being tried again, and the file each goes to: no dialog for them.
    QHash<QUrl, QString> retries_;
    // The downloads accepted and not finished, which the engine may start over.
    QList<QPointer<QWebEngineDownloadRequest>> running_;
    // Made at the first download.
    QPointer<DownloadsWindow> window_;
    bool allowed_ = true;
};
