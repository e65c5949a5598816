#pragma once
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/physics/LayerMatrix.h"
#include "engine/physics/RaycastHit.h"

namespace eng {

class Collider;
class Object;
class RigidBody;
class WorldImpl;

// The one physics simulation of the program. Rigid bodies, colliders and joints join the world
// that is current when they are enabled and leave it when they are disabled or destroyed.
//
// The frame loop owns one world for the whole run (it survives scene loads) and calls
// Simulate once per frame. Each fixed step then:
//   1. takes in what changed since the last step: new, removed or switched bodies and colliders,
//      objects that game code moved (they are teleported; kinematic bodies follow their objects);
//   2. advances the simulation by one fixed step;
//   3. writes the poses of moving dynamic bodies back to their objects;
//   4. sends the contact-begin and trigger-entry events of the step to the components, ordered by
//      collider creation, after all simulation work is done (a handler may destroy or disable
//      anything).
//
// Events. A pair of colliders begins touching when one of its contact points comes within 1 mm
// (or overlaps) and it was not touching in the step before; it stays touching while the two
// shapes' bounds, grown by Bullet's 2 cm contact margin, still overlap, so resting and rocking
// bodies do not begin again. Each side hears of it on its collider's object and, if different,
// on its body's object. Contact::impulse is the magnitude of the summed total impulse (normal
// and both friction directions) of all the pair's points in that step, plus what speculative
// contacts took out of the approach in the step just before; Contact::normal points from the
// other collider towards this one; Contact::relativeVelocity is this side's velocity minus the
// other's, at the start of the step. A pair with a trigger reports a trigger entry instead (to
// both sides) and never pushes.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world that components join when enabled; set by its owner.
    static PhysicsWorld* Current() { return current; }
    static void SetCurrent(PhysicsWorld* world) { current = world; }

    // ----- stepping -----
    // Runs as many fixed steps as the frame time covers (carrying the rest to the next frame),
    // at most MaxStepsPerFrame; time beyond that is dropped so a slow frame cannot snowball.
    // Returns the number of steps run.
    int Simulate(float frameDt);
    // Runs exactly one fixed step.
    void Step();
    float FixedDeltaTime() const;
    void SetFixedDeltaTime(float dt);
    int MaxStepsPerFrame() const;
    void SetMaxStepsPerFrame(int steps);
    uint64_t StepCount() const;

    glm::vec3 Gravity() const;
    void SetGravity(const glm::vec3& g);

    // ----- layers -----
    const LayerMatrix& Layers() const;
    void SetLayers(const LayerMatrix& matrix);
    void SetLayersCollide(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    // The matrix from data (see LayerMatrix) or from a JSON asset file by name.
    void LoadLayerMatrix(const nlohmann::json& j, const std::string& file = {});
    void LoadLayerMatrixAsset(const std::string& name);

    // ----- queries -----
    // Whether ray casts and overlap queries see trigger colliders (off unless switched on).
    bool QueriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);
    // The closest collider along the ray within maxDistance on a layer in layerMask.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& hit);
    // Colliders on a layer in layerMask whose shapes overlap the sphere, ordered by creation.
    std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius, uint32_t layerMask);

    // ----- ahead of time -----
    // Builds the costly shapes (mesh hulls) of the colliders below `root` that are not in the
    // world yet, inactive ones included, a few per step, so that they join later without that cost.
    void PrepareAhead(Object& root);
    // Colliders queued by PrepareAhead and not built yet.
    int PreparingAhead() const;

    // ----- kill volume -----
    // A box around the play space. A dynamic body whose centre has been inside it and then
    // leaves it, or that falls below its floor, is handed to the handler once, after the step
    // (the handler hides or destroys it). Bodies that start outside may stay there above the floor.
    void SetKillVolume(const glm::vec3& min, const glm::vec3& max, std::function<void(RigidBody&)> onEscaped);
    void ClearKillVolume();
    bool HasKillVolume() const;

    // ----- sleeping -----
    // Speeds (m/s, rad/s) under which a body may fall asleep, for bodies that set none themselves.
    void SetDefaultSleepThresholds(float linear, float angular);
    // Seconds at rest before a body may sleep, for bodies that set none themselves (Bullet's 2 s
    // unless set; at most that).
    void SetDefaultSleepDelay(float seconds);

    // ----- counts, for diagnostics and tests -----
    int BodyCount() const;
    int AwakeBodyCount() const;
    int ColliderCount() const;
    int JointCount() const;

    // The Bullet side, for the physics components only.
    WorldImpl& Impl() { return *impl; }

private:
    static inline PhysicsWorld* current = nullptr;
    std::unique_ptr<WorldImpl> impl;
};

}  // namespace eng
