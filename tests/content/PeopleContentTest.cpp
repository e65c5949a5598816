// The people's generated content through the engine: the body and every look on the fixed rig,
// the five action controllers driven through a knock-down and a get-up, the hats and effects.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Asset.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/RegisterEngine.h"
#include "engine/scene/Template.h"

using namespace eng;

namespace {
// The order is part of the contract: the list is compared as a whole with each mesh's joint names,
// and index 0, the hips, is the joint whose rest height is checked.
const std::vector<std::string> kJoints = {"Hips",       "Spine",  "Chest",      "Neck",       "Head",   "UpperArm.L",
                                          "LowerArm.L", "Hand.L", "UpperArm.R", "LowerArm.R", "Hand.R", "UpperLeg.L",
                                          "LowerLeg.L", "Foot.L", "UpperLeg.R", "LowerLeg.R", "Foot.R"};

// Registration runs once for the suite, while gtest builds a new fixture, and so a new engine and
// scene, for each test. The scene reference must stay declared after the engine it is taken from.
struct PeopleContent : ::testing::Test {
    static void SetUpTestSuite() {
        Assets::SetRoot(std::string(SH_SOURCE_DIR) + "/assets");
        RegisterEngine();
    }
    Engine engine;
    Scene& scene = engine.GetScene();

    // The common body under a root with an animator, as a person template would have it.
    Animator* person(const std::string& controller) {
        Object* root = scene.Create("Person");
        // The body goes in as a child of the root that gets the animator, so its bones are reached
        // by paths such as "body/Hips".
        scene.Instantiate(*Assets::Get<Template>("meshes/people/body.gltf"), root);
        Animator* a = root->Add<Animator>();
        // The skeleton comes from the same file as the body, so its joint names match the nodes
        // just instantiated. It is set before the controller.
        a->skeleton = Assets::Get<Skeleton>("meshes/people/body.gltf");
        a->SetController("anim/people/" + controller);
        return a;
    }
    void run(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame: 0.05 s gives 3 frames and 0.5 s gives 30.
        for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) engine.RunFrame(1 / 60.0f);
    }
};

// Reads the file directly, without going through Assets, because the tests need the raw fields and
// not a typed asset.
Json readJson(const std::string& name) {
    std::ifstream f(std::string(SH_SOURCE_DIR) + "/assets/" + name);
    return Json::parse(f);
}

