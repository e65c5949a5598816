/*
 * Enters the destruction components into the engine's type registry in a single call, each named
 * explicitly, so a new component is not registered here until it gets its own line.
 */
#include "game/destruction/DestructionComponents.h"

#include "engine/scene/Reflect.h"
#include "game/core/StaticMethods.h"
#include "game/destruction/Breakable.h"
#include "game/destruction/BreakableParent.h"
#include "game/destruction/ChestRoomKey.h"
#include "game/destruction/ChunkRemover.h"
#include "game/destruction/KillVolume.h"
#include "game/destruction/OutlineEffect.h"
#include "game/destruction/SmashEffects.h"
#include "game/destruction/SuperBomb.h"

void RegisterDestructionComponents() {
    eng::Types::Register<Breakable>();
    eng::Types::Register<BreakableParent>();
    eng::Types::Register<ChunkRemover>();
    eng::Types::Register<KillVolume>();
    eng::Types::Register<OutlineEffect>();
    eng::Types::Register<SuperBomb>();
    // The key's Reflect takes in the Breakable fields through Base, so it lists none itself.
    eng::Types::Register<ChestRoomKey>();
    eng::Types::Register<SmashEffects>();
    // The flash runs on the registry's object, but it is the breakables' own.
    eng::Types::Register<StaticMethods>();
}
