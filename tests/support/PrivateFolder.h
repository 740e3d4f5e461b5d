// A folder for a test's files that no other user can change or replace: under the tests' own
// build folder (or, where other users may write above that, under the user's own cache
// folder), mode 0700, instead of /tmp. corvella-ini installs no launcher for a deployment
// below a folder others may write to, and every user may write to /tmp, so a test that
// installs one keeps its deployment here. Tests running side by side share it; each makes its
// own temporary folders inside.
#pragma once

#include <QString>

namespace PrivateFolder {

// The folder, made when missing; empty when it cannot be made.
QString Path();
// Makes temporary files and folders (QTemporaryDir, QDir::tempPath) go to Path() for the rest
// of the run: called before the first of them is made.
void UseForTemporaryFiles();

} // namespace PrivateFolder
