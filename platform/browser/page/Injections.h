// The deployment's own styles and scripts, which adapt its site to its life as an app (hide a
// header or a "download our app" banner, reload a dashboard now and then): the files of the
// folder "inject" in the deployment's folder, read once at start, in name order. Each *.css
// applies to the pages as a style sheet of the user's, each *.js runs in the page's own world
// when the document is ready, so it can change what the page's scripts see; both in every
// page and frame of the deployment's site and of its "sites", and nowhere else (a sign-in
// window of another site gets none). A file that cannot be read, or a script that throws, is
// a line on standard error; nothing stops the page. A folder "inject" or a file in it that
// another user could change (not the user's or root's, or others may write to it) is left out
// with a line on standard error: its script would run in the user's signed-in pages.
#pragma once

#include <QString>
#include <QStringList>

class QWebEngineProfile;

namespace Injections {

// Adds them to every page of `profile`, for pages of the hosts `hosts` (each with the names
// under it).
void Add(QWebEngineProfile* profile, const QString& deploymentFolder, const QStringList& hosts);
// The marker of a script's failure in the page's console, which the page reports on standard
// error (BrowserPage).
inline constexpr QStringView FailureMark = u"\u2063corvella-inject ";

} // namespace Injections
