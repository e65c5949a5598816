#pragma once
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <utility>
#include <glm/vec3.hpp>
#include <vector>

namespace eng {

class ColliderState;

// Finds, after each step, the pairs of colliders that began touching: it reads the contact
// manifolds (in the internal tick callback, so the solver's impulses of that step are there) and
// compares them with the pairs of the step before.
//
// A pair begins touching when one of its points is within TouchSlop (or overlaps) and it was not
// touching before; it stays touching while it has any contact points, so resting contacts that
// hover around zero distance do not begin again. Without points it still counts as touching while
// the two shapes' bounds, grown by Bullet's contact margin (2 cm), overlap (the `close` test):
// Bullet drops the points of small shapes a few millimetres apart, and the contacts of a
// compound's child as soon as its bounds stop overlapping (a table rocking on its legs); neither
// has really parted. The impulse of a begin is the magnitude of the
// summed total impulse (normal and both friction directions) of all its points in that step,
// plus what speculative contacts of that pair took out in the step just before (they slow a fast
// body before it arrives).
class ContactTracker {
public:
    static constexpr float TouchSlop = 1e-3f;

    struct Begin {
        uint32_t colliderA = 0;  // the lower collider id
        uint32_t colliderB = 0;
        uint32_t bodyA = 0;      // body ids, 0 for none
        uint32_t bodyB = 0;
        bool trigger = false;
        float impulse = 0.0f;
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};  // from B towards A
        glm::vec3 velocityA{0.0f};
        glm::vec3 velocityB{0.0f};
    };

    // `close` says whether two colliders are still near enough to count as touching.
    using CloseTest = bool (*)(const ColliderState& a, const ColliderState& b);
    void Collect(btDispatcher& dispatcher, CloseTest close);
    // A collider leaves the world: forget its pairs (they name it by pointer).
    void Forget(const ColliderState* c);
    // The pairs that began touching in the last collected step, ordered by collider ids.
    const std::vector<Begin>& Begins() const { return begins; }
    size_t TrackedPairs() const { return previous.size(); }
    void Clear();

private:
    struct Record {
        uint64_t key = 0;
        ColliderState* a = nullptr;
        ColliderState* b = nullptr;
        bool trigger = false;
        bool touching = false;
        float depth = 0.0f;
        btVector3 impulse{0.0f, 0.0f, 0.0f};  // on A
        btVector3 point{0.0f, 0.0f, 0.0f};
        btVector3 normal{0.0f, 0.0f, 0.0f};
    };
    struct PairState {
        uint64_t key = 0;
        const ColliderState* a = nullptr;
        const ColliderState* b = nullptr;
        bool touching = false;
        btVector3 pending{0.0f, 0.0f, 0.0f};  // impulse of a not-yet-touching step
    };

    void keepIfClose(const PairState& s, CloseTest close);

    static void merge(Record& into, const Record& r);
    void addBegin(const Record& r, const btVector3& earlier);

    std::vector<Record> records;
    std::vector<std::pair<uint64_t, uint32_t>> order;  // records by key (sorting these is cheaper)
    std::vector<PairState> previous;
    std::vector<PairState> next;
    std::vector<Begin> begins;
};

}  // namespace eng
