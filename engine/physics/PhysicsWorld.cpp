/*
 * Passes the public calls of the physics world on to the WorldImpl it owns. Plain settings are
 * written straight into that object's fields and read there when next needed. Gravity and layers
 * go through its setters instead, because bodies already in the world must be updated at once.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/assets/Asset.h"
#include "engine/physics/WorldImpl.h"

namespace eng {

PhysicsWorld::PhysicsWorld() : impl(std::make_unique<WorldImpl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // Only the current world clears the pointer, so destroying another one leaves the current
    // world in place.
    if (current == this) current = nullptr;
}

int PhysicsWorld::Simulate(float frameDt) { return impl->Simulate(frameDt); }
void PhysicsWorld::SetKillVolume(const glm::vec3& min, const glm::vec3& max, std::function<void(RigidBody&)> onEscaped) {
    impl->killMin = min;
    impl->killMax = max;
    impl->onEscaped = std::move(onEscaped);
}
// The handler doubles as the on switch. Escapes already queued are dropped, since dispatchEscapes
// tests it before each call.
void PhysicsWorld::ClearKillVolume() { impl->onEscaped = nullptr; }
bool PhysicsWorld::HasKillVolume() const { return bool(impl->onEscaped); }
void PhysicsWorld::Step() { impl->Step(); }

float PhysicsWorld::FixedDeltaTime() const { return impl->fixedDt; }
void PhysicsWorld::SetFixedDeltaTime(float dt) {
    // Zero, negative and NaN values leave the old step in place; the damping formula divides by
    // it.
    if (dt > 0.0f) impl->fixedDt = dt;
}
int PhysicsWorld::MaxStepsPerFrame() const { return impl->maxStepsPerFrame; }
// With a cap below 1, Simulate would never step.
void PhysicsWorld::SetMaxStepsPerFrame(int steps) { impl->maxStepsPerFrame = std::max(1, steps); }
uint64_t PhysicsWorld::StepCount() const { return impl->StepCount(); }

glm::vec3 PhysicsWorld::Gravity() const { return impl->Gravity(); }
void PhysicsWorld::SetGravity(const glm::vec3& g) { impl->SetGravity(g); }

const LayerMatrix& PhysicsWorld::Layers() const { return impl->Layers(); }
void PhysicsWorld::SetLayers(const LayerMatrix& matrix) { impl->SetLayers(matrix); }
void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    // Edits a copy because SetLayers returns early when the new matrix equals the stored one. Each
    // real change re-adds every body, so make many changes in one matrix.
    LayerMatrix m = impl->Layers();
    m.Set(a, b, collide);
    impl->SetLayers(m);
}
bool PhysicsWorld::LayersCollide(int a, int b) const { return impl->Layers().Collide(a, b); }
void PhysicsWorld::LoadLayerMatrix(const nlohmann::json& j, const std::string& file) {
    impl->SetLayers(LayerMatrix::FromJson(j, file));
}
void PhysicsWorld::LoadLayerMatrixAsset(const std::string& name) {
    const std::string text = Assets::ReadFile(name);
    // With exceptions off, bad text gives a discarded value, and the error can name the asset.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) throw AssetError(name + ": not valid JSON");
    LoadLayerMatrix(j, name);
}

bool PhysicsWorld::QueriesHitTriggers() const { return impl->queriesHitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool hit) { impl->queriesHitTriggers = hit; }

// Pending changes are flushed first; on a miss, hit is left untouched.
bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                           RaycastHit& hit) {
    return impl->Raycast(origin, direction, maxDistance, layerMask, hit);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, uint32_t layerMask) {
    return impl->OverlapSphere(centre, radius, layerMask);
}

void PhysicsWorld::PrepareAhead(Object& root) { impl->PrepareAhead(root); }

int PhysicsWorld::PreparingAhead() const { return impl->AheadPending(); }

// Read when a body's settings are applied: bodies already in the world keep their old thresholds
// until then.
void PhysicsWorld::SetDefaultSleepThresholds(float linear, float angular) {
    impl->defaultSleepLinear = linear;
    impl->defaultSleepAngular = angular;
}

void PhysicsWorld::SetDefaultSleepDelay(float seconds) { impl->defaultSleepDelay = seconds; }

int PhysicsWorld::BodyCount() const { return impl->BodyCount(); }
// Counts dynamic bodies only; kinematic ones are left out even while awake.
int PhysicsWorld::AwakeBodyCount() const { return impl->AwakeBodyCount(); }
int PhysicsWorld::ColliderCount() const { return impl->ColliderCount(); }
int PhysicsWorld::JointCount() const { return impl->JointCount(); }

}  // namespace eng
