/*
 * Turns the variable into a first window state. It is lower-cased first, so "Tray" works too, and
 * an unset variable falls through to wsNormal.
 */
#include "platform/forms/StartOptions.h"

#include <QByteArray>

namespace StartOptions {

std::optional<TWindowState> FirstShow() {
    const QByteArray value = qgetenv("CORVELLA_SHOW").toLower();
    if (value == "minimized" || value == "minimised")
        return wsMinimized;
    if (value == "maximized" || value == "maximised")
        return wsMaximized;
    if (value == "tray")
        return std::nullopt;
    return wsNormal;
}

} // namespace StartOptions
