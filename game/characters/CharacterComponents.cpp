/*
 * Registers the people's components and, in the same call, connects explosions to body parts
 * through a callback.
 */
#include "game/characters/CharacterComponents.h"

#include "engine/scene/Reflect.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterCollision.h"
#include "game/characters/CharacterSkin.h"

void RegisterCharacterComponents() {
    eng::Types::Register<Character>();
    eng::Types::Register<CharacterCollision>();
    eng::Types::Register<CharacterSkin>();
    CharacterCollision::InstallExplosionPass();
}
