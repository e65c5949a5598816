#include "engine/physics/WorldImpl.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/DynamicsWorld.h"
#include "engine/physics/HullPairs.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"

namespace eng {

namespace {

// Bullet damps by multiplying the velocity by (1 − d)^dt each step; this d gives the same as
// dividing by (1 + drag·dt), which is how the drag fields read.
btScalar bulletDamping(float drag, float dt) {
    if (!(drag > 0.0f)) return 0.0f;
    const double perStep = 1.0 / (1.0 + double(drag) * dt);
    return btScalar(std::clamp(1.0 - std::pow(perStep, 1.0 / dt), 0.0, 1.0));
}

template <class T>
void swapRemove(std::vector<std::unique_ptr<T>>& list, T* item) {
    const size_t i = item->index;
    std::swap(list[i], list.back());
    list[i]->index = i;
    list.pop_back();
}

template <class T>
void eraseValue(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

bool nearlySame(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > btScalar(1e-8)) return false;
    return std::abs(a.getRotation().dot(b.getRotation())) > btScalar(1.0 - 1e-7);
}

const ProxyInfo* infoOf(const btCollisionObject* o) { return static_cast<const ProxyInfo*>(o->getUserPointer()); }

// Wakes the bodies whose bounds touch a box (a static collider was moved into them, or an
// object that held them up left) and whose layer collides with that object's: a body that
// passes through it by the layer rules cannot have rested on it (loose shards beside a shard
// that leaves stay asleep).
struct WakeCallback : public btBroadphaseAabbCallback {
    explicit WakeCallback(const btBroadphaseProxy& mover) : mover(mover) {}
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        btRigidBody* rb = btRigidBody::upcast(o);
        if (!rb || rb->isStaticOrKinematicObject() || proxy == &mover) return true;
        const bool layersMeet = (proxy->m_collisionFilterGroup & mover.m_collisionFilterMask) &&
                                (mover.m_collisionFilterGroup & proxy->m_collisionFilterMask);
        if (layersMeet) rb->activate(true);
        return true;
    }
    const btBroadphaseProxy& mover;
};

}  // namespace

// ===================================================================== set-up

WorldImpl::WorldImpl() {
    // Bullet's pools of manifolds and pair algorithms are made and threaded through in full when
    // the world is made (4,096 of each: ~4 MB of pages touched before the first step). A room has
    // a few hundred of each; a smashed one more, which then come from the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 1024;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    config = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    // Hulls meeting hulls or boxes find a touching face at once; they, and spheres and capsules
    // meeting hulls or boxes, start their search where the last one ended (see HullPairs).
    hullPenetration = std::make_unique<btGjkEpaPenetrationDepthSolver>();
    hullPairs = std::make_unique<HullPairs>(hullPenetration.get());
    const int hull = CONVEX_HULL_SHAPE_PROXYTYPE, box = BOX_SHAPE_PROXYTYPE;
    const std::pair<int, int> paired[] = {
        {hull, hull}, {hull, box}, {hull, SPHERE_SHAPE_PROXYTYPE}, {hull, CAPSULE_SHAPE_PROXYTYPE},
        {box, CAPSULE_SHAPE_PROXYTYPE}};
    for (const auto& [one, other] : paired) {
        dispatcher->registerCollisionCreateFunc(one, other, hullPairs.get());
        dispatcher->registerCollisionCreateFunc(other, one, hullPairs.get());
    }
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<IslandSolver>(&WorldImpl::askedIterations);
    world = std::make_unique<DynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    world->setGravity(ToBt(gravity));
    // Push overlapping bodies apart without adding speed (Bullet's default does that only below
    // 4 cm of overlap): resting stacks stay calm and a contact's impulse is the momentum it took.
    world->getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
    configureSolver(world->getSolverInfo());
    // Sleeping and static objects keep their bounds; we update the ones we move ourselves.
    world->setForceUpdateAllAabbs(false);
    broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world->setInternalTickCallback(&WorldImpl::tickCallback, this);
}

WorldImpl::~WorldImpl() {
    for (size_t i = aheadNext; i < aheadQueue.size(); ++i)
        if (aheadQueue[i]) aheadQueue[i]->aheadHome = nullptr;
    for (auto& j : joints) {
        if (j->constraint) world->removeConstraint(j->constraint.get());
        j->constraint.reset();
        j->owner->state = nullptr;
        j->owner->home = nullptr;
    }
    for (auto& b : bodies) {
        if (b->inWorld) world->removeRigidBody(b->body.get());
        b->owner->velocity = ToGlm(b->body->getLinearVelocity());
        b->owner->angularVelocity = ToGlm(b->body->getAngularVelocity());
        b->owner->state = nullptr;
    }
    for (auto& c : colliders) {
        if (c->inWorld) world->removeCollisionObject(c->object.get());
        c->owner->state = nullptr;
    }
    for (auto& [id, c] : liveColliders) c->home = nullptr;
    for (auto& [id, b] : liveBodies) b->home = nullptr;
    joints.clear();
    bodies.clear();
    colliders.clear();
    world.reset();
}

void WorldImpl::configureSolver(btContactSolverInfo& info) {
    // Each island is solved on its own, with the iterations its bodies ask for (IslandSolver).
    info.m_minimumSolverBatchSize = 1;
}

int WorldImpl::askedIterations(const btCollisionObject& o) {
    const ProxyInfo* info = infoOf(&o);
    return info ? info->solverIterations : 0;
}

void WorldImpl::tickCallback(btDynamicsWorld* w, btScalar) {
    auto* self = static_cast<WorldImpl*>(w->getWorldUserInfo());
    self->tracker.Collect(*w->getDispatcher(), &WorldImpl::collidersClose);
}

