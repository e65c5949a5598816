#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/core/Enums.h"
#include "game/shop/CharacterInfo.h"
#include "tests/game/play/PlayFixture.h"

namespace eng {
class Mesh;
class Object;
class RigidBody;
class Texture;
}  // namespace eng
class Character;
class Player;

// The play scene with a floor, a player, the people's layers, and the generated person template
// with stand-ins for the animation content (controllers with the named parameters but no clips,
// blank cloth textures, no body mesh), so the people's own logic and ragdoll are tested as built.
class PeopleFixture : public PlayFixture {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // The person template as generated, with the stand-ins; `edit` may change the root's Character fields.
    eng::Template* personTemplate(const std::string& name, const nlohmann::json& characterFields = {});
    // A person of the template at a world pose, through its creation step (first frame not yet run).
    Character* spawn(eng::Template* t, const glm::vec3& at = glm::vec3(0.0f), float yawDegrees = 0.0f);
    // A hat template: its first child a small body with a box and a fixed joint, layer 14.
    eng::Template* hatTemplate(const std::string& name);
    // The catalogue of the registry: Normal (two hats), Robber (a mesh, two hats), and whatever is added.
    void setCatalogue(std::vector<CharacterInfo> records);
    CharacterInfo record(CharacterKey key, std::vector<eng::Template*> hats, eng::Mesh* mesh = nullptr) const;

    // Frames for a number of seconds.
    void RunSeconds(float seconds) { Run(int(seconds / kDt + 0.5f), kDt); }
    // A contact of this impulse on one body part, from a moving thing at `from` (or a static one).
    // `from` is relative to the part (the knock pushes the part away from it, x100).
    void hit(Character& c, const std::string& bone, float impulse, bool otherHasBody = true,
             const glm::vec3& from = glm::vec3(0.0f, 0.0f, 0.3f));
    // A body part of the physical skeleton by bone name.
    eng::Object* part(Character& c, const std::string& bone) const;
    // Trace events of one name for one person.
    std::vector<nlohmann::json> events(const std::string& name, const Character& c) const;

    static nlohmann::json loadGenerated(const std::string& file);

    eng::Object* playerObject = nullptr;
    Player* player = nullptr;
    eng::Object* floor = nullptr;
    eng::RigidBody* mover = nullptr;   // a loose body that stands for "a moving thing" in contacts
    eng::Template* normalHatA = nullptr;
    eng::Template* normalHatB = nullptr;
    eng::Template* robberHatA = nullptr;
    eng::Template* robberHatB = nullptr;
    eng::Mesh* robberMesh = nullptr;
    std::vector<eng::Texture*> cloths;
    std::vector<std::string> controllerNames;
};
