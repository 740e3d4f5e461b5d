/*
 * Works out the screen number from DISPLAY, names that screen's tray selection and asks the X
 * server whether a window owns it.
 */
#include "platform/desktop/TrayAvailability.h"

#include "platform/desktop/X11.h"

#include <QByteArray>
#include <cstdlib>
#include <cstring>

namespace TrayAvailability {

bool EmbeddingTrayRuns() {
    xcb_connection_t* connection = X11::Connection();
    if (!connection)
        return false;
    int screen = 0;
    if (const char* display = std::getenv("DISPLAY")) {
        // A dot before the last colon belongs to the host name: "host.lan:0" leaves screen 0,
        // while ":0.1" gives 1.
        if (const char* dot = std::strrchr(display, '.'); dot && dot > std::strrchr(display, ':'))
            screen = std::atoi(dot + 1);
    }
    const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen);
    const xcb_atom_t selection = X11::Atom(connection, name.constData(), true);
    // With no such atom on the server, no tray can own the selection.
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool owned = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return owned;
}

} // namespace TrayAvailability
