#include "platform/desktop/Compositing.h"

#include <QByteArray>
#include <cstdlib>
#include <vector>
#include <xcb/xcb.h>

namespace Compositing {

std::optional<QStringList> OfferedByDisplay(const QStringList& extensions) {
    // A connection of its own, for a moment: Qt's comes with the application object. Only the
    // display in DISPLAY, as Qt's X11 plugin takes it.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return std::nullopt;
    }
    // All asked at once: one round trip.
    std::vector<xcb_query_extension_cookie_t> cookies;
    std::vector<QByteArray> names;
    for (const QString& extension : extensions) {
        names.push_back(extension.toLatin1());
        cookies.push_back(xcb_query_extension(
            connection, static_cast<uint16_t>(names.back().size()), names.back().constData()));
    }
    QStringList offered;
    bool answered = true;
    for (size_t i = 0; i < cookies.size(); ++i) {
        xcb_query_extension_reply_t* reply =
            xcb_query_extension_reply(connection, cookies[i], nullptr);
        if (!reply)
            answered = false;
        else if (reply->present)
            offered << extensions[static_cast<qsizetype>(i)];
        std::free(reply);
    }
    xcb_disconnect(connection);
    if (!answered)
        return std::nullopt;
    return offered;
}

} // namespace Compositing