bool WorldImpl::collidersClose(const ColliderState& a, const ColliderState& b) {
    // A collision object's broadphase bounds are its shape's bounds grown by Bullet's contact
    // margin, kept up to date by Bullet: reading them is cheap. A compound's child has none of its
    // own, so its bounds are worked out and grown by the same margin.
    auto bounds = [](const ColliderState& c, btVector3& lo, btVector3& hi) {
        const btCollisionObject* o = (c.body && !c.trigger) ? c.body->body.get() : c.object.get();
        if (!o || !o->getBroadphaseHandle() || !c.shape || !c.shape->shape) return false;
        if (c.body && !c.trigger && c.body->compound) {
            const btTransform t = c.body->body->getWorldTransform() * c.body->comLocalInverse * c.localInBody;
            c.shape->shape->getAabb(t, lo, hi);
            const btVector3 margin(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
            lo -= margin;
            hi += margin;
        } else {
            lo = o->getBroadphaseHandle()->m_aabbMin;
            hi = o->getBroadphaseHandle()->m_aabbMax;
        }
        return true;
    };
    btVector3 loA, hiA, loB, hiB;
    if (!bounds(a, loA, hiA) || !bounds(b, loB, hiB)) return false;
    return TestAabbAgainstAabb2(loA, hiA, loB, hiB);
}

btTransform WorldImpl::ObjectPose(const Object& o) { return ToBt(o.Position(), o.Rotation()); }

btTransform WorldImpl::colliderWorldFrame(const ColliderState& c) const {
    const Object& o = c.owner->object();
    return ToBt(o.TransformPoint(c.owner->localCenter()), o.Rotation());
}

btTransform WorldImpl::colliderFrameIn(const ColliderState& c, const Object& bodyObject) const {
    const Object& o = c.owner->object();
    // On the body's own object the frame is just the scaled centre: exact, so that a single shape
    // without an offset gives the body exactly its object's pose.
    if (&o == &bodyObject) return btTransform(btQuaternion::getIdentity(), ToBt(c.owner->localCenter() * o.LossyScale()));
    return ObjectPose(bodyObject).inverse() * colliderWorldFrame(c);
}

void WorldImpl::SetGravity(const glm::vec3& g) {
    gravity = g;
    world->setGravity(ToBt(g));
    for (auto& b : bodies) applyBodySettings(*b, false);
}

void WorldImpl::SetLayers(const LayerMatrix& m) {
    if (m == layers) return;
    layers = m;
    for (int l = 0; l < LayerMatrix::LayerCount; ++l) filter.kinematicIgnore[size_t(l)] = m.KinematicIgnoreRow(l);
    // Pairs are made when bounds first overlap: re-add everything so the new matrix applies now.
    for (auto& b : bodies)
        if (b->inWorld) {
            world->removeRigidBody(b->body.get());
            addBodyToWorld(*b);
        }
    for (auto& c : colliders)
        if (c->inWorld) rebuildColliderObject(*c);
}

int WorldImpl::AwakeBodyCount() const {
    int n = 0;
    for (auto& b : bodies)
        if (b->inWorld && b->info.kind == ProxyInfo::Kind::Dynamic && b->body->isActive()) ++n;
    return n;
}

int WorldImpl::JointCount() const {
    int n = 0;
    for (auto& j : joints)
        if (j->constraint) ++n;
    return n;
}

// ===================================================================== membership

void WorldImpl::AddBody(RigidBody& rb) {
    if (rb.state) return;
    if (rb.home != this) {
        if (rb.home) rb.home->liveBodies.erase(rb.physicsId);
        rb.home = this;
        rb.physicsId = nextId++;
    }
    liveBodies[rb.physicsId] = &rb;

    auto s = std::make_unique<BodyState>();
    s->owner = &rb;
    s->id = rb.physicsId;
    s->index = bodies.size();
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, nullptr);
    s->body = std::make_unique<btRigidBody>(info);
    s->body->setLinearVelocity(ToBt(rb.velocity));
    s->body->setAngularVelocity(ToBt(rb.angularVelocity));
    rb.state = s.get();
    bodies.push_back(std::move(s));
    markBodyDirty(*rb.state);
    writeOrderDirty = true;

    // Colliders already in the world below this body may now belong to it.
    std::vector<Collider*> below;
    rb.object().GetAllInChildren<Collider>(below);
    for (Collider* c : below)
        if (c->state && c->home == this) markPending(*c->state);
}

void WorldImpl::RemoveBody(RigidBody& rb) {
    BodyState* b = rb.state;
    if (!b) return;
    rb.velocity = ToGlm(b->body->getLinearVelocity());
    rb.angularVelocity = ToGlm(b->body->getAngularVelocity());
    removeBodyFromWorld(*b);
    // Its colliders fall back to the next body up, or become static.
    for (ColliderState* c : b->solids) {
        c->body = nullptr;
        markPending(*c);
    }
    for (ColliderState* c : b->triggers) {
        removeColliderObject(*c);
        c->body = nullptr;
        markPending(*c);
    }
    eraseValue(dirtyBodies, b);
    writeOrderDirty = true;
    rb.state = nullptr;
    swapRemove(bodies, b);
}

void WorldImpl::ForgetBody(RigidBody& rb) {
    if (rb.home != this) return;
    liveBodies.erase(rb.physicsId);
    rb.home = nullptr;
    ForgetConnections(rb);
}

void WorldImpl::ForgetConnections(const RigidBody& rb) {
    // A joint held to a destroyed body stays unbuilt (it has nothing to hold on to) until it is
    // given another body; its field no longer names the destroyed one.
    for (auto& j : joints) {
        if (j->owner->connectedBody != &rb) continue;
        j->owner->connectedBody = nullptr;
        j->connectedGone = true;
        if (j->builtConnected == &rb) j->builtConnected = nullptr;
        if (j->framesFor == &rb) j->framesFor = nullptr, j->framesKept = false;
    }
}

void WorldImpl::AddCollider(Collider& c) {
    if (c.state) return;
    if (c.home != this) {
        if (c.home) c.home->liveColliders.erase(c.physicsId);
        c.home = this;
        c.physicsId = nextId++;
    }
    liveColliders[c.physicsId] = &c;

    auto s = std::make_unique<ColliderState>();
    s->owner = &c;
    s->id = c.physicsId;
    s->index = colliders.size();
    c.state = s.get();
    colliders.push_back(std::move(s));
    markPending(*c.state);
}

void WorldImpl::RemoveCollider(Collider& c) {
    ColliderState* s = c.state;
    if (!s) return;
    tracker.Forget(s);
    detach(*s);
    eraseValue(pendingColliders, s);
    eraseValue(dirtyObjects, s);
    c.state = nullptr;
    swapRemove(colliders, s);
}

void WorldImpl::ForgetCollider(Collider& c) {
    if (c.home != this) return;
    liveColliders.erase(c.physicsId);
    c.home = nullptr;
}

void WorldImpl::AddJoint(Joint& j) {
    if (j.state) return;
    auto s = std::make_unique<JointState>();
    s->owner = &j;
    j.home = this;
    s->index = joints.size();
    j.state = s.get();
    pendingJoints.push_back(s.get());
    joints.push_back(std::move(s));
}

