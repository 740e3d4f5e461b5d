// Components are the parts a window is built from: each has a name and a tag, takes its
// stored properties one by one, and has its events bound to the owning window's handlers.
#pragma once

#include "platform/core/Exceptions.h"
#include "platform/forms/Events.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <initializer_list>
#include <utility>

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
    // Runs once every component of the window exists and has its properties: resolves
    // references to other components. Its errors reach the window's builder as they are: a
    // reference that cannot be resolved raises ReadError, anything else (a file the
    // component reads) its own error.
    virtual void Loaded() {}

    // The property whose entries are components of their own (a menu's "Items"); none by
    // default. Each entry is made by AddItem, owned by this component, and read like any
    // component of the window.
    virtual QString ItemsProperty() const { return {}; }
    virtual TComponent* AddItem() { return nullptr; }

  protected:
    [[noreturn]] static void UnknownProperty(const QString& property);
    // Raises EReadError "Error reading <Name>: <why>", as the loader does for a property.
    [[noreturn]] void ReadError(const QString& why) const;
    static int AsInt(const QJsonValue& value);
    static bool AsBool(const QJsonValue& value);
    static QString AsString(const QJsonValue& value);
    static QStringList AsStringList(const QJsonValue& value);
    // The value an enumeration's name stands for, or "Invalid property value".
    template <class T>
    static T AsOneOf(const QJsonValue& value,
                     std::initializer_list<std::pair<QStringView, T>> names) {
        const QString name = AsString(value);
        for (const auto& [text, meaning] : names)
            if (name == text)
                return meaning;
        throw Exception(QStringLiteral("Invalid property value"));
    }

    // Picks a handler of the expected type, or raises "Invalid property value".
    template <class Handler> static Handler HandlerAs(const TEventHandler& handler) {
        if (const auto* h = std::get_if<Handler>(&handler))
            return *h;
        throw Exception(QStringLiteral("Invalid property value"));
    }
};
