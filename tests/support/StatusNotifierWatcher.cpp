/*
 * Plays the desktop's tray on D-Bus: a program's item registers here, and the test then acts as
 * the host that clicks the item and reads its properties. Registration records the item's bus name
 * in itemService, the destination of later calls, so an item must register before ActivateItem or
 * ItemProperty can reach it. The static readers unpack the property values.
 */
#include "support/StatusNotifierWatcher.h"

#include "platform/literals/StringLiterals.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>

namespace {
// Reads an a(iiay) where the argument stands, adding each image to `bytes`.
void ReadImages(const QDBusArgument& argument, QByteArray* bytes) {
    // Images of 1 by 1 and 2 by 1 with 4 and 8 bytes of data add "1x1:" and 4 bytes, then "2x1:"
    // and 8 bytes, with nothing between.
    argument.beginArray();
    while (!argument.atEnd()) {
        int w, h;
        QByteArray data;
        argument.beginStructure();
        argument >> w >> h >> data;
        argument.endStructure();
        *bytes += QByteArray::number(w) + 'x' + QByteArray::number(h) + ':' + data;
    }
    argument.endArray();
}
} // namespace

bool StatusNotifierWatcher::Serve() {
    // The object goes first, so that whoever sees the name appear finds the object already there.
    return bus_.registerObject(u"/StatusNotifierWatcher"_s, this,
                               QDBusConnection::ExportAllSlots |
                                   QDBusConnection::ExportAllProperties |
                                   QDBusConnection::ExportAllSignals) &&
           bus_.registerService(u"org.kde.StatusNotifierWatcher"_s);
}

void StatusNotifierWatcher::Stop() {
    bus_.unregisterService(u"org.kde.StatusNotifierWatcher"_s);
    bus_.unregisterObject(u"/StatusNotifierWatcher"_s);
    // itemService keeps its value, so the last item can still be called.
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
        itemService, u"/StatusNotifierItem"_s, u"org.kde.StatusNotifierItem"_s, u"Activate"_s);
    call << 0 << 0;
    const QDBusMessage reply = bus_.call(call, QDBus::Block, 10000);
    // The added space keeps the result non-empty for an error without a message.
    return reply.type() == QDBusMessage::ReplyMessage ? QString() : reply.errorMessage() + u" "_s;
}

QVariant StatusNotifierWatcher::ItemProperty(const QString& name) const {
    QDBusMessage get = QDBusMessage::createMethodCall(
        itemService, u"/StatusNotifierItem"_s, u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    get << u"org.kde.StatusNotifierItem"_s << name;
    const QDBusMessage reply = bus_.call(get, QDBus::Block, 10000);
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

QString StatusNotifierWatcher::ToolTipTitle(const QVariant& toolTip) {
    // Const picks the reading overload of beginStructure. Fields come strictly in order, so the
    // icon's are read to get to the title.
    const QDBusArgument argument = toolTip.value<QDBusArgument>();
    QString iconName, title, text;
    QByteArray images;
    argument.beginStructure();
    argument >> iconName;
    ReadImages(argument, &images);
    argument >> title >> text;
    argument.endStructure();
    return title;
}

QByteArray StatusNotifierWatcher::IconBytes(const QVariant& pixmaps) {
    QByteArray bytes;
    ReadImages(pixmaps.value<QDBusArgument>(), &bytes);
    return bytes;
}
