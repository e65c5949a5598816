#pragma once

namespace eng {

// Registers every engine component type and asset loader, and connects the modules that meet only
// here (mesh colliders take their geometry from mesh assets). Call once at start-up.
void RegisterEngine();

}  // namespace eng
