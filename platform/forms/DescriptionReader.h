// Reading a window description: a JSON resource holding the window's own properties and its
// components in creation order, each with its properties in the order they are applied.
//
//   { "name": "Form3", "class": "TForm3",
//     "properties": [ ["Caption", "..."], ["OnCreate", "FormCreate"] ],
//     "components": [ { "name": "...", "class": "...", "properties": [ ... ] } ] }
//
// A property whose name starts with "On" binds an event to the window's handler of that
// name. A component's items property holds components of its own: [ { "name": "...",
// "properties": [ ... ] } ]. Any failure raises EReadError "Error reading
// <Component>.<Property>: <why>".
#pragma once

#include <QJsonArray>
#include <QString>

class ComponentFactories;
class TComponent;
class TForm;

class DescriptionReader {
  public:
    // Makes the components of `form` from the classes of `classes`.
    DescriptionReader(TForm& form, const ComponentFactories& classes)
        : form_(form), classes_(classes) {}

    // Builds the window's components from a description resource, binds them to the window's
    // published fields and resolves references between them. The window's OnCreate is its
    // creator's to run (TForm::DoCreate).
    void Load(const QString& resource);

  private:
    // Applies stored properties to a component, in order.
    void ApplyProperties(TComponent& component, const QJsonArray& properties);
    void ReadItems(TComponent& component, const QJsonArray& items);
    void BindField(TComponent& component);

    TForm& form_;
    const ComponentFactories& classes_;
};
