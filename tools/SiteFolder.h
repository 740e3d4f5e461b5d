// A site folder: a deployment that runs a program installed elsewhere (the package's
// /usr/lib/corvella, or an unpacked portable folder) instead of a copy of it. It holds a link
// "corvella" to that program, its own dat.ini and skin, and corvella-launch; the program takes
// the folder it was started by as its deployment (platform/start/DeploymentFolder.h), so an
// upgrade of the installed program reaches every site at its next start, and each site keeps
// its own name, storage, window class and launcher.
#pragma once

#include <QString>
#include <QStringList>

namespace SiteFolder {

// The installed program a site links to by default: the program folder that came with the
// tool in `toolFolder` (<toolFolder>/../lib/corvella, as the package and the portable archive
// lay them out, or `toolFolder` itself in a build tree and in the self-contained folder,
// where it is the folder of the tool's launcher). Empty when there is none.
QString InstalledProgram(const QString& toolFolder);

// Whether `folder` holds the program and its library (a program folder of its own), or the
// program's launcher and lib/ with the program and its library (a self-contained folder).
bool HoldsProgram(const QString& folder);

// Empty when only this user and the administrator can change the program in `programFolder`
// (canonical): the folder (and every folder above it), the program and its library (OwnPath);
// else why not, naming what another user could change. A site, and a launcher of it, start
// that program.
QString OthersCanChangeProgram(const QString& programFolder);

struct Result {
    QStringList made;
    QString error;
};
// Makes `dir` (when missing) a site of the program in `programFolder`: the link to its
// program (replacing an earlier link, never a program), its skin and corvella-launch when the
// site has none. `launchScript` is corvella-launch's text. A folder that holds a program, or
// that others may write to, is refused, and so is a program another user could change
// (OthersCanChangeProgram).
Result Make(const QString& dir, const QString& programFolder, const QByteArray& launchScript);

} // namespace SiteFolder
