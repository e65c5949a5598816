#pragma once
#include "engine/scene/Reflect.h"
#include "game/destruction/Breakable.h"

// The chest key lying in a room on even level numbers: breaking it collects one chest key. On odd
// level numbers the key and its parent object are hidden from the start and take no part.
class ChestRoomKey : public Breakable {
    SH_COMPONENT(ChestRoomKey)
public:
    static void Reflect(eng::Fields<ChestRoomKey>& f) { f.Base<Breakable>(); }

    // On odd level numbers hides the key's parent; otherwise the set-up of any breakable.
    void OnStart() override;

protected:
    // The key never shows an outline.
    void activateOutline() override;
    // Collects the key and puts it away, without the breaking sound or vibration.
    void DeactivateSelf() override;
};
