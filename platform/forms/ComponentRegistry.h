// Component classes a window description may name, by class name. Each component library
// registers its classes; a window registers the libraries it uses before it reads its
// description.
#pragma once

#include <QString>
#include <functional>

class TComponent;
class TForm;

using ComponentFactory = std::function<TComponent*(TForm* owner)>;

// Registers (or replaces) the class `className`.
void RegisterComponentClass(const QString& className, ComponentFactory factory);

// Creates a component of a registered class owned by `owner`; nullptr for an unknown class.
TComponent* CreateComponent(const QString& className, TForm* owner);