void WorldImpl::RemoveJoint(Joint& j) {
    JointState* s = j.state;
    if (!s) return;
    s->broken = true;  // so that teardown does not queue it again
    teardownJoint(*s);
    eraseValue(pendingJoints, s);
    j.state = nullptr;
    j.home = nullptr;
    swapRemove(joints, s);
}

// ===================================================================== ahead of time

void WorldImpl::PrepareAhead(Object& root) {
    std::vector<Collider*> below;
    root.GetAllInChildren<Collider>(below, true);
    for (Collider* c : below) {
        if (c->aheadHome == this || c->state) continue;
        if (c->aheadHome) c->aheadHome->ForgetAhead(*c);
        c->aheadHome = this;
        c->aheadSlot = aheadQueue.size();
        aheadQueue.push_back(c);
    }
}

void WorldImpl::ForgetAhead(Collider& c) {
    if (c.aheadHome != this) return;
    c.aheadHome = nullptr;
    if (c.aheadSlot < aheadQueue.size() && aheadQueue[c.aheadSlot] == &c) aheadQueue[c.aheadSlot] = nullptr;
}

void WorldImpl::buildSomeAhead(int count) {
    giveSomeFaces(facesPerStep);
    for (; count > 0 && aheadNext < aheadQueue.size(); ++aheadNext) {
        Collider* c = aheadQueue[aheadNext];
        if (!c) continue;
        c->aheadHome = nullptr;
        // One that joined the world meanwhile has its shape already.
        if (c->state) continue;
        // Built as it will be when it joins: on the nearest body above it, at its scale now.
        bool onBody = false;
        for (const Object* o = &c->object(); o && !onBody; o = o->Parent()) onBody = o->Get<RigidBody>() != nullptr;
        c->buildAhead(glm::abs(c->object().LossyScale()), onBody);
        --count;
    }
    if (aheadNext == aheadQueue.size()) {
        aheadQueue.clear();
        aheadNext = 0;
    }
}

void WorldImpl::giveSomeFaces(int count) {
    while (count > 0 && !facesLater.empty()) {
        std::shared_ptr<btCollisionShape> shape = facesLater.front().lock();
        facesLater.pop_front();
        if (!shape || !NeedsHullFaces(*shape)) continue;
        GiveHullFaces(static_cast<btConvexHullShape&>(*shape));
        --count;
    }
}

// ===================================================================== changes

void WorldImpl::ColliderShapeChanged(ColliderState& c) {
    c.shapeDirty = true;
    if (c.body && !c.trigger) {
        removeBodyFromWorld(*c.body);  // nothing in Bullet may hold the old shape
        markBodyDirty(*c.body);
    } else {
        removeColliderObject(c);
        markObjectDirty(c);
    }
}

void WorldImpl::ColliderTriggerChanged(ColliderState& c) {
    // A trigger has its own collision object; a solid collider is part of its body's shape.
    if (c.trigger != c.owner->isTrigger) markPending(c);
}

void WorldImpl::ColliderSurfaceChanged(ColliderState& c) {
    if (c.body && !c.trigger) {
        applySurface(*c.body);
    } else if (c.object) {
        c.object->setFriction(c.owner->friction);
        c.object->setRollingFriction(c.owner->rollingFriction);
        c.object->setSpinningFriction(c.owner->spinningFriction);
        c.object->setRestitution(c.owner->restitution);
    }
}

void WorldImpl::BodySettingsChanged(BodyState& b) {
    const bool wasKinematic = b.info.kind == ProxyInfo::Kind::Kinematic;
    const bool collidedBefore = b.info.collides;
    if (!b.inWorld) {
        applyBodySettings(b, wasKinematic);
        return;
    }
    applyBodySettings(b, wasKinematic);
    const bool pairsChange = wasKinematic != (b.info.kind == ProxyInfo::Kind::Kinematic) || collidedBefore != b.info.collides;
    if (pairsChange) {
        // Which pairs exist depends on the kind: re-add so that the broadphase asks again.
        if (collidedBefore && !b.info.collides) wakeWhatRestsOn(*b.body);
        world->removeRigidBody(b.body.get());
        addBodyToWorld(b);
        for (ColliderState* t : b.triggers) rebuildColliderObject(*t);
    }
}

void WorldImpl::JointTargetChanged(JointState& j) {
    j.broken = false;
    j.framesKept = false;
    teardownJoint(j);
    if (std::find(pendingJoints.begin(), pendingJoints.end(), &j) == pendingJoints.end()) pendingJoints.push_back(&j);
}

// ===================================================================== flush

void WorldImpl::markPending(ColliderState& c) {
    if (c.attachPending) return;
    c.attachPending = true;
    pendingColliders.push_back(&c);
}

void WorldImpl::markBodyDirty(BodyState& b) {
    if (b.dirty) return;
    b.dirty = true;
    dirtyBodies.push_back(&b);
}

void WorldImpl::markObjectDirty(ColliderState& c) {
    if (c.objectDirty) return;
    c.objectDirty = true;
    dirtyObjects.push_back(&c);
}

void WorldImpl::setStaticListed(ColliderState& c, bool listed) {
    if (c.isStaticListed == listed) return;
    c.isStaticListed = listed;
    if (listed) statics.push_back(&c);
    else eraseValue(statics, &c);
}

void WorldImpl::Flush() {
    while (!pendingColliders.empty()) {
        std::vector<ColliderState*> batch;
        batch.swap(pendingColliders);
        for (ColliderState* c : batch) {
            c->attachPending = false;
            resolveAttachment(*c);
        }
    }
    // Static colliders first, then bodies (which make their own triggers): the usual order of a
    // room being built, and the order in which Bullet then meets them.
    if (!dirtyObjects.empty()) {
        std::vector<ColliderState*> batch;
        batch.swap(dirtyObjects);
        for (ColliderState* c : batch) {
            if (c->body && c->body->dirty) {
                dirtyObjects.push_back(c);
                continue;
            }
            c->objectDirty = false;
            rebuildColliderObject(*c);
        }
    }
    if (!dirtyBodies.empty()) {
        std::vector<BodyState*> batch;
        batch.swap(dirtyBodies);
        for (BodyState* b : batch) {
            b->dirty = false;
            rebuildBody(*b);
        }
    }
    if (!dirtyObjects.empty()) {
        std::vector<ColliderState*> batch;
        batch.swap(dirtyObjects);
        for (ColliderState* c : batch) {
            c->objectDirty = false;
            if (!c->inWorld) rebuildColliderObject(*c);
        }
    }
    // A joint whose connected body was changed by assigning the field is remade.
    for (auto& j : joints)
        if (j->constraint && j->owner->connectedBody != j->builtConnected) JointTargetChanged(*j);
    buildPendingJoints();
}

