/*
 * Gives components a fallback for stored properties and strict readers for JSON values.
 * SetProperty takes Tag and raises for any other name, so an override can hand on what it does not
 * know; a value of the wrong JSON type raises instead of being converted.
 */
#include "platform/forms/Component.h"

void TComponent::SetProperty(const QString& property, const QJsonValue& value) {
    if (property == u"Tag") {
        Tag = AsInt(value);
        return;
    }
    UnknownProperty(property);
}

void TComponent::SetEvent(const QString& event, const TEventHandler&) {
    UnknownProperty(event);
}

void TComponent::UnknownProperty(const QString& property) {
    throw Exception(QStringLiteral("Property %1 does not exist").arg(property));
}

void TComponent::ReadError(const QString& why) const {
    throw EReadError(QStringLiteral("Error reading %1: %2").arg(Name, why));
}

int TComponent::AsInt(const QJsonValue& value) {
    // toInt() yields 0 for a fraction or a number beyond int, so 2.5 is compared with 0 and
    // raises, while 3.0 passes as 3.
    if (!value.isDouble() || value.toDouble() != static_cast<double>(value.toInt()))
        throw Exception(QStringLiteral("Invalid property value"));
    return value.toInt();
}

bool TComponent::AsBool(const QJsonValue& value) {
    if (!value.isBool())
        throw Exception(QStringLiteral("Invalid property value"));
    return value.toBool();
}

QString TComponent::AsString(const QJsonValue& value) {
    if (!value.isString())
        throw Exception(QStringLiteral("Invalid property value"));
    return value.toString();
}

QStringList TComponent::AsStringList(const QJsonValue& value) {
    if (!value.isArray())
        throw Exception(QStringLiteral("Invalid property value"));
    QStringList list;
    for (const auto& item : value.toArray())
        list << AsString(item);
    return list;
}
