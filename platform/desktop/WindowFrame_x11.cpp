/*
 * Reads the frame property from the X server and scales it to logical pixels; a failed step gives
 * nullopt.
 */
#include "platform/desktop/WindowFrame.h"

#include "platform/desktop/X11.h"

#include <QWindow>

std::optional<QMarginsF> WindowFrame::Reported(QWindow* window) {
    xcb_connection_t* connection = X11::Connection();
    if (!connection)
        return std::nullopt;
    const xcb_atom_t atom = X11::Atom(connection, "_NET_FRAME_EXTENTS", true);
    if (atom == XCB_ATOM_NONE)
        return std::nullopt;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, static_cast<xcb_window_t>(window->winId()), atom,
                         XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    std::optional<QMarginsF> extents;
    // Four 32-bit values make 16 bytes; an absent or shorter property leaves the result empty.
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        const qreal ratio = window->devicePixelRatio();
        // left, right, top, bottom
        extents = QMarginsF(v[0] / ratio, v[2] / ratio, v[1] / ratio, v[3] / ratio);
    }
    free(reply);
    return extents;
}
