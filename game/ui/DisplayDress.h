#pragma once
#include "game/core/Enums.h"

namespace eng {
class Object;
}

// Dresses a person's display model (a shop card, a reward preview) in a character's skin. The
// characters' module sits above the screens and the shop, so it fills this in at start-up; until
// then (and in tests without it) a display model keeps its plain look.
inline void (*DressDisplayModel)(eng::Object& model, CharacterKey key) = nullptr;