BodyState* WorldImpl::findBody(const Object& o) const {
    for (const Object* p = &o; p; p = p->Parent()) {
        RigidBody* rb = p->Get<RigidBody>();
        if (rb && rb->state && rb->home == this) return rb->state;
    }
    return nullptr;
}

void WorldImpl::detach(ColliderState& c) {
    if (c.body) {
        BodyState& b = *c.body;
        if (c.trigger) {
            removeColliderObject(c);
            eraseValue(b.triggers, &c);
        } else {
            // The body's shape refers to this collider's shape: take it out until it is rebuilt.
            removeBodyFromWorld(b);
            eraseValue(b.solids, &c);
            markBodyDirty(b);
        }
        c.body = nullptr;
    } else {
        removeColliderObject(c);
        setStaticListed(c, false);
    }
}

void WorldImpl::resolveAttachment(ColliderState& c) {
    BodyState* body = findBody(c.owner->object());
    detach(c);
    c.trigger = c.owner->isTrigger;
    c.body = body;
    if (body) {
        if (c.trigger) {
            body->triggers.push_back(&c);
            markObjectDirty(c);
        } else {
            body->solids.push_back(&c);
            markBodyDirty(*body);
        }
    } else {
        setStaticListed(c, true);
        markObjectDirty(c);
    }
}

void WorldImpl::ensureShape(ColliderState& c) {
    const glm::vec3 scale = glm::abs(c.owner->object().LossyScale());
    const bool onBody = c.body != nullptr;
    if (c.shape && !c.shapeDirty && scale == c.builtScale && onBody == c.builtOnBody) return;
    c.shape = c.owner->buildShape(scale, onBody);
    // A hull built now (not ahead) gets its faces in the next steps.
    if (c.shape && c.shape->shape && NeedsHullFaces(*c.shape->shape)) facesLater.push_back(c.shape->shape);
    c.builtScale = scale;
    c.builtOnBody = onBody;
    c.shapeDirty = false;
}

void WorldImpl::rebuildBody(BodyState& b) {
    removeBodyFromWorld(b);
    RigidBody& rb = *b.owner;
    Object& bo = rb.object();
    const btTransform pose = ObjectPose(bo);

    // Children in creation order, so that the same scene builds the same compound.
    std::sort(b.solids.begin(), b.solids.end(), [](ColliderState* x, ColliderState* y) { return x->id < y->id; });
    b.hasChildObjectColliders = false;
    float totalVolume = 0.0f;
    b.info.queryLayers = 0;
    for (size_t i = 0; i < b.solids.size(); ++i) {
        ColliderState& c = *b.solids[i];
        ensureShape(c);
        Object& co = c.owner->object();
        c.childIndex = int(i);
        c.localInBody = colliderFrameIn(c, bo);
        c.seenVersion = co.PoseVersion();
        c.seenLayer = co.Layer();
        b.info.queryLayers |= 1u << (c.seenLayer & 31);
        if (&co != &bo) b.hasChildObjectColliders = true;
        totalVolume += std::max(c.shape->volume, 1e-9f);
    }

    // The centre of mass and inertia are worked out with the authored mass even for a kinematic
    // body, so that switching it to dynamic later does not move it.
    const float mass = std::max(rb.mass, 1e-6f);
    btCollisionShape* shape = nullptr;
    btVector3 inertia(0, 0, 0);
    btTransform com = btTransform::getIdentity();
    std::unique_ptr<btCompoundShape> oldCompound = std::move(b.compound);
    if (b.solids.empty()) {
        if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
        shape = b.empty.get();
        inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
    } else if (b.solids.size() == 1) {
        // One shape: the body's frame is the shape's own frame, no compound needed.
        ColliderState& c = *b.solids[0];
        shape = c.shape->shape.get();
        com = c.localInBody;
        shape->calculateLocalInertia(mass, inertia);
    } else {
        b.compound = std::make_unique<btCompoundShape>(true, int(b.solids.size()));
        std::vector<btScalar> masses;
        for (ColliderState* c : b.solids) {
            b.compound->addChildShape(c->localInBody, c->shape->shape.get());
            masses.push_back(mass * std::max(c->shape->volume, 1e-9f) / totalVolume);
        }
        btTransform principal;
        b.compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        const btTransform toPrincipal = principal.inverse();
        for (size_t i = 0; i < b.solids.size(); ++i)
            b.compound->updateChildTransform(int(i), toPrincipal * b.solids[i]->localInBody, false);
        b.compound->recalculateLocalAabb();
        com = principal;
        shape = b.compound.get();
    }
    b.comLocal = com;
    b.comLocalInverse = com.inverse();
    b.inertia = inertia;
    b.inertiaMass = mass;
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * btScalar(0.5);
    b.shapeRadius = b.solids.empty() ? 0.0f : float(std::min({half.x(), half.y(), half.z()}));

    btRigidBody& body = *b.body;
    body.setCollisionShape(shape);
    oldCompound.reset();
    const btTransform t = pose * com;
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    body.setInterpolationLinearVelocity(body.getLinearVelocity());
    body.setInterpolationAngularVelocity(body.getAngularVelocity());

    b.info.body = &b;
    b.info.trigger = false;
    b.info.single = b.solids.size() == 1 ? b.solids[0] : nullptr;
    b.info.children = b.solids.size() > 1 ? &b.solids : nullptr;
    body.setUserPointer(&b.info);
    applyBodySettings(b, b.info.kind == ProxyInfo::Kind::Kinematic);
    addBodyToWorld(b);
    body.activate(true);

    for (ColliderState* trig : b.triggers) rebuildColliderObject(*trig);
    b.writtenVersion = bo.PoseVersion();
    b.seenLayer = bo.Layer();
    b.parentSeen = bo.Parent();
    writeOrderDirty = true;
}

