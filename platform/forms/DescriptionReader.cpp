#include "platform/forms/DescriptionReader.h"

#include "platform/forms/ComponentFactories.h"
#include "platform/forms/Form.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

[[noreturn]] void Fail(const QString& what, const QString& why) {
    throw EReadError(QStringLiteral("Error reading %1: %2").arg(what, why));
}

} // namespace

void DescriptionReader::BindField(TComponent& component) {
    if (const TForm::FieldSetter* field = form_.Field(component.Name))
        (*field)(&component);
}

void DescriptionReader::ApplyProperties(TComponent& component, const QJsonArray& properties) {
    for (const auto& entry : properties) {
        const QJsonArray pair = entry.toArray();
        // On an empty array at(0) is undefined and reads as an empty string, so the check below
        // rejects that entry too.
        const QString property = pair.at(0).toString();
        if (pair.size() != 2 || property.isEmpty())
            Fail(component.Name, QStringLiteral("Malformed property entry"));
        try {
            // An upper-case third letter marks an event: "OnClick" is bound to a handler, while
            // "Only" or a bare "On" is an ordinary property.
            if (property.startsWith(u"On") && property.size() > 2 && property[2].isUpper()) {
                const TEventHandler* handler = form_.Handler(pair.at(1).toString());
                if (!handler)
                    throw Exception(QStringLiteral("Invalid property value"));
                component.SetEvent(property, *handler);
            } else if (property == component.ItemsProperty()) {
                // ItemsProperty() is empty by default and the name here never is, so components
                // without items do not get here.
                ReadItems(component, pair.at(1).toArray());
            } else {
                component.SetProperty(property, pair.at(1));
            }
        } catch (const EReadError&) {
            // The error already names its place, such as a nested item's property; wrapping it
            // would add a second prefix.
            throw;
        } catch (const Exception& e) {
            Fail(component.Name + u'.' + property, e.Message());
        }
    }
}

void DescriptionReader::ReadItems(TComponent& component, const QJsonArray& items) {
    for (const auto& entry : items) {
        const QJsonObject description = entry.toObject();
        TComponent* item = component.AddItem();
        if (!item)
            throw Exception(QStringLiteral("Invalid property value"));
        item->Name = description.value(u"name").toString();
        // A type mismatch here is caught by the ApplyProperties call reading the parent, so it is
        // reported under the parent's items property.
        BindField(*item);
        ApplyProperties(*item, description.value(u"properties").toArray());
    }
}

void DescriptionReader::Load(const QString& resource) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw EReadError(QStringLiteral("Window description %1 not found").arg(resource));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (document.isNull())
        throw EReadError(
            QStringLiteral("Window description %1: %2").arg(resource, error.errorString()));
    const QJsonObject root = document.object();

    form_.Name = root.value(u"name").toString();
    ApplyProperties(form_, root.value(u"properties").toArray());

    QList<TComponent*> components;
    for (const auto& entry : root.value(u"components").toArray()) {
        const QJsonObject description = entry.toObject();
        const QString name = description.value(u"name").toString();
        const QString className = description.value(u"class").toString();
        TComponent* component = classes_.Make(className, &form_);
        if (!component)
            Fail(name, QStringLiteral("Class %1 not found").arg(className));
        component->Name = name;
        try {
            BindField(*component);
        } catch (const Exception& e) {
            Fail(name, e.Message());
        }
        ApplyProperties(*component, description.value(u"properties").toArray());
        components << component;
    }
    // References between components are resolved once all of them exist. A component
    // reports its own errors here (see TComponent::Loaded).
    for (TComponent* component : components)
        component->Loaded();
    form_.Loaded();
}
