#pragma once
#include <deque>
#include <functional>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/physics/BodyState.h"
#include "engine/physics/ColliderState.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/IslandSolver.h"
#include "engine/physics/JointState.h"
#include "engine/physics/LayerFilter.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/RaycastHit.h"

namespace eng {

class Collider;
class Joint;
class Object;
class RigidBody;

// The Bullet world behind PhysicsWorld, and the book-keeping that ties scene objects to it.
//
// Structural changes (bodies, colliders and joints joining, leaving or changing shape) are
// queued and applied together by Flush, at the start of a step and before a query, so a
// template with many colliders builds its compound body once.
class WorldImpl {
public:
    WorldImpl();
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    // ----- membership, called by the components -----
    void AddBody(RigidBody& rb);
    void RemoveBody(RigidBody& rb);
    void ForgetBody(RigidBody& rb);  // destroyed: its id no longer resolves
    // Joints held to a body that is being destroyed let go of it.
    void ForgetConnections(const RigidBody& rb);
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ForgetCollider(Collider& c);
    void AddJoint(Joint& j);
    void RemoveJoint(Joint& j);

    // ----- ahead of time -----
    // Queues the colliders below `root` (inactive ones included) whose shapes are costly to build,
    // to be built a few per step while they are not in the world: a room's shards then come loose
    // without loading meshes or building hulls in the frame they break.
    void PrepareAhead(Object& root);
    // A queued collider that is being destroyed.
    void ForgetAhead(Collider& c);
    // Colliders still waiting to be built ahead.
    int AheadPending() const { return int(aheadQueue.size() - aheadNext); }
    int aheadPerStep = 24;
    // Hulls that joined the world without their contact faces (not built ahead) get them this
    // many per step.
    int facesPerStep = 6;
    int FacesPending() const { return int(facesLater.size()); }

    // ----- changes, called by the components -----
    void ColliderShapeChanged(ColliderState& c);
    void ColliderTriggerChanged(ColliderState& c);
    void ColliderSurfaceChanged(ColliderState& c);
    // Mass, gravity, kinematic, damping, sleeping or collision switches of a body changed.
    void BodySettingsChanged(BodyState& b);
    void JointTargetChanged(JointState& j);

    // ----- running -----
    void Flush();
    void Step();
    int Simulate(float frameDt);

    // ----- queries -----
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                 RaycastHit& hit);
    std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius, uint32_t layerMask);

    // ----- settings -----
    void SetGravity(const glm::vec3& g);
    glm::vec3 Gravity() const { return gravity; }
    void SetLayers(const LayerMatrix& m);
    const LayerMatrix& Layers() const { return layers; }

    float fixedDt = 1.0f / 60.0f;
    // The kill volume, checked while there is a handler.
    glm::vec3 killMin{0.0f}, killMax{0.0f};
    std::function<void(RigidBody&)> onEscaped;
    int maxStepsPerFrame = 5;
    bool queriesHitTriggers = false;
    float defaultSleepLinear = 0.8f;
    float defaultSleepAngular = 1.0f;
    float defaultSleepDelay = 2.0f;  // Bullet's time at rest before sleeping

    uint64_t StepCount() const { return stepCount; }
    int BodyCount() const { return int(bodies.size()); }
    int AwakeBodyCount() const;
    int ColliderCount() const { return int(colliders.size()); }
    int JointCount() const;

    // The rigid body's transform as its object sees it (without the centre-of-mass offset).
    static btTransform ObjectPose(const Object& o);
    btDiscreteDynamicsWorld& Bullet() { return *world; }
    IslandSolver& Solver() { return *solver; }

private:
    static void tickCallback(btDynamicsWorld* world, btScalar timeStep);
    static void configureSolver(btContactSolverInfo& info);
    static int askedIterations(const btCollisionObject& o);

    // Flush steps.
    void resolveAttachment(ColliderState& c);
    BodyState* findBody(const Object& o) const;
    void detach(ColliderState& c);
    void markPending(ColliderState& c);
    void markBodyDirty(BodyState& b);
    void markObjectDirty(ColliderState& c);
    void ensureShape(ColliderState& c);
    void rebuildBody(BodyState& b);
    void applyBodySettings(BodyState& b, bool wasKinematic);
    void applySurface(BodyState& b);
    void addBodyToWorld(BodyState& b);
    void removeBodyFromWorld(BodyState& b);
    void rebuildColliderObject(ColliderState& c);
    void removeColliderObject(ColliderState& c);
    void buildPendingJoints();
    void teardownJoint(JointState& j);
    void setStaticListed(ColliderState& c, bool listed);

    // Step parts.
    void syncFromScene();
    void placeTriggers(BodyState& b);
    void updateChildOffsets(BodyState& b);
    void syncStatic(ColliderState& c);
    static void wakeKinematic(btRigidBody& body);
    void wakeJointed(BodyState& b);
    void settleEarly();
    void wakeWhatRestsOn(const btCollisionObject& leaving);
    void writeBack();
    void rebuildWriteOrder();
    void checkBrokenJoints();
    void dispatchEvents();

    int groupOf(int layer) const { return int(1u << (layer & 31)); }
    int maskOf(int layer) const { return int(layers.Row(layer)); }
    btTransform colliderWorldFrame(const ColliderState& c) const;
    // The collider's shape frame in the frame of the object `bodyObject` (unscaled).
    btTransform colliderFrameIn(const ColliderState& c, const Object& bodyObject) const;
    // Whether two colliders' shapes are still within the parting gap of the contact tracker.
    static bool collidersClose(const ColliderState& a, const ColliderState& b);

    // Bullet.
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btGjkEpaPenetrationDepthSolver> hullPenetration;
    std::unique_ptr<btCollisionAlgorithmCreateFunc> hullPairs;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<IslandSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    LayerFilter filter;
    ContactTracker tracker;

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    LayerMatrix layers;
    double accumulator = 0.0;
    uint64_t stepCount = 0;
    bool stepping = false;

    // Everything in the world (stable addresses; removal swaps with the last entry).
    std::vector<std::unique_ptr<BodyState>> bodies;
    std::vector<std::unique_ptr<ColliderState>> colliders;
    std::vector<std::unique_ptr<JointState>> joints;
    std::vector<ColliderState*> statics;  // static colliders, whose objects may be moved by game code

    // Pending work for Flush.
    std::vector<ColliderState*> pendingColliders;
    std::vector<BodyState*> dirtyBodies;
    std::vector<ColliderState*> dirtyObjects;
    std::vector<JointState*> pendingJoints;

    // Shapes built ahead, in the order they were queued (entries of destroyed colliders are null).
    std::vector<Collider*> aheadQueue;
    size_t aheadNext = 0;
    void buildSomeAhead(int count);
    // Hull shapes built as their colliders joined the world, to get their faces a few per step.
    std::deque<std::weak_ptr<btCollisionShape>> facesLater;
    void giveSomeFaces(int count);

    std::vector<uint32_t> escapedBodies;  // left the kill volume this step
    void checkKillVolume(BodyState& b, const glm::vec3& position);
    void dispatchEscapes();

    // Dynamic bodies, parents before children, for writing poses back.
    std::vector<BodyState*> writeOrder;
    bool writeOrderDirty = true;

    // Components by id, while they exist: events name colliders and bodies by id so that a
    // handler may destroy any of them.
    uint32_t nextId = 1;
    std::unordered_map<uint32_t, Collider*> liveColliders;
    std::unordered_map<uint32_t, RigidBody*> liveBodies;
};

}  // namespace eng