void WorldImpl::applyBodySettings(BodyState& b, bool wasKinematic) {
    RigidBody& rb = *b.owner;
    btRigidBody& body = *b.body;
    const bool kinematic = rb.isKinematic;
    const float mass = std::max(rb.mass, 1e-6f);
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        wakeKinematic(body);
    } else {
        body.setMassProps(mass, mass == b.inertiaMass ? b.inertia : b.inertia * (mass / b.inertiaMass));
        if (wasKinematic || body.getActivationState() == DISABLE_DEACTIVATION) {
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0.0f);
            // Start from where the object is now, with no made-up motion from the kinematic past.
            body.setInterpolationWorldTransform(body.getWorldTransform());
        }
    }
    if (!rb.detectCollisions) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();

    // The gravity force depends on the mass: set it after the mass.
    if (!kinematic && rb.useGravity) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(gravity));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    body.setDamping(bulletDamping(rb.drag, fixedDt), bulletDamping(rb.angularDrag, fixedDt));
    body.setSleepingThresholds(rb.sleepLinearThreshold >= 0.0f ? rb.sleepLinearThreshold : defaultSleepLinear,
                               rb.sleepAngularThreshold >= 0.0f ? rb.sleepAngularThreshold : defaultSleepAngular);
    b.sleepDelay = rb.sleepDelay >= 0.0f ? rb.sleepDelay : defaultSleepDelay;
    b.info.solverIterations = rb.solverIterations;
    if (rb.continuous && !kinematic && b.shapeRadius > 0.0f) {
        // Sweep only when a step moves the body by more than its own half thickness.
        body.setCcdMotionThreshold(b.shapeRadius);
        body.setCcdSweptSphereRadius(b.shapeRadius * 0.8f);
    } else {
        body.setCcdMotionThreshold(0.0f);
    }
    applySurface(b);
    b.info.kind = kinematic ? ProxyInfo::Kind::Kinematic : ProxyInfo::Kind::Dynamic;
    b.info.collides = rb.detectCollisions && !b.solids.empty();
    if (!kinematic) body.activate(true);
}

void WorldImpl::applySurface(BodyState& b) {
    btRigidBody& body = *b.body;
    if (b.solids.empty()) return;
    const Collider& first = *b.solids[0]->owner;
    body.setFriction(first.friction);
    body.setRollingFriction(first.rollingFriction);
    body.setSpinningFriction(first.spinningFriction);
    body.setRestitution(first.restitution);
}

void WorldImpl::addBodyToWorld(BodyState& b) {
    Object& o = b.owner->object();
    const int layer = o.Layer();
    world->addRigidBody(b.body.get(), groupOf(layer), maskOf(layer));
    b.seenLayer = layer;
    b.inWorld = true;
}

