/*
 * Makes the animation types known to the engine: the component through Types, the assets through
 * loaders that Assets calls for a name not yet in its cache.
 */
#include "engine/anim/RegisterAnim.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Skeleton.h"

namespace eng {

void RegisterAnimation() {
    Types::Register<Animator>();
    Assets::RegisterLoader<AnimationClip>([](const std::string& name) { return AnimationClip::LoadGltf(name); });
    Assets::RegisterLoader<Skeleton>([](const std::string& name) { return Skeleton::LoadGltf(name); });
    Assets::RegisterLoader<AnimatorController>([](const std::string& name) { return AnimatorController::Load(name); });
}

}  // namespace eng
