/*
 * Hands the four shop component classes to the engine's type registry, each by its own Register
 * call.
 */
#include "game/shop/ShopComponents.h"

#include "engine/scene/Reflect.h"
#include "game/shop/CharacterCard.h"
#include "game/shop/ShopSparkles.h"
#include "game/shop/SkinShop.h"
#include "game/shop/WeaponCard.h"

void RegisterShopComponents() {
    eng::Types::Register<SkinShop>();
    eng::Types::Register<CharacterCard>();
    eng::Types::Register<WeaponCard>();
    eng::Types::Register<ShopSparkles>();
}
