/*
 * Joins two tray checks; a yes from the first skips Qt's.
 */
#include "platform/desktop/TrayAvailability.h"

#include <QSystemTrayIcon>

namespace TrayAvailability {

bool Available() {
    return EmbeddingTrayRuns() || QSystemTrayIcon::isSystemTrayAvailable();
}

} // namespace TrayAvailability
