/*
 * Hands out the connection Qt owns, which callers must not close, and turns names into atoms at
 * one server round trip per call.
 */
#include "platform/desktop/X11.h"

#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

namespace X11 {

xcb_connection_t* Connection() {
    // Null before the application object exists, as well as on another window system.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name, bool onlyIfExists) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, onlyIfExists, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace X11
