/*
 * Registers the throwing component types with the engine's type registry, one call per type, and
 * keeps no state of its own.
 */
#include "game/throwing/ThrowingComponents.h"

#include "engine/scene/Reflect.h"
#include "game/throwing/Explosive.h"
#include "game/throwing/ParticleMover.h"
#include "game/throwing/Player.h"
#include "game/throwing/ReadyWeaponLook.h"
#include "game/throwing/Thrown.h"

void RegisterThrowingComponents() {
    eng::Types::Register<Player>();
    eng::Types::Register<Thrown>();
    eng::Types::Register<Explosive>();
    eng::Types::Register<ParticleMover>();
    eng::Types::Register<ReadyWeaponLook>();
}
