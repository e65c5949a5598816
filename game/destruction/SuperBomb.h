#pragma once
#include "engine/scene/Reflect.h"
#include "game/destruction/Breakable.h"

// A bomb standing in a room: a breakable like any other (it counts, cracks and reports its worth),
// which explodes with fixed, room-wide strength when it breaks.
class SuperBomb : public Breakable {
    SH_COMPONENT(SuperBomb)
public:
    static void Reflect(eng::Fields<SuperBomb>& f) { f.Base<Breakable>(); }

protected:
    // The explosion, its sound, then the ordinary end of a break.
    void DeactivateSelf() override;
};
