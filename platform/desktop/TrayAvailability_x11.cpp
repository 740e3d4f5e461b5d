#include "platform/desktop/TrayAvailability.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace {

bool EmbeddingTrayRuns() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return false;
    xcb_connection_t* connection = x11->connection();
    int screen = 0;
    if (const char* display = std::getenv("DISPLAY")) {
        if (const char* dot = std::strrchr(display, '.'); dot && dot > std::strrchr(display, ':'))
            screen = std::atoi(dot + 1);
    }
    const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screen);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 1, static_cast<uint16_t>(name.size()), name.constData()),
        nullptr);
    if (!atom)
        return false;
    const bool owned = atom->atom != XCB_ATOM_NONE && [&] {
        xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
        const bool has = owner && owner->owner != XCB_WINDOW_NONE;
        std::free(owner);
        return has;
    }();
    std::free(atom);
    return owned;
}

} // namespace

namespace TrayAvailability {

bool Available() {
    return EmbeddingTrayRuns() || QSystemTrayIcon::isSystemTrayAvailable();
}

} // namespace TrayAvailability
