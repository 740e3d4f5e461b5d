#include "platform/desktop/WindowFrame.h"

#include <QGuiApplication>
#include <QWindow>
#include <xcb/xcb.h>

QMarginsF WindowFrame::Extents(QWindow* window) {
    const QMarginsF rounded = window->frameMargins().toMarginsF();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return rounded;
    xcb_connection_t* connection = x11->connection();
    static const char Name[] = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof Name - 1, Name), nullptr);
    if (!atom)
        return rounded;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, static_cast<xcb_window_t>(window->winId()), atom->atom,
                         XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    free(atom);
    QMarginsF extents = rounded;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        const qreal ratio = window->devicePixelRatio();
        // left, right, top, bottom
        extents = QMarginsF(v[0] / ratio, v[2] / ratio, v[1] / ratio, v[3] / ratio);
    }
    free(reply);
    return extents;
}
