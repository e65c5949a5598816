/*
 * Fills the engine's type registry with the game's components, partly directly and partly through
 * one function per area, such as level, throwing or shop. It also sets the DressDisplayModel hook,
 * which lets display code dress a model without calling CharacterSkin itself.
 */
#include "game/core/GameComponents.h"

#include "engine/scene/Object.h"
#include "engine/scene/Reflect.h"
#include "game/core/GameLogic.h"
#include "game/characters/CharacterSkin.h"
#include "game/core/S.h"
#include "game/core/StaticMethods.h"
#include "game/characters/CharacterComponents.h"
#include "game/debug/AutoPlay.h"
#include "game/debug/SkinLineup.h"
#include "game/services/ServiceComponents.h"
#include "game/destruction/DestructionComponents.h"
#include "game/level/LevelComponents.h"
#include "game/shop/ShopComponents.h"
#include "game/throwing/ThrowingComponents.h"
#include "game/ui/FeedbackManagerTypes.h"
#include "game/ui/Chest.h"
#include "game/ui/DisplayDress.h"
#include "game/ui/HapticManager.h"
#include "game/ui/InGameUI.h"
#include "game/ui/KeyHolder.h"
#include "game/ui/PreviewStand.h"
#include "game/ui/SizeAnimation.h"
#include "game/ui/SoundManager.h"
#include "game/ui/Tutorial.h"
#include "game/ui/TutorialHints.h"
#include "game/ui/UISounds.h"

void RegisterGameComponents() {
    eng::Types::Register<S>();
    eng::Types::Register<GameLogic>();
    eng::Types::Register<StaticMethods>();
    RegisterLevelComponents();
    RegisterThrowingComponents();
    RegisterDestructionComponents();
    // Besides its types, this installs the callback that carries explosions to body parts.
    RegisterCharacterComponents();
    RegisterFeedbackComponents();
    eng::Types::Register<InGameUI>();
    eng::Types::Register<KeyHolder>();
    eng::Types::Register<ChestKeyHolder>();
    eng::Types::Register<Tutorial>();
    eng::Types::Register<TutorialHints>();
    eng::Types::Register<UISounds>();
    eng::Types::Register<SizeAnimation>();
    // The preset is loaded as data, so it gets a loader beside the component's type registration.
    SizeAnimationPreset::RegisterLoader();
    eng::Types::Register<Chest>();
    eng::Types::Register<CoinBurst>();
    eng::Types::Register<PreviewStand>();
    eng::Types::Register<AutoPlay>();
    eng::Types::Register<SkinLineup>();
    RegisterServiceComponents();
    RegisterShopComponents();
    // Shop cards and reward previews are dressed by the people's display skin.
    DressDisplayModel = [](eng::Object& model, CharacterKey key) {
        // A model without a CharacterSkin stays as it is. Begin adds hats without removing earlier
        // ones, so pass a freshly instantiated model.
        if (auto* skin = model.Get<CharacterSkin>()) skin->Begin(key);
    };
}
