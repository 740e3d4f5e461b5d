#include "platform/desktop/SessionBusConnection.h"

#include <QDBusConnection>
#include <QThreadPool>

namespace SessionBusConnection {

void StartInBackground() {
    // The application object waits for the pool's tasks when it ends.
    QThreadPool::globalInstance()->start([] { QDBusConnection::sessionBus(); });
}

} // namespace SessionBusConnection
