// What the X11 files of this folder share: Qt's own connection to the X server, and atoms.
#pragma once

#include <xcb/xcb.h>

namespace X11 {
// Qt's connection, or nullptr when the program does not run on X11.
xcb_connection_t* Connection();
// The atom of `name`; XCB_ATOM_NONE when it cannot be had, or, with `onlyIfExists`, when no
// client has made it yet.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name, bool onlyIfExists = false);
} // namespace X11
