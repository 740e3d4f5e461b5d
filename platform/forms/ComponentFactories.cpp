#include "platform/forms/ComponentFactories.h"

#include "platform/core/Exceptions.h"

void ComponentFactories::Add(const QString& className, Factory factory) {
    if (factories_.contains(className))
        throw Exception(QStringLiteral("Component class %1 added twice").arg(className));
    factories_.insert(className, std::move(factory));
}

TComponent* ComponentFactories::Make(const QString& className, TForm* owner) const {
    const auto it = factories_.constFind(className);
    return it == factories_.cend() ? nullptr : (*it)(owner);
}
