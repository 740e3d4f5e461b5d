#include "platform/browser/logic/SavedFiles.h"

#include "platform/core/FileNames.h"

#include <QDir>
#include <QStandardPaths>
#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <cstring>

namespace SavedFiles {

QString Folder() {
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    return QDir(downloads).exists() ? downloads : QDir::homePath();
}

QString Suggestion(const QString& engineName, const QUrl& address) {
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

QString PathOf(const QWebEngineDownloadRequest* download) {
    return QDir(download->downloadDirectory()).filePath(download->downloadFileName());
}

} // namespace SavedFiles
