/*
 * Turns four environment values into a plugin choice: For decides without touching the
 * environment, and Choose writes a non-empty answer back for Qt to read later.
 */
#include "platform/desktop/SessionPlatform.h"

#include "platform/start/ProcessEnvironment.h"

#include <QtGlobal>

QString SessionPlatform::For(const QString& qpaPlatform, const QString& waylandDisplay,
                             const QString& sessionType, const QString& display) {
    if (!qpaPlatform.isEmpty())
        return QString();
    // Either sign of Wayland is enough. With WAYLAND_DISPLAY empty, a session type of "Wayland"
    // and DISPLAY ":0", the answer is "xcb;wayland"; with DISPLAY empty too, it is empty.
    const bool wayland =
        !waylandDisplay.isEmpty() || sessionType.compare(u"wayland", Qt::CaseInsensitive) == 0;
    // Wayland still, should XWayland not take the connection.
    return wayland && !display.isEmpty() ? QStringLiteral("xcb;wayland") : QString();
}

void SessionPlatform::Choose() {
    const QString platform =
        For(qEnvironmentVariable("QT_QPA_PLATFORM"), qEnvironmentVariable("WAYLAND_DISPLAY"),
            qEnvironmentVariable("XDG_SESSION_TYPE"), qEnvironmentVariable("DISPLAY"));
    if (!platform.isEmpty())
        ProcessEnvironment::Set("QT_QPA_PLATFORM", platform.toUtf8());
}
