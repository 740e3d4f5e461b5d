// Folders a deployment keeps what it runs or trusts in (inject/, certificates/,
// certificates/client): made for their owner alone (mode 0700), whatever the umask, so that
// no other user may put a script or a certificate there.
#pragma once

#include <QString>

namespace OwnFolder {

// Makes `path` and each missing folder above it, mode 0700; true when `path` is a folder
// afterwards. Folders that are there already keep their mode.
bool Make(const QString& path);

} // namespace OwnFolder
