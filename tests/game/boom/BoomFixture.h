#pragma once
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/core/Enums.h"
#include "tests/game/play/PlayFixture.h"

namespace eng {
class Object;
class RigidBody;
}  // namespace eng
class Breakable;

// One dose handed to a person's body part by the people pass of an explosion.
struct PersonDose {
    eng::Object* bodyPart = nullptr;
    float force = 0.0f;
    float radius = 0.0f;
    glm::vec3 point{0.0f};
    float damage = 0.0f;
};

// The play scene with its registry, plus builders for what explosions act on: breakables in
// groups, loose bodies on a layer, plain nodes, and a recorder for the doses people would take.
class BoomFixture : public PlayFixture {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    struct Piece {
        std::string name;
        std::string type = "Breakable";  // or a subclass
        float hitpoints = 10.0f;
        glm::vec3 at{0.0f};
        int shards = 2;
        bool kinematic = true;
        glm::vec3 colliderCenter{0.0f};   // offset of the box from the node
        glm::vec3 colliderSize{0.5f};
    };
    // The JSON of one breakable member: a box on layer 9 with hidden shards on layer 10.
    static nlohmann::json piece(const Piece& p);
    // A group of members under a BreakableParent, instantiated and through its first frame.
    eng::Object* group(const std::string& name, BreakableType kind, nlohmann::json members);
    // A member found by name while it is still under its group.
    static Breakable* member(eng::Object* group, const std::string& name);
    // A group of one member, returned as that member.
    Breakable* single(const Piece& p, BreakableType kind = BreakableType::Furniture);

    // A dynamic sphere without gravity on `layer` (a loose shard on 10, a body part on 13, ...).
    eng::RigidBody* looseBody(const std::string& name, int layer, const glm::vec3& at, float radius = 0.1f);
    // A plain node at a world position (an explosion centre).
    eng::Object* node(const std::string& name, const glm::vec3& at);

    // Sends one physics contact of the given impulse to an object.
    static void hit(eng::Object& o, float impulse);
    // Breaks of an object reported so far, by name.
    int breaksOf(const std::string& object) const;

    // Installs the people hook and records what it is handed.
    void recordPeople();
    std::vector<PersonDose> doses;
};
