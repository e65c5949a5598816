#include "tests/game/people/PeopleFixture.h"

#include <fstream>
#include <functional>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/RegisterAnim.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterComponents.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/throwing/Player.h"

using nlohmann::json;

namespace {
// The order carries over into controllerNames, and index 1 becomes the controller on the
// template's Animator.
const char* kActions[] = {"breakdancing", "sillydancing", "sitting", "lookingaround", "sleeping"};

// A controller with every parameter the people use, a standing and a lying state, no clips.
json standInController() {
    // Down leads to Lying from any state and GetUp leads back to Idle. The other parameters drive
    // no transition; they exist so the people's code can set them and the tests can read them.
    return {{"entry", "Idle"},
            {"parameters",
             {{{"name", "Down"}, {"type", "Trigger"}},
              {{"name", "GetUp"}, {"type", "Trigger"}},
              {{"name", "SwitchBasicMove"}, {"type", "Trigger"}},
              {{"name", "GetUpOnBack"}, {"type", "Bool"}},
              {{"name", "Freakout"}, {"type", "Bool"}},
              {{"name", "StopSitting"}, {"type", "Bool"}},
              {{"name", "RandomTauntIndex"}, {"type", "Int"}}}},
            {"states", {{{"name", "Idle"}}, {{"name", "Lying"}}}},
            {"transitions",
             {{{"from", "*"}, {"to", "Lying"}, {"duration", 0.1}, {"conditions", {{{"param", "Down"}}}}},
              {{"from", "Lying"}, {"to", "Idle"}, {"duration", 0.3}, {"conditions", {{{"param", "GetUp"}}}}}}}};
}

// Visits a node before its children and passes it by reference, so the callback can edit the tree
// in place.
void forEachNode(json& node, const std::function<void(json&)>& f) {
    f(node);
    if (node.contains("children"))
        for (json& c : node["children"]) forEachNode(c, f);
}
}  // namespace

json PeopleFixture::loadGenerated(const std::string& file) {
    // The path starts at the source directory, so the tests can run from any working directory. If
    // the file is missing, the parse fails with an exception.
    std::ifstream in(std::string(SH_SOURCE_DIR) + "/assets/templates/people/" + file);
    return json::parse(in);
}

void PeopleFixture::SetUp() {
    // Every test draws the same skins, hats and move times on every run.
    eng::Random::Seed(11);
    // Registration comes before the first template, because templates name their components by
    // type string.
    eng::RegisterAnimation();
    RegisterCharacterComponents();
    // The game's own layer rules: parts of people never meet each other, and while animated they
    // pass through the furniture they are posed into.
    {
        std::ifstream layers(std::string(SH_SOURCE_DIR) + "/assets/data/layers.json");
        physics.world.LoadLayerMatrix(json::parse(layers), "data/layers.json");
    }

    for (const char* a : kActions) {
        const std::string name = std::string("test/people/") + a;
        eng::Assets::Add(name, eng::AnimatorController::FromJson(standInController(), name + ".json"));
        controllerNames.push_back(name);
    }
    // One more than the five a Normal may wear, so that a test can notice a pick beyond the fifth.
    for (int i = 0; i < 6; ++i)
        cloths.push_back(eng::Assets::Add("test/people/cloth" + std::to_string(i), std::make_unique<eng::Texture>()));
    MakeMaterial("test/people/body");
    // An empty mesh will do, as tests only compare its pointer.
    robberMesh = eng::Assets::Add("test/people/robberMesh", std::make_unique<eng::Mesh>());
    normalHatA = hatTemplate("test/people/hatA");
    normalHatB = hatTemplate("test/people/hatB");
    robberHatA = hatTemplate("test/people/robberHatA");
    robberHatB = hatTemplate("test/people/robberHatB");

    floor = scene.Create("Floor");
    // The box is 1 high, so its upper face lies exactly at y 0, where people are spawned by
    // default.
    floor->SetPosition({0, -0.5f, 0});
    floor->Add<eng::BoxCollider>()->size = glm::vec3(40, 1, 40);

    playerObject = scene.Create("Player");
    playerObject->SetPosition({0, 1.6f, -6});
    player = playerObject->Add<Player>();

    eng::Object* m = scene.Create("Mover");
    // Parked beyond the floor, which ends at z 20, and kinematic so it stays there until hit()
    // borrows it.
    m->SetPosition({0, 5, 30});
    m->Add<eng::BoxCollider>();
    mover = m->Add<eng::RigidBody>();
    mover->SetKinematic(true);

    BuildRegistry();
    setCatalogue({});
}

void PeopleFixture::TearDown() {}