void WorldImpl::removeBodyFromWorld(BodyState& b) {
    std::vector<JointState*> attached = b.joints;
    for (JointState* j : attached) teardownJoint(*j);
    if (b.inWorld) {
        if (b.info.collides) wakeWhatRestsOn(*b.body);
        world->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
}

void WorldImpl::removeColliderObject(ColliderState& c) {
    if (!c.inWorld) return;
    if (!c.trigger && c.info.collides) wakeWhatRestsOn(*c.object);
    world->removeCollisionObject(c.object.get());
    c.inWorld = false;
}

void WorldImpl::rebuildColliderObject(ColliderState& c) {
    removeColliderObject(c);
    ensureShape(c);
    if (!c.shape || !c.shape->shape) return;
    if (!c.object) c.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object;
    o.setCollisionShape(c.shape->shape.get());
    Object& obj = c.owner->object();

    btTransform t;
    if (c.body) {
        // A trigger riding on a body: moved with it, never pushing anything.
        o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        c.localInBody = colliderFrameIn(c, c.body->owner->object());
        t = ObjectPose(c.body->owner->object()) * c.localInBody;
    } else {
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                            (c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
        t = colliderWorldFrame(c);
    }
    o.setWorldTransform(t);
    o.setInterpolationWorldTransform(t);
    o.setFriction(c.owner->friction);
    o.setRollingFriction(c.owner->rollingFriction);
    o.setSpinningFriction(c.owner->spinningFriction);
    o.setRestitution(c.owner->restitution);

    const int layer = obj.Layer();
    c.info = ProxyInfo{};
    c.info.kind = c.body ? c.body->info.kind : ProxyInfo::Kind::Static;
    c.info.trigger = c.trigger;
    c.info.collides = c.body ? c.body->owner->detectCollisions : true;
    c.info.body = c.body;
    c.info.single = &c;
    c.info.queryLayers = 1u << (layer & 31);
    o.setUserPointer(&c.info);
    world->addCollisionObject(&o, groupOf(layer), maskOf(layer));
    c.inWorld = true;
    // Static things sleep: pairs of two sleeping objects are skipped, so resting bodies cost nothing.
    const bool awake = c.body && c.body->body->isActive();
    o.forceActivationState(awake ? ACTIVE_TAG : ISLAND_SLEEPING);
    c.seenVersion = obj.PoseVersion();
    c.seenLayer = layer;
    c.movedLastStep = false;
}

void WorldImpl::buildPendingJoints() {
    if (pendingJoints.empty()) return;
    std::vector<JointState*> waiting;
    for (JointState* j : pendingJoints) {
        Joint& joint = *j->owner;
        RigidBody* own = joint.object().Get<RigidBody>();
        BodyState* a = (own && own->home == this) ? own->state : nullptr;
        BodyState* b = nullptr;
        if (j->connectedGone && !joint.connectedBody) {
            waiting.push_back(j);
            continue;
        }
        j->connectedGone = false;
        if (joint.connectedBody) {
            b = joint.connectedBody->home == this ? joint.connectedBody->state : nullptr;
            if (!b || !b->inWorld) {
                waiting.push_back(j);
                continue;
            }
        }
        if (!a || !a->inWorld || a == b) {
            waiting.push_back(j);
            continue;
        }
        Object& jo = joint.object();
        btTransform frameA = ToBt(jo.TransformPoint(joint.anchor), jo.Rotation() * joint.localAxes());
        btTransform frameB = frameA;
        if (b) {
            const btTransform ownerPose = ObjectPose(jo);
            const btTransform connectedPose = ObjectPose(b->owner->object());
            if (j->framesKept && j->framesFor == joint.connectedBody) {
                // Rebuilt after a body changed: the joint keeps the rest pose it was made in.
                frameA = ownerPose * j->frameInOwner;
                frameB = connectedPose * j->frameInConnected;
            } else {
                j->frameInOwner = ownerPose.inverse() * frameA;
                j->frameInConnected = connectedPose.inverse() * frameA;
                j->framesKept = true;
                j->framesFor = joint.connectedBody;
            }
        }
        btRigidBody& ra = *a->body;
        btRigidBody& rb = b ? *b->body : btTypedConstraint::getFixedBody();
        const btTransform inA = ra.getCenterOfMassTransform().inverse() * frameA;
        const btTransform inB = b ? rb.getCenterOfMassTransform().inverse() * frameB : frameB;
        j->constraint = joint.createConstraint(ra, rb, inA, inB);
        if (std::isfinite(joint.breakForce)) j->constraint->setBreakingImpulseThreshold(joint.breakForce * fixedDt);
        if (joint.solverIterations > 0) j->constraint->setOverrideNumSolverIterations(joint.solverIterations);
        world->addConstraint(j->constraint.get(), true);
        j->a = a;
        j->b = b;
        j->builtConnected = joint.connectedBody;
        a->joints.push_back(j);
        if (b) b->joints.push_back(j);
        ra.activate(true);
        if (b) rb.activate(true);
    }
    pendingJoints.swap(waiting);
}

void WorldImpl::teardownJoint(JointState& j) {
    if (j.constraint) {
        world->removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    if (j.a) eraseValue(j.a->joints, &j);
    if (j.b) eraseValue(j.b->joints, &j);
    j.a = nullptr;
    j.b = nullptr;
    if (!j.broken && std::find(pendingJoints.begin(), pendingJoints.end(), &j) == pendingJoints.end())
        pendingJoints.push_back(&j);
}

// ===================================================================== stepping

int WorldImpl::Simulate(float frameDt) {
    if (!(frameDt > 0.0f)) return 0;
    accumulator += frameDt;
    const double dt = fixedDt;
    int steps = 0;
    // A frame time a hair under the step (float rounding) still counts as one step.
    while (accumulator >= dt * (1.0 - 1e-4) && steps < maxStepsPerFrame) {
        Step();
        accumulator -= dt;
        ++steps;
    }
    if (accumulator >= dt * (1.0 - 1e-4)) {
        // Capped: the backlog is dropped, only the part of a step is kept.
        accumulator = std::fmod(accumulator, dt);
        if (accumulator >= dt * (1.0 - 1e-4)) accumulator = 0.0;
    }
    if (accumulator < 0.0) accumulator = 0.0;
    return steps;
}

void WorldImpl::Step() {
    if (stepping) return;
    stepping = true;
    Flush();
    syncFromScene();
    solver->ClearGroups();
    world->stepSimulation(fixedDt, 0, fixedDt);
    settleEarly();
    ++stepCount;
    writeBack();
    checkBrokenJoints();
    stepping = false;
    dispatchEvents();
    dispatchEscapes();
    buildSomeAhead(aheadPerStep);
}

void WorldImpl::wakeKinematic(btRigidBody& body) {
    // Bullet wakes every body whose bounds touch an awake kinematic body's, so a kinematic body
    // that never slept would keep whatever rests on or beside it awake for ever (shards on a
    // cupboard, objects on a shelf). It is woken when moved and sleeps, like any body, once it
    // has stood still for the sleeping time; while it sleeps it still blocks what moves into it.
    body.forceActivationState(ACTIVE_TAG);
    body.setDeactivationTime(0.0f);
}

void WorldImpl::wakeJointed(BodyState& b) {
    // A body held by a joint to a kinematic one (a hat on a person's animated head) shares no
    // island with it, and Bullet wakes nothing along a joint: asleep, it would stay where it was
    // while the kinematic body moves on. It wakes when the kinematic body is moved.
    for (JointState* j : b.joints) {
        BodyState* other = j->a == &b ? j->b : j->a;
        if (other && other->inWorld && other->info.kind == ProxyInfo::Kind::Dynamic) other->body->activate(true);
    }
}

void WorldImpl::wakeWhatRestsOn(const btCollisionObject& leaving) {
    // A sleeping body is not woken when what holds it up goes (a shelf that breaks, a body that
    // is hidden or stops colliding): it would hang in the air. Whatever the leaving object's
    // bounds touch wakes and finds out.
    const btBroadphaseProxy* proxy = leaving.getBroadphaseHandle();
    if (!proxy) return;
    const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    WakeCallback wake(*proxy);
    broadphase->aabbTest(proxy->m_aabbMin - reach, proxy->m_aabbMax + reach, wake);
}

void WorldImpl::settleEarly() {
    // Bullet lets a body sleep once it has been below its thresholds for gDeactivationTime (2 s);
    // a body with a shorter delay is marked ready as soon as its own delay has passed. Its island
    // (what it touches, and what that touches) still sleeps only when every body of it is ready,
    // and the first push or touch from an awake body wakes it again, as Bullet does.
    //
    // A kinematic body is in no island: Bullet puts it to sleep by itself once it has stood still
    // for 2 s. While awake it wakes every body it touches, each step, so what rests on a still
    // kinematic body (objects on a cupboard that has not broken yet) could not sleep before it
    // does: one with a shorter delay sleeps as soon as that has passed. Moving it wakes it again.
    for (auto& bp : bodies) {
        BodyState& b = *bp;
        if (!b.inWorld || b.sleepDelay >= gDeactivationTime || b.info.kind == ProxyInfo::Kind::Static) continue;
        btRigidBody& body = *b.body;
        if (body.getActivationState() != ACTIVE_TAG || body.getDeactivationTime() < b.sleepDelay) continue;
        body.setActivationState(b.info.kind == ProxyInfo::Kind::Kinematic ? ISLAND_SLEEPING : WANTS_DEACTIVATION);
    }
}

void WorldImpl::checkKillVolume(BodyState& b, const glm::vec3& p) {
    if (b.escaped) return;
    const bool inside = p.x >= killMin.x && p.y >= killMin.y && p.z >= killMin.z && p.x <= killMax.x &&
                        p.y <= killMax.y && p.z <= killMax.z;
    if (inside) {
        b.seenInKillVolume = true;
    } else if (b.seenInKillVolume || p.y < killMin.y) {
        b.escaped = true;
        escapedBodies.push_back(b.id);
    }
}

void WorldImpl::dispatchEscapes() {
    if (escapedBodies.empty()) return;
    const std::vector<uint32_t> ids = std::move(escapedBodies);
    escapedBodies.clear();
    for (uint32_t id : ids) {
        // Looked up again each time: a handler may destroy other bodies.
        auto it = liveBodies.find(id);
        if (it != liveBodies.end() && onEscaped) onEscaped(*it->second);
    }
}

void WorldImpl::syncFromScene() {
    for (size_t i = 0; i < bodies.size(); ++i) {
        BodyState& b = *bodies[i];
        if (!b.inWorld) continue;
        btRigidBody& body = *b.body;
        Object& o = b.owner->object();
        if (o.Layer() != b.seenLayer) {
            world->removeRigidBody(&body);
            addBodyToWorld(b);
            if (b.info.single) {
                b.info.single->seenLayer = b.seenLayer;
                b.info.queryLayers = 1u << (b.seenLayer & 31);
            }
        }
        const unsigned version = o.PoseVersion();
        if (version != b.writtenVersion) {
            // Game code moved the object (or a parent): the body goes where the object is.
            b.writtenVersion = version;
            if (o.Parent() != b.parentSeen) {
                b.parentSeen = o.Parent();
                writeOrderDirty = true;
            }
            bool rescaled = false;
            for (ColliderState* c : b.solids)
                if (glm::abs(c->owner->object().LossyScale()) != c->builtScale) rescaled = true;
            if (rescaled) {
                rebuildBody(b);
                buildPendingJoints();
            } else {
                const btTransform t = ObjectPose(o) * b.comLocal;
                body.setWorldTransform(t);
                if (b.info.kind == ProxyInfo::Kind::Dynamic) {
                    // A teleport keeps the velocity; only kinematic bodies get one from the move.
                    body.setInterpolationWorldTransform(t);
                    body.activate(true);
                } else {
                    wakeKinematic(body);
                    wakeJointed(b);
                }
                world->updateSingleAabb(&body);
            }
        }
        if (b.hasChildObjectColliders) updateChildOffsets(b);
        b.velocityBefore = body.getLinearVelocity();
        if (!b.triggers.empty()) placeTriggers(b);
    }
    for (size_t i = 0; i < statics.size(); ++i) syncStatic(*statics[i]);
}

void WorldImpl::updateChildOffsets(BodyState& b) {
    Object& bo = b.owner->object();
    for (ColliderState* c : b.solids) {
        Object& co = c->owner->object();
        if (&co == &bo) continue;
        const unsigned version = co.PoseVersion();
        if (version == c->seenVersion) continue;
        c->seenVersion = version;
        const btTransform local = colliderFrameIn(*c, bo);
        if (!nearlySame(local, c->localInBody)) {
            // A part of the body moved relative to it: the shape and centre of mass change.
            rebuildBody(b);
            buildPendingJoints();
            return;
        }
    }
}

void WorldImpl::placeTriggers(BodyState& b) {
    const btTransform bodyObject = b.body->getWorldTransform() * b.comLocalInverse;
    const int state = b.body->isActive() ? ACTIVE_TAG : ISLAND_SLEEPING;
    for (ColliderState* t : b.triggers) {
        if (!t->inWorld) continue;
        Object& to = t->owner->object();
        if (to.PoseVersion() != t->seenVersion) {
            t->seenVersion = to.PoseVersion();
            t->localInBody = colliderFrameIn(*t, b.owner->object());
        }
        const btTransform placed = bodyObject * t->localInBody;
        t->object->setWorldTransform(placed);
        t->object->forceActivationState(state);
        world->updateSingleAabb(t->object.get());
    }
}

void WorldImpl::syncStatic(ColliderState& c) {
    if (!c.inWorld) return;
    Object& o = c.owner->object();
    if (o.Layer() != c.seenLayer) {
        rebuildColliderObject(c);
        return;
    }
    const unsigned version = o.PoseVersion();
    if (version == c.seenVersion) {
        if (c.movedLastStep) {
            c.object->forceActivationState(ISLAND_SLEEPING);
            c.movedLastStep = false;
        }
        return;
    }
    c.seenVersion = version;
    if (findBody(o)) {
        // Moved under a rigid body: it becomes part of that body at the next flush.
        markPending(c);
        return;
    }
    // What rested on it or is in its way must wake: bounds before and after the move.
    btVector3 oldLo, oldHi;
    c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), oldLo, oldHi);
    if (glm::abs(o.LossyScale()) != c.builtScale) {
        rebuildColliderObject(c);
    } else {
        const btTransform t = colliderWorldFrame(c);
        c.object->setWorldTransform(t);
        c.object->setInterpolationWorldTransform(t);
        world->updateSingleAabb(c.object.get());
    }
    // Awake for this step, so that it meets sleeping bodies too.
    c.object->forceActivationState(ACTIVE_TAG);
    c.movedLastStep = true;
    if (!c.trigger) {
        btVector3 lo, hi;
        c.object->getCollisionShape()->getAabb(c.object->getWorldTransform(), lo, hi);
        lo.setMin(oldLo);
        hi.setMax(oldHi);
        const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
        WakeCallback wake(*c.object->getBroadphaseHandle());
        broadphase->aabbTest(lo - reach, hi + reach, wake);
    }
}

void WorldImpl::rebuildWriteOrder() {
    std::vector<std::pair<int, BodyState*>> order;
    order.reserve(bodies.size());
    for (auto& bp : bodies) {
        BodyState* b = bp.get();
        Object& o = b->owner->object();
        int depth = 0;
        b->ancestorBody = nullptr;
        for (Object* p = o.Parent(); p; p = p->Parent()) {
            ++depth;
            if (!b->ancestorBody) {
                RigidBody* r = p->Get<RigidBody>();
                if (r && r->state && r->home == this) b->ancestorBody = r->state;
            }
        }
        b->parentSeen = o.Parent();
        order.emplace_back(depth, b);
    }
    std::stable_sort(order.begin(), order.end(), [](auto& x, auto& y) { return x.first < y.first; });
    writeOrder.clear();
    for (auto& [depth, b] : order) writeOrder.push_back(b);
    writeOrderDirty = false;
}

void WorldImpl::writeBack() {
    if (writeOrderDirty) rebuildWriteOrder();
    for (BodyState* b : writeOrder) {
        if (!b->inWorld || b->info.kind != ProxyInfo::Kind::Dynamic) continue;
        const btRigidBody& body = *b->body;
        const bool awake = body.isActive();
        // A sleeping body has not moved, unless a body above it in the hierarchy was just written
        // (its object then moved with that parent and must be put back).
        const bool write = awake || b->awakeLastStep || (b->ancestorBody && b->ancestorBody->writtenStep == stepCount);
        b->awakeLastStep = awake;
        if (!write) continue;
        const btTransform t = body.getWorldTransform() * b->comLocalInverse;
        Object& o = b->owner->object();
        o.SetPose(ToGlm(t.getOrigin()), ToGlm(t.getRotation()));
        if (awake && onEscaped) checkKillVolume(*b, ToGlm(body.getWorldTransform().getOrigin()));
        b->writtenVersion = o.PoseVersion();
        b->writtenStep = stepCount;
    }
}

void WorldImpl::checkBrokenJoints() {
    for (auto& j : joints) {
        if (!j->constraint || j->constraint->isEnabled()) continue;
        j->broken = true;
        teardownJoint(*j);
    }
}

void WorldImpl::dispatchEvents() {
    if (tracker.Begins().empty()) return;
    // A copy: handlers may cause queries and flushes, never another step, but stay safe.
    const std::vector<ContactTracker::Begin> events = tracker.Begins();
    auto collider = [this](uint32_t id) -> Collider* {
        auto it = liveColliders.find(id);
        return it == liveColliders.end() ? nullptr : it->second;
    };
    auto body = [this](uint32_t id) -> RigidBody* {
        if (id == 0) return nullptr;
        auto it = liveBodies.find(id);
        return it == liveBodies.end() ? nullptr : it->second;
    };
    for (const ContactTracker::Begin& e : events) {
        // Each side in turn, its collider's object and then its body's object; names are looked up
        // again before every delivery because any handler may destroy any of them.
        for (int side = 0; side < 2; ++side) {
            for (int target = 0; target < 2; ++target) {
                Collider* self = collider(side == 0 ? e.colliderA : e.colliderB);
                Collider* other = collider(side == 0 ? e.colliderB : e.colliderA);
                if (!self || !other) break;
                RigidBody* selfBody = body(side == 0 ? e.bodyA : e.bodyB);
                Object* receiver = &self->object();
                if (target == 1) {
                    if (!selfBody || &selfBody->object() == receiver) break;
                    receiver = &selfBody->object();
                }
                if (e.trigger) {
                    receiver->SendTrigger(*other);
                } else {
                    Contact c;
                    c.other = other;
                    c.otherObject = &other->object();
                    c.otherBody = body(side == 0 ? e.bodyB : e.bodyA);
                    c.impulse = e.impulse;
                    c.point = e.point;
                    c.normal = side == 0 ? e.normal : -e.normal;
                    c.relativeVelocity = side == 0 ? e.velocityA - e.velocityB : e.velocityB - e.velocityA;
                    receiver->SendContact(c);
                }
            }
        }
    }
}

// ===================================================================== queries

namespace {

bool queryAccepts(const btBroadphaseProxy* proxy, uint32_t mask, bool triggers) {
    auto* info = infoOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!info || !info->collides) return false;
    if (info->trigger && !triggers) return false;
    return (info->queryLayers & mask) != 0;
}

struct RayCallback : public btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, uint32_t m, bool t)
        : ClosestRayResultCallback(from, to), mask(m), triggers(t) {
        // Rays belong to every group, so that no object's own mask turns them away.
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return queryAccepts(proxy, mask, triggers); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const ProxyInfo* info = infoOf(r.m_collisionObject);
        const int child = (info->children && r.m_localShapeInfo) ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderState* c = info->ColliderAt(child);
        // A compound's children may sit on different layers.
        if (!c || !(mask & (1u << (c->seenLayer & 31)))) return m_closestHitFraction;
        hit = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    uint32_t mask;
    bool triggers;
    ColliderState* hit = nullptr;
};

