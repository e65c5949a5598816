#include "game/throwing/Thrown.h"

#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "game/ui/HapticManager.h"
#include "game/ui/SoundManager.h"

namespace {
// How long a throw flies straight before it starts to fall.
constexpr float kStraightFlightSeconds = 0.2f;
}  // namespace

void Thrown::Reflect(eng::Fields<Thrown>& f) { f.Field("throwHeaviness", &Thrown::throwHeaviness); }

// Taken at creation, so that a weapon thrown before its first frame already knows its body.
void Thrown::OnCreate() { thisRigidbody = Get<eng::RigidBody>(); }

eng::Sequence Thrown::gravityAfterTime() {
    // Frame times are summed from the frame of the release on, so the straight stretch lasts
    // 0.2 s of game time whatever the frame rate (quantised to frames).
    float elapsed = 0.0f;
    do {
        elapsed += eng::Time::deltaTime;
        co_await eng::NextFrame();
    } while (elapsed < kStraightFlightSeconds);
    // After a contact gravity is already on; this changes nothing then.
    if (thisRigidbody) thisRigidbody->SetUseGravity(true);
}

void Thrown::OnContact(const eng::Contact&) {
    if (collided) return;
    if (thisRigidbody) thisRigidbody->SetUseGravity(true);
    const float weight = thisRigidbody ? thisRigidbody->Mass() : 0.0f;
    if (HapticManager::HapticEnabled) HapticManager::PlayImpact(weight);
    if (SoundManager::SoundEnabled) SoundManager::PlayImpact(weight);
    collided = true;
}
