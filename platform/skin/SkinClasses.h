// The component classes of the skin library, for window descriptions to name.
#pragma once

class ComponentFactories;

// Adds TSkinData to `classes`.
void AddSkinClasses(ComponentFactories& classes);
