/*
 * Turns Bullet's contact points into one begin event for each pair of colliders that starts to
 * touch. Collect flattens the manifolds into records, sorts them by pair key and walks them in
 * step with the pairs remembered from the last call, which are in the same order; the new list
 * then replaces the old. A pair that was touching is remembered through a gap in its contacts
 * while the close test holds, so it does not begin twice. `begins` holds the results of the latest
 * Collect only.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include "engine/physics/BodyState.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderState.h"
#include "engine/physics/ProxyInfo.h"

namespace eng {

void ContactTracker::Clear() {
    // Drops the remembered pairs too, so one still touching at the next Collect begins again.
    records.clear();
    order.clear();
    previous.clear();
    next.clear();
    begins.clear();
}

void ContactTracker::merge(Record& into, const Record& r) {
    into.impulse += r.impulse;
    into.touching = into.touching || r.touching;
    // The deepest point stands for the contact.
    if (r.depth < into.depth) {
        into.depth = r.depth;
        into.point = r.point;
        into.normal = r.normal;
    }
}

void ContactTracker::Collect(btDispatcher& dispatcher, CloseTest close) {
    records.clear();
    begins.clear();

    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        if (points == 0) continue;
        auto* ia = static_cast<const ProxyInfo*>(m->getBody0()->getUserPointer());
        auto* ib = static_cast<const ProxyInfo*>(m->getBody1()->getUserPointer());
        if (!ia || !ib) continue;
        const bool trigger = ia->trigger || ib->trigger;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            ColliderState* ca = ia->ColliderAt(pt.m_index0);
            ColliderState* cb = ib->ColliderAt(pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            Record r;
            r.trigger = trigger;
            // Negative when the shapes overlap, so smaller means deeper.
            r.depth = pt.getDistance();
            r.touching = r.depth <= TouchSlop;
            // What the solver gave body 0 at this point: the normal push and the two friction pushes.
            r.impulse = pt.m_normalWorldOnB * pt.m_appliedImpulse +
                        pt.m_lateralFrictionDir1 * pt.m_appliedImpulseLateral1 +
                        pt.m_lateralFrictionDir2 * pt.m_appliedImpulseLateral2;
            r.normal = pt.m_normalWorldOnB;
            r.point = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5);
            // The lower id goes first, so a pair has one key whichever way Bullet orders it: 7
            // against 3 becomes a = 3, b = 7, with impulse and normal turned round.
            if (ca->id > cb->id) {
                std::swap(ca, cb);
                r.impulse = -r.impulse;
                r.normal = -r.normal;
            }
            r.a = ca;
            r.b = cb;
            r.key = (uint64_t(ca->id) << 32) | cb->id;
            // Points of one manifold nearly always belong to one pair: merge them on the way.
            if (!records.empty() && records.back().key == r.key) merge(records.back(), r);
            else records.push_back(r);
        }
    }

    order.clear();
    for (size_t i = 0; i < records.size(); ++i) order.emplace_back(records[i].key, uint32_t(i));
    std::sort(order.begin(), order.end());

    next.clear();
    size_t j = 0;
    for (size_t i = 0; i < order.size();) {
        // With keys 2, 5 and 9 remembered and only 5 found now, 2 goes to keepIfClose, 5 becomes
        // `before`, and 9 is left to the loop after this one.
        Record r = records[order[i].second];
        for (++i; i < order.size() && order[i].first == r.key; ++i) merge(r, records[order[i].second]);
        for (; j < previous.size() && previous[j].key < r.key; ++j) keepIfClose(previous[j], close);
        const PairState* before = nullptr;
        if (j < previous.size() && previous[j].key == r.key) before = &previous[j++];
        const bool wasTouching = before && before->touching;
        if (!wasTouching && r.touching) addBegin(r, before ? before->pending : btVector3(0, 0, 0));
        PairState s;
        s.key = r.key;
        s.a = r.a;
        s.b = r.b;
        s.touching = wasTouching || r.touching;
        // Replaced, not summed: a begin adds only the impulse from the Collect just before.
        if (!s.touching) s.pending = r.impulse;
        next.push_back(s);
    }
    for (; j < previous.size(); ++j) keepIfClose(previous[j], close);
    previous.swap(next);
}

void ContactTracker::Forget(const ColliderState* c) {
    // Must run before the next Collect once `c` is gone, as the pairs hold raw pointers that the
    // close test follows. remove_if keeps the key order Collect relies on.
    previous.erase(std::remove_if(previous.begin(), previous.end(),
                                  [c](const PairState& s) { return s.a == c || s.b == c; }),
                   previous.end());
}

void ContactTracker::keepIfClose(const PairState& s, CloseTest close) {
    if (!s.touching || !close(*s.a, *s.b)) return;
    next.push_back(s);
}

void ContactTracker::addBegin(const Record& r, const btVector3& earlier) {
    Begin b;
    b.colliderA = r.a->id;
    b.colliderB = r.b->id;
    b.bodyA = r.a->body ? r.a->body->id : 0;
    b.bodyB = r.b->body ? r.b->body->id : 0;
    b.trigger = r.trigger;
    // Added as vectors before taking the length: 3 along y earlier and 4 along x now give 5.
    b.impulse = float((r.impulse + earlier).length());
    b.point = ToGlm(r.point);
    b.normal = ToGlm(r.normal);
    if (r.a->body) b.velocityA = ToGlm(r.a->body->velocityBefore);
    if (r.b->body) b.velocityB = ToGlm(r.b->body->velocityBefore);
    begins.push_back(b);
}

}  // namespace eng
