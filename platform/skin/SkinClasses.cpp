/*
 * Registers a factory whose components become children of the form passed to it.
 */
#include "platform/skin/SkinClasses.h"

#include "platform/forms/ComponentFactories.h"
#include "platform/skin/SkinData.h"

void AddSkinClasses(ComponentFactories& classes) {
    classes.Add(QStringLiteral("TSkinData"),
                [](TForm* o) -> TComponent* { return new TSkinData(o); });
}
