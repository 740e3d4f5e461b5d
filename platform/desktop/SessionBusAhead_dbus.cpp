#include "platform/desktop/SessionBusAhead.h"

#include <QDBusConnection>
#include <QThreadPool>

namespace SessionBusAhead {

void Connect() {
    // The application object waits for the pool's tasks when it ends.
    QThreadPool::globalInstance()->start([] { QDBusConnection::sessionBus(); });
}

} // namespace SessionBusAhead
