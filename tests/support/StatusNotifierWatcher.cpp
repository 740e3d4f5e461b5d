#include "support/StatusNotifierWatcher.h"

#include <QDBusMessage>

bool StatusNotifierWatcher::Serve() {
    return bus_.registerObject(u"/StatusNotifierWatcher"_qs, this,
                               QDBusConnection::ExportAllSlots |
                                   QDBusConnection::ExportAllProperties |
                                   QDBusConnection::ExportAllSignals) &&
           bus_.registerService(u"org.kde.StatusNotifierWatcher"_qs);
}

void StatusNotifierWatcher::Stop() {
    bus_.unregisterService(u"org.kde.StatusNotifierWatcher"_qs);
    bus_.unregisterObject(u"/StatusNotifierWatcher"_qs);
    items_.clear();
}

void StatusNotifierWatcher::RegisterStatusNotifierItem(const QString& service) {
    // An item may name itself by its object path only: then it is the caller.
    itemService = service.startsWith(u'/') ? message().service() : service;
    items_ << itemService;
    emit StatusNotifierItemRegistered(itemService);
}

QString StatusNotifierWatcher::ActivateItem() {
    QDBusMessage call = QDBusMessage::createMethodCall(
        itemService, u"/StatusNotifierItem"_qs, u"org.kde.StatusNotifierItem"_qs, u"Activate"_qs);
    call << 0 << 0;
    const QDBusMessage reply = bus_.call(call, QDBus::Block, 10000);
    return reply.type() == QDBusMessage::ReplyMessage ? QString() : reply.errorMessage() + u" "_qs;
}
