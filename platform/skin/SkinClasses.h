// The component classes of the skin library, for window descriptions to name.
#pragma once

// Registers TSkinData. Registering again changes nothing.
void RegisterSkinClasses();
