/*
 * Keeps one process-wide table from class name to factory, which registration fills and creation
 * looks up.
 */
#include "platform/forms/ComponentRegistry.h"

#include <QHash>

namespace {

QHash<QString, ComponentFactory>& Factories() {
    // Built on first use, so registering does not depend on the order in which other statics are
    // initialised.
    static QHash<QString, ComponentFactory> factories;
    return factories;
}

} // namespace

void RegisterComponentClass(const QString& className, ComponentFactory factory) {
    Factories().insert(className, std::move(factory));
}

TComponent* CreateComponent(const QString& className, TForm* owner) {
    const auto it = Factories().constFind(className);
    return it == Factories().cend() ? nullptr : (*it)(owner);
}