// Whether a box lies wholly inside a sphere: its farthest corner does.
bool boxInsideSphere(const btVector3& lo, const btVector3& hi, const btVector3& centre, btScalar radius) {
    btScalar far2 = 0;
    for (int i = 0; i < 3; ++i) {
        const btScalar d = std::max(std::abs(lo[i] - centre[i]), std::abs(hi[i] - centre[i]));
        far2 += d * d;
    }
    return far2 < radius * radius;
}

struct OverlapCallback : public btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* p, uint32_t m, bool t, const btVector3& c, btScalar r)
        : probe(p), mask(m), triggers(t), centre(c), radius(r) {
        m_collisionFilterGroup = -1;
        m_collisionFilterMask = -1;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!queryAccepts(proxy, mask, triggers)) return false;
        // A one-shape object whose bounds lie inside the sphere overlaps it for certain: found
        // without the exact test (a big blast takes in a whole room of fresh shards this way).
        // (The shape's own bounds where the object is now: the broadphase bounds of a body may lag
        // a step behind it.)
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const ProxyInfo* info = infoOf(object);
        if (info->children) return true;
        btVector3 lo, hi;
        object->getCollisionShape()->getAabb(object->getWorldTransform(), lo, hi);
        if (!boxInsideSphere(lo, hi, centre, radius)) return true;
        ColliderState* c = info->ColliderAt(-1);
        if (c && (mask & (1u << (c->seenLayer & 31)))) found.push_back(c);
        return false;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // Closest-point queries also report near misses: only real overlaps count.
        if (cp.getDistance() > 0) return 0;
        const bool probeFirst = w0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        const ProxyInfo* info = infoOf(other);
        if (!info) return 0;
        ColliderState* c = info->ColliderAt(info->children ? (probeFirst ? index1 : index0) : -1);
        if (c && (mask & (1u << (c->seenLayer & 31)))) found.push_back(c);
        return 0;
    }
    const btCollisionObject* probe;
    uint32_t mask;
    bool triggers;
    btVector3 centre;
    btScalar radius;
    mutable std::vector<ColliderState*> found;
};

}  // namespace