TEST_F(PeopleContent, BodyAndEveryLookAreSkinnedOnTheRig) {
    std::vector<std::string> meshes = {"meshes/people/body.gltf#Body"};
    const Json looks = readJson("data/people_looks.json");
    for (const Json& look : looks["looks"]) meshes.push_back(look["mesh"].get<std::string>());
    // The common body plus at least 17 looks.
    ASSERT_GE(meshes.size(), 18u);
    for (const std::string& name : meshes) {
        Mesh* m = Assets::Get<Mesh>(name);
        EXPECT_TRUE(m->Skinned()) << name;
        // Compared as whole vectors, so a reordered joint fails just like a missing or renamed
        // one.
        EXPECT_EQ(m->jointNames, kJoints) << name;
        // A person stands 1.6-2.3 m tall (hair, flames and horns included), feet on the floor.
        glm::vec3 lo(1e9f), hi(-1e9f);
        // The bounds start inside out, so the first vertex sets both. A mesh without vertices
        // keeps them at 1e9 and -1e9 and fails the checks below.
        for (const glm::vec3& p : m->positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        EXPECT_NEAR(lo.y, 0.0f, 0.02f) << name;
        EXPECT_GT(hi.y, 1.6f) << name;
        EXPECT_LT(hi.y, 2.3f) << name;
        EXPECT_LT(m->indices.size() / 3, 2500u) << name << ": keep the people low-poly";
    }
    Skeleton* s = Assets::Get<Skeleton>("meshes/people/body.gltf");
    // An ASSERT, since the next line indexes the joints.
    ASSERT_EQ(s->joints.size(), kJoints.size());
    EXPECT_NEAR(s->joints[0].rest.position.y, 0.95f, 1e-4);
}

TEST_F(PeopleContent, EveryLookOfTheCatalogueHasAMeshAndHatsThatLoad) {
    std::set<std::string> looked;
    const Json looks = readJson("data/people_looks.json");
    for (const Json& look : looks["looks"]) {
        // The keys are gathered here for the comparison with the character catalogue further down.
        looked.insert(look["key"].get<std::string>());
        for (const Json& h : look["hats"]) {
            Template* t = Assets::Get<Template>(h.get<std::string>());
            Object* o = scene.Instantiate(*t);
            // Must stop the test when it fails, because front() on an empty list is undefined.
            ASSERT_FALSE(o->Children().empty()) << h;
            // The joint, body and collider are expected on the template's first child, not on its
            // root.
            Object* first = o->Children().front();
            EXPECT_NE(first->Get<FixedJoint>(), nullptr) << h;
            EXPECT_NE(first->Get<RigidBody>(), nullptr) << h;
            EXPECT_NE(first->Get<MeshCollider>(), nullptr) << h;
        }
    }
    const Json catalogue = readJson("data/characters.json");
    // The catalogue is a list of groups, each with its own characters. Those marked notImplemented
    // may lack a look.
    for (const Json& group : catalogue)
        for (const Json& c : group["characters"])
            if (!c["notImplemented"].get<bool>()) {
                EXPECT_TRUE(looked.count(c["key"].get<std::string>())) << c["key"];
            }
    EXPECT_GE(looks["looks"][0]["hats"].size(), 1u);  // Normal draws one
}

TEST_F(PeopleContent, EffectsAreParticleSystemsThatWaitToBePlayed) {
    for (const char* e : {"knockdown", "knockout", "cursing", "exclamation"}) {
        Object* o = scene.Instantiate(*Assets::Get<Template>(std::string("people/effects/") + e));
        ParticleSystem* p = o->GetInChildren<ParticleSystem>();
        ASSERT_NE(p, nullptr) << e;
        // An effect that played on awake would go off as soon as it was instantiated, instead of
        // when it is wanted.
        EXPECT_FALSE(p->playOnAwake) << e;
        EXPECT_NE(p->texture, nullptr) << e;
    }
}

// Every action controller: its entry pose, then Down -> Fall, GetUp on the back or the front,
// a freak-out with a taunt, and back to an action.
TEST_F(PeopleContent, ActionControllersTakeTheKnockDownAndGetUpParameters) {
    struct Case {
        const char* controller;
        const char* entry;
        float hipsY;  // pelvis height of the entry pose above the person's origin
        bool onBack;
        bool freakout;
        int taunt;
        bool stopSitting;
        const char* back;  // where the person goes after getting up
    };
    // The two sitting rows differ in StopSitting: without it the person sits down again at Sit1,
    // with it they end in LookAround1. The sleeping row ends in LookAround1 even without the flag.
    const Case cases[] = {
        {"breakdancing", "Breakdance1", 0.9f, true, false, 0, false, "Breakdance1"},
        {"sillydancing", "SillyDance1", 0.92f, false, true, 1, false, "SillyDance1"},
        {"sitting", "Sit1", 0.08f, true, false, 0, false, "Sit1"},
        {"sitting", "Sit1", 0.08f, false, true, 2, true, "LookAround1"},
        {"lookingaround", "LookAround1", 0.95f, true, true, 0, false, "LookAround1"},
        {"sleeping", "Sleep1", 0.12f, false, true, 2, false, "LookAround1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        Animator* a = person(c.controller);
        AnimatorController* ctl = a->controller;
        // The same seven names are required of each controller, so that code driving a person can
        // set them whichever action is playing.
        for (const char* p :
             {"Down", "GetUp", "SwitchBasicMove", "GetUpOnBack", "Freakout", "StopSitting", "RandomTauntIndex"}) {
            bool declared = false;
            for (const ControllerParameter& d : ctl->parameters) declared = declared || d.name == p;
            EXPECT_TRUE(declared) << p;
        }
        run(0.5f);
        EXPECT_EQ(a->CurrentStateName(), c.entry);
        // The path starts at the animator's own object, so it runs through the body instance to
        // the pelvis bone.
        Object* hips = a->object().Find("body/Hips");
        ASSERT_NE(hips, nullptr);
        // The tolerance still tells poses apart: sitting at 0.08 accepts 0.02 to 0.14, far from
        // the standing poses near 0.9.
        EXPECT_NEAR(hips->LocalPosition().y, c.hipsY, 0.06f);
        // A move switch goes to another move and back round in the end.
        a->SetTrigger("SwitchBasicMove");
        run(0.1f);
        EXPECT_NE(a->CurrentStateName(), c.entry);
        // The trigger being cleared shows that a transition took it.
        EXPECT_FALSE(a->IsTriggerSet("SwitchBasicMove"));

        a->SetTrigger("Down");
        run(0.5f);
        EXPECT_EQ(a->CurrentStateName(), "Fall");
        a->SetTrigger("Down");  // knocked again while down: taken, still falling
        run(0.2f);
        EXPECT_FALSE(a->IsTriggerSet("Down"));
        EXPECT_EQ(a->CurrentStateName(), "Fall");

        // The flags and the taunt index are set before the next frame runs, so the transition that
        // takes GetUp already sees them.
        a->SetBool("StopSitting", c.stopSitting);
        a->SetInteger("RandomTauntIndex", c.taunt);
        a->SetBool("GetUpOnBack", c.onBack);
        a->SetBool("Freakout", c.freakout);
        a->SetTrigger("GetUp");
        // Three frames only: long enough to enter the get-up state, short enough that the pelvis
        // is still low.
        run(0.05f);
        EXPECT_EQ(a->CurrentStateName(), c.onBack ? "GetUpBack" : "GetUpFront");
        // The get-up starts lying: the pelvis near the floor.
        EXPECT_LT(hips->LocalPosition().y, 0.35f);
        // Long enough for the get-up to finish. A freak-out then adds two more states, FreakOut
        // and the taunt picked by index, so an index of 2 must show "Taunt2".
        run(2.0f);
        if (c.freakout) {
            EXPECT_EQ(a->CurrentStateName(), "FreakOut");
            run(1.0f);
            EXPECT_EQ(a->CurrentStateName(), "Taunt" + std::to_string(c.taunt));
            run(2.0f);
        }
        run(0.5f);
        EXPECT_EQ(a->CurrentStateName(), c.back);
        // The person is removed and a zero-length frame run, so the next case starts in a scene
        // without it.
        scene.Destroy(&a->object());
        engine.RunFrame(0.0f);
    }
}

// Display models (shop cards, previews) play their moves in turn without any parameter.
TEST_F(PeopleContent, DisplayControllersCycleTheirMovesByThemselves) {
    struct Case {
        const char* controller;
        std::vector<std::string> moves;
    };
    const Case cases[] = {{"display", {"Idle", "LookAround2", "LookAround1"}},
                          {"showcase", {"SillyDance1", "SillyDance3", "SillyDance2"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controller);
        Animator* a = person(c.controller);
        std::vector<std::string> seen;
        // 2400 frames, or 40 seconds of play, to let the cycle come round at least once.
        for (int f = 0; f < 60 * 40; ++f) {
            engine.RunFrame(1 / 60.0f);
            // Records a name only when it changes, which turns the frames into a list of visited
            // states.
            if (seen.empty() || seen.back() != a->CurrentStateName()) seen.push_back(a->CurrentStateName());
        }
        // Having more entries than moves proves that the cycle wrapped at least once.
        ASSERT_GT(seen.size(), c.moves.size());
        // The modulo expects the order to repeat: with three moves, entry 3 must be the first move
        // again.
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], c.moves[i % c.moves.size()]) << i;
        scene.Destroy(&a->object());
        engine.RunFrame(0.0f);
    }
}

}  // namespace
