// The component classes a window description may name, by class name, as one window's table:
// the window makes it, each component library adds its classes to it with what they need
// (the browser for the classes that show its page), and the description reader makes each
// component from it. A class is added once: a second class of the same name is a fault of the
// program, raised at once, so that no class silently replaces another.
#pragma once

#include <QHash>
#include <QString>
#include <functional>

class TComponent;
class TForm;

class ComponentFactories {
  public:
    using Factory = std::function<TComponent*(TForm* owner)>;

    // Adds the class `className`; throws Exception when the table has one of that name.
    void Add(const QString& className, Factory factory);

    // A new component of the class `className` owned by `owner`; nullptr for a class the
    // table does not have.
    TComponent* Make(const QString& className, TForm* owner) const;

  private:
    QHash<QString, Factory> factories_;
};
