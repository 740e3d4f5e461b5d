// Reading a window description: a JSON resource holding the window's own properties and its
// components in creation order, each with its properties in the order they are applied.
//
//   { "name": "Form3", "class": "TForm3",
//     "properties": [ ["Caption", "..."], ["OnCreate", "FormCreate"] ],
//     "components": [ { "name": "...", "class": "...", "properties": [ ... ] } ] }
//
// A property whose name starts with "On" binds an event to the window's handler of that
// name. Any failure raises EReadError "Error reading <Component>.<Property>: <why>".

#include "platform/Application.h"
#include "platform/ComponentRegistry.h"
#include "platform/Form.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

[[noreturn]] void Fail(const QString& what, const QString& why) {
    throw EReadError(QStringLiteral("Error reading %1: %2").arg(what, why));
}

} // namespace

void TForm::ApplyProperties(TComponent& component, const QJsonArray& properties) {
    for (const auto& entry : properties) {
        const QJsonArray pair = entry.toArray();
        const QString property = pair.at(0).toString();
        if (pair.size() != 2 || property.isEmpty())
            Fail(component.Name, QStringLiteral("Malformed property entry"));
        try {
            if (property.startsWith(u"On") && property.size() > 2 && property[2].isUpper()) {
                const TEventHandler* handler = Handler(pair.at(1).toString());
                if (!handler)
                    throw Exception(QStringLiteral("Invalid property value"));
                component.SetEvent(property, *handler);
            } else {
                component.SetProperty(property, pair.at(1));
            }
        } catch (const EReadError&) {
            throw;
        } catch (const Exception& e) {
            Fail(component.Name + u'.' + property, e.Message());
        }
    }
}

void TForm::LoadDescription(const QString& resource) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw EReadError(QStringLiteral("Window description %1 not found").arg(resource));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (document.isNull())
        throw EReadError(
            QStringLiteral("Window description %1: %2").arg(resource, error.errorString()));
    const QJsonObject root = document.object();

    Name = root.value(u"name").toString();
    ApplyProperties(*this, root.value(u"properties").toArray());

    QList<TComponent*> components;
    for (const auto& entry : root.value(u"components").toArray()) {
        const QJsonObject description = entry.toObject();
        const QString name = description.value(u"name").toString();
        const QString className = description.value(u"class").toString();
        TComponent* component = CreateComponent(className, this);
        if (!component)
            Fail(name, QStringLiteral("Class %1 not found").arg(className));
        component->Name = name;
        if (const FieldSetter* field = Field(name)) {
            try {
                (*field)(component);
            } catch (const Exception& e) {
                Fail(name, e.Message());
            }
        }
        ApplyProperties(*component, description.value(u"properties").toArray());
        components << component;
    }
    // References between components are resolved once all of them exist.
    for (TComponent* component : components) {
        try {
            component->Loaded();
        } catch (const EReadError&) {
            throw;
        } catch (const EFOpenError&) {
            throw;
        } catch (const Exception& e) {
            Fail(component->Name, e.Message());
        }
    }
    Loaded();

    if (onCreate_)
        Application->Dispatch([this] { onCreate_(this); });
}
