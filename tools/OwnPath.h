// Whether only this user and the administrator can change what a path holds: the rule a
// launcher's deployment (install), the program a site links to (site, install) and everything
// a site package takes (package) are held to. The path must belong to this user or to root and
// be written by nobody else, and so must every folder above it up to the root, a sticky one
// too: in /tmp anybody may put a file or folder of the same name there once it is gone.
#pragma once

#include <QString>

namespace OwnPath {

// Empty when only this user and the administrator can change `canonical` (a canonical path),
// else why not, as a clause: "it belongs to another user", "others may write to it (chmod
// go-w)", "another user could replace it, as /srv is above it and every user may write to it".
QString OthersCanChange(const QString& canonical);

} // namespace OwnPath