bool WorldImpl::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, uint32_t layerMask,
                        RaycastHit& hit) {
    Flush();
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance > 0.0f)) return false;
    const glm::vec3 d = direction / length;
    // An endless ray still needs an end point.
    const float reach = std::isfinite(maxDistance) ? std::min(maxDistance, 1e6f) : 1e6f;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + d * reach);
    RayCallback cb(from, to, layerMask, queriesHitTriggers);
    world->rayTest(from, to, cb);
    if (!cb.hasHit() || !cb.hit) return false;
    hit.point = ToGlm(cb.m_hitPointWorld);
    hit.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
    hit.distance = cb.m_closestHitFraction * reach;
    hit.collider = cb.hit->owner;
    hit.rigidBody = cb.hit->body ? cb.hit->body->owner : nullptr;
    hit.object = &cb.hit->owner->object();
    return true;
}

std::vector<Collider*> WorldImpl::OverlapSphere(const glm::vec3& centre, float radius, uint32_t layerMask) {
    Flush();
    std::vector<Collider*> result;
    if (!(radius > 0.0f)) return result;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(centre)));
    OverlapCallback cb(&probe, layerMask, queriesHitTriggers, ToBt(centre), btScalar(radius));
    world->contactTest(&probe, cb);
    std::sort(cb.found.begin(), cb.found.end(), [](ColliderState* x, ColliderState* y) { return x->id < y->id; });
    cb.found.erase(std::unique(cb.found.begin(), cb.found.end()), cb.found.end());
    for (ColliderState* c : cb.found) result.push_back(c->owner);
    return result;
}

}  // namespace eng
