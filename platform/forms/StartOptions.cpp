#include "platform/forms/StartOptions.h"

#include <QtGlobal>

namespace StartOptions {

std::optional<TWindowState> FirstShow(const QByteArray& show) {
    const QByteArray value = show.toLower();
    if (value == "minimized" || value == "minimised")
        return wsMinimized;
    if (value == "maximized" || value == "maximised")
        return wsMaximized;
    if (value == "tray")
        return std::nullopt;
    return wsNormal;
}

std::optional<TWindowState> FirstShow() {
    return FirstShow(qgetenv("CORVELLA_SHOW"));
}

} // namespace StartOptions
