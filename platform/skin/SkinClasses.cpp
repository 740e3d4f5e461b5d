/*
 * Ties the name TSkinData to a factory that creates the component for the form it is given.
 */
#include "platform/skin/SkinClasses.h"

#include "platform/forms/ComponentRegistry.h"
#include "platform/skin/SkinData.h"

void RegisterSkinClasses() {
    RegisterComponentClass(u"TSkinData"_qs,
                           [](TForm* o) -> TComponent* { return new TSkinData(o); });
}