// Fields not given here keep their defaults; a test that needs more, such as a respawnable skin,
// sets them on the returned copy.
CharacterInfo PeopleFixture::record(CharacterKey key, std::vector<eng::Template*> hats, eng::Mesh* mesh) const {
    CharacterInfo info;
    info.key = key;
    info.hats = std::move(hats);
    info.mesh = mesh;
    return info;
}

// Replaces the whole catalogue, so records from an earlier call are gone. Normal and Robber are
// put in every time, ahead of the added ones.
void PeopleFixture::setCatalogue(std::vector<CharacterInfo> records) {
    CharacterShopSet set;
    set.characters.clear();
    set.characters.push_back(record(CharacterKey::Normal, {normalHatA, normalHatB}));
    set.characters.push_back(record(CharacterKey::Robber, {robberHatA, robberHatB}, robberMesh));
    for (CharacterInfo& r : records) set.characters.push_back(std::move(r));
    s->characters = {set};
}

eng::Template* PeopleFixture::hatTemplate(const std::string& name) {
    // The body and joint sit on the child, not on the root. Worn hats are therefore found as loose
    // joint objects, and the joint names no body here because the head is not known until someone
    // wears the hat.
    json brim = {{"name", "Brim"},
                 {"layer", 14},
                 {"position", {0, 0.05, 0}},
                 {"components",
                  {{{"type", "BoxCollider"}, {"size", {0.2, 0.1, 0.2}}},
                   {{"type", "RigidBody"}, {"mass", 0.2}},
                   {{"type", "FixedJoint"}}}}};
    return MakeTemplate(name, {{"name", "Hat"}, {"children", {brim}}});
}

eng::Template* PeopleFixture::personTemplate(const std::string& name, const json& characterFields) {
    // Parsed afresh on each call, so edits for one person cannot leak into the next template.
    json root = loadGenerated("person.json")["root"];
    const std::vector<std::string> controllers = controllerNames;
    std::vector<std::string> clothNames;
    for (int i = 0; i < 6; ++i) clothNames.push_back("test/people/cloth" + std::to_string(i));
    forEachNode(root, [&](json& node) {
        if (!node.contains("components")) return;
        json kept = json::array();
        for (json& c : node["components"]) {
            const std::string type = c["type"];
            if (type == "Animator") c["controller"] = controllers[1];
            if (type == "SkinnedMeshRenderer") {
                // Leaves the renderer without a mesh, so a test can tell whether dressing the
                // person assigned one.
                c.erase("mesh");
                c["material"] = "test/people/body";
            }
            if (type == "Character") {
                c["animators"] = controllers;
                c["clothColors"] = clothNames;
                for (auto& [k, v] : characterFields.items()) c[k] = v;
            }
            kept.push_back(c);
        }
        node["components"] = kept;
    });
    return MakeTemplate(name, root);
}

Character* PeopleFixture::spawn(eng::Template* t, const glm::vec3& at, float yawDegrees) {
    // The yaw is in degrees and turns about the vertical axis, so the person stays upright.
    const glm::quat rot = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
    eng::Object* o = scene.Instantiate(*t, at, rot);
    return o ? o->Get<Character>() : nullptr;
}

// Returns the first bone with exactly this name, or null if there is none.
eng::Object* PeopleFixture::part(Character& c, const std::string& bone) const {
    for (eng::Object* b : c.bones)
        if (b->name == bone) return b;
    return nullptr;
}

void PeopleFixture::hit(Character& c, const std::string& bone, float impulse, bool otherHasBody, const glm::vec3& from) {
    eng::Object* p = part(c, bone);
    // On an unknown bone this leaves only hit(); the calling test carries on with the failure
    // recorded.
    ASSERT_NE(p, nullptr) << bone;
    // The mover really is placed beside the part, so code that looks at its position sees the
    // knock coming from there.
    mover->object().SetPosition(p->Position() + from);
    eng::Contact contact;
    contact.other = mover->object().Get<eng::Collider>();
    contact.otherObject = &mover->object();
    // The missing body is what marks the other side as static; the collider and object are then
    // switched to the floor's to match.
    contact.otherBody = otherHasBody ? mover : nullptr;
    if (!otherHasBody) {
        contact.other = floor->Get<eng::Collider>();
        contact.otherObject = floor;
    }
    contact.impulse = impulse;
    // Fixed along -Z, which fits the default offset of 0.3 on +Z; a different offset does not turn
    // it.
    contact.normal = glm::vec3(0, 0, -1);
    p->SendContact(contact);
    // Out of the way again, so the falling body meets nothing but the floor.
    mover->object().SetPosition({0, 5, 30});
}

std::vector<json> PeopleFixture::events(const std::string& name, const Character& c) const {
    std::vector<json> out;
    // Keeps the order of the trace, so element 0 is the person's earliest event of that name.
    for (const json& e : trace.Named(name))
        if (e.value("person", std::string()) == c.PersonName()) out.push_back(e);
    return out;
}
