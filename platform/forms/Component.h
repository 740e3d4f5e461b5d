// Components are the parts a window is built from: each has a name and a tag, takes its
// stored properties one by one, and has its events bound to the owning window's handlers.
#pragma once

#include "platform/core/Exceptions.h"
#include "platform/forms/Events.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QString>

class TComponent {
  public:
    virtual ~TComponent() = default;

    QString Name;
    int Tag = 0;

    // Applies one stored property. Raises an Exception saying why when it cannot; the loader
    // turns that into "Error reading <Name>.<property>: <why>".
    virtual void SetProperty(const QString& property, const QJsonValue& value);
    // Binds an event ("OnClick") to a handler of the owning window.
    virtual void SetEvent(const QString& event, const TEventHandler& handler);
    // Runs once all stored properties are applied.
    virtual void Loaded() {}

    // The property whose entries are components of their own (a menu's "Items"); none by
    // default. Each entry is made by AddItem, owned by this component, and read like any
    // component of the window.
    virtual QString ItemsProperty() const { return {}; }
    virtual TComponent* AddItem() { return nullptr; }

  protected:
    [[noreturn]] static void UnknownProperty(const QString& property);
    static int AsInt(const QJsonValue& value);
    static bool AsBool(const QJsonValue& value);
    static QString AsString(const QJsonValue& value);
    static QStringList AsStringList(const QJsonValue& value);

    // Picks a handler of the expected type, or raises "Invalid property value".
    template <class Handler> static Handler HandlerAs(const TEventHandler& handler) {
        if (const auto* h = std::get_if<Handler>(&handler))
            return *h;
        throw Exception(QStringLiteral("Invalid property value"));
    }
};
