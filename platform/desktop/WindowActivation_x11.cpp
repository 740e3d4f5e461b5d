/*
 * Brings a window forward by sending the window manager an activation message with a time it can
 * accept. The time comes from the startup id, or from a round trip on a short-lived second
 * connection when the id has none. It is stored on the window before the message goes out, and a
 * non-empty id then has its startup notification ended. These requests go over Qt's connection and
 * are flushed together at the end.
 */
#include "platform/desktop/WindowActivation.h"

#include "platform/desktop/X11.h"

#include <QWindow>
#include <cstdlib>
#include <cstring>

namespace {

// The X server's time now: a property change on a window of a connection of our own, read
// back from its notification (Qt's connection keeps its events to itself).
xcb_timestamp_t ServerTime() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        // This constant is 0, the same value StartupTime gives for "no time".
        return XCB_CURRENT_TIME;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Input-only and never mapped, so nothing appears on screen. The event mask is set at
    // creation, ahead of the property change whose notification is awaited.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    // Appending zero bytes adds no content, yet the server still sends the notification with its
    // time.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING,
                        8, 0, nullptr);
    xcb_flush(connection);
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    // A broken connection makes the wait return null, which ends the loop with the time still
    // XCB_CURRENT_TIME.
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const bool property = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
        if (property)
            time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
        free(event);
        if (property)
            break;
    }
    xcb_disconnect(connection);
    return time;
}

// `data` must point to 20 readable bytes, the full payload of one client message.
void SendToRoot(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                xcb_atom_t type, const uint8_t* data) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 8;
    message.window = window;
    message.type = type;
    std::memcpy(message.data.data8, data, 20);
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                   reinterpret_cast<const char*>(&message));
}

// Ends the launcher's startup notification ("remove: ID=..."), in 20-byte pieces.
void EndStartupNotification(xcb_connection_t* connection, xcb_window_t root, xcb_window_t window,
                            const QByteArray& startupId) {
    QByteArray text = "remove: ID=";
    for (const char c : startupId) {
        if (c == ' ' || c == '"' || c == '\\')
            text += '\\';
        text += c;
    }
    // The zero byte ends the message for the receiver, so it is counted in the size and sent
    // along.
    text += '\0';
    const xcb_atom_t begin = X11::Atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = X11::Atom(connection, "_NET_STARTUP_INFO");
    // A text of 45 bytes goes out as 20, 20 and 5, the last piece padded with zeros. The first
    // piece has the "begin" type, which tells the receiver where a message starts.
    for (qsizetype at = 0; at < text.size(); at += 20) {
        uint8_t piece[20]{};
        std::memcpy(piece, text.constData() + at, std::min<qsizetype>(20, text.size() - at));
        SendToRoot(connection, root, window, at == 0 ? begin : more, piece);
    }
}

void ActivateOnX11(xcb_connection_t* connection, QWindow* window, const QByteArray& startupId) {
    const auto id = static_cast<xcb_window_t>(window->winId());
    xcb_timestamp_t time = WindowActivation::StartupTime(startupId);
    if (time == XCB_CURRENT_TIME)
        time = ServerTime();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // The window's last user time is the request's: the window manager compares it with the
    // focused window's.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id,
                        X11::Atom(connection, "_NET_WM_USER_TIME"), XCB_ATOM_CARDINAL, 32, 1,
                        &time);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = X11::Atom(connection, "_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 1; // from an application
    message.data.data32[1] = time;
    // Sent to the root window with the substructure masks, since that is where a window manager
    // listens for such requests.
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    if (!startupId.isEmpty())
        EndStartupNotification(connection, root, id, startupId);
    xcb_flush(connection);
}

} // namespace

bool WindowActivation::ActivateOnWindowSystem(QWindow* window, const QByteArray& startupId) {
    xcb_connection_t* connection = X11::Connection();
    if (!connection)
        return false;
    ActivateOnX11(connection, window, startupId);
    return true;
}
