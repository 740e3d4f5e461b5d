// The deployment's folder: the folder of the path the program was started by. Its dat.ini,
// its skin and its trusted certificates are there, and the deployment is named after it
// (DeploymentName.h). Usually that is the program's own (ProgramFile::StarterFolder). A
// site folder instead holds a symlink to the program installed elsewhere, so that every site
// runs the installed program (and an upgrade of it) while keeping its settings and its name.
// The program's library is always loaded from the program's own folder, never from here.
#pragma once

#include <QString>

namespace DeploymentFolder {

struct Answer {
    QString folder;  // canonical; empty when it cannot be told
    QString problem; // why this start must not run as the deployment it was started by
};

// The folder of the path the system started the program by, made absolute as the system did
// and canonical. When that is not the program's own folder, it is a site folder, taken only
// when the path leads to this very executable, nobody but the user (or the system's
// administrator) can change what the folder holds, and no other user can replace the folder
// (ChangeableAbove, a sticky folder such as /tmp keeping what is the user's). The current directory
// and the environment play no part. The answer is kept for the rest of the run once a folder is
// told.
Answer OfThisStart();

// Each platform's file: the path the program was started by, as the system took it (it may be
// relative to the working directory of that moment and lead through symlinks); where a
// launcher started a loader that runs the program (ProgramFile.h), the path the launcher was
// started by, as it told the loader; empty where it reports none.
QString StartedPath();
// Each platform's file: whether `path` leads to the running executable itself, or where a
// loader runs it, to its launcher (ProgramFile::Starter).
bool LeadsToThisProgram(const QString& path);
// Each platform's file: empty when only this user or the administrator can change what
// `folder` holds, else why not.
QString OthersCanChange(const QString& folder);

// A folder another user could change or replace, and why.
struct Changeable {
    QString folder; // empty when there is none
    QString why;
};
// Each platform's file: the nearest of the folders above `folder` (canonical), up to the root,
// that another user could change: one that belongs to neither this user nor the administrator,
// or that others than its owner may write to. With `stickyKeeps`, a folder whose sticky bit
// keeps others from renaming or removing what they do not own (/tmp) does not count.
Changeable ChangeableAbove(const QString& folder, bool stickyKeeps);

} // namespace DeploymentFolder
