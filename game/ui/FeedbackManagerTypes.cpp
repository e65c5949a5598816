/*
 * Hands both feedback managers to the engine's type table, sound before vibration.
 */
#include "game/ui/FeedbackManagerTypes.h"

#include "engine/scene/Reflect.h"
#include "game/ui/HapticManager.h"
#include "game/ui/SoundManager.h"

void RegisterFeedbackComponents() {
    eng::Types::Register<SoundManager>();
    eng::Types::Register<HapticManager>();
}
