// Where the files the user saves go: downloads and printed pages are first offered the user's
// Downloads folder, under a plain file name made from what the site proposes.
#pragma once

#include <QString>

class QUrl;
class QWebEngineDownloadRequest;

namespace SavedFiles {
// The user's Downloads folder where it exists, else the home folder.
QString Folder();
// What the save dialog first offers for a download: a plain file name in Folder().
QString Suggestion(const QString& engineName, const QUrl& address);
// Where a download goes (or went).
QString PathOf(const QWebEngineDownloadRequest* download);
} // namespace SavedFiles
