// Component classes a window description may name, by class name.
#pragma once

#include <QString>
#include <functional>

class TComponent;
class TForm;

using ComponentFactory = std::function<TComponent*(TForm* owner)>;

// Creates a component of a registered class owned by `owner`; nullptr for an unknown class.
TComponent* CreateComponent(const QString& className, TForm* owner);
