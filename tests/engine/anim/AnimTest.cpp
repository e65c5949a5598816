/*
 * Checks animation from sampled clip to posed bone: glTF clips and skeletons, controllers parsed
 * from JSON, the state machine that picks and blends clips, and the point in the frame where bones
 * are written. Most state machine tests build a small object tree, give its animator a controller
 * made from inline JSON, and step the engine in fixed steps of a tenth of a second. The clips made
 * in code encode time or identity in the x of one bone, so a single number tells which state is
 * playing, how far it has got and how much it weighs. Asset caches are shared between tests, so
 * the fixture clears and refills them before each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/RegisterAnim.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Template.h"

using namespace eng;

namespace {

// A tenth of a second makes the one-second test clips ten frames long, so after n frames
// "test/ramp" shows x = n / 10 within its first loop.
constexpr float kDt = 0.1f;

// Holds only for rotations purely about Z, where w is the cosine and z the sine of half the angle:
// w 0.924 and z 0.383 give 45 degrees.
float angleAboutZ(const glm::quat& q) {
    return glm::degrees(2.0f * std::atan2(q.z, q.w));
}

// Assets of the tests: the glTF fixture folder, plus clips made in code.
struct AnimFixture : ::testing::Test {
    Engine engine;
    Scene& scene = engine.GetScene();

    void SetUp() override {
        Assets::SetRoot(std::string(SH_SOURCE_DIR) + "/tests/engine/anim/data");
        // Clearing comes before the clips are added below; the other way round would drop them
        // again. Clips also have a cache of their own, cleared separately.
        Assets::Clear();
        AnimationClip::ClearCache();
        RegisterSceneAssets();
        RegisterAnimation();
        // "ramp": bone "Bone" x = clip time over [0, 1] s, so a pose shows where the clip is.
        addClip("test/ramp", "Bone", {0.0f, 1.0f}, {0, 0, 0, 1, 0, 0});
        // "five": bone "Bone" held at x = 5.
        addClip("test/five", "Bone", {0.0f, 1.0f}, {5, 0, 0, 5, 0, 0});
        // "ten": bone "Bone" held at x = 10.
        addClip("test/ten", "Bone", {0.0f, 1.0f}, {10, 0, 0, 10, 0, 0});
        // "other": keys only "Other" (y = 3), never "Bone".
        addClip("test/other", "Other", {0.0f, 1.0f}, {0, 3, 0, 0, 3, 0});
    }

    // Builds a clip with a single translation channel. The values hold x, y, z for each key, so
    // two times need six floats, and there must be at least one time because the last one sets the
    // length.
    static void addClip(const std::string& name, const std::string& bone, std::vector<float> times,
                        std::vector<float> values) {
        auto clip = std::make_unique<AnimationClip>();
        clip->bones = {bone};
        ClipChannel c;
        // An index into the clip's bone list, which holds just the one name.
        c.bone = 0;
        c.path = ClipChannel::Path::Translation;
        c.times = std::move(times);
        c.values = std::move(values);
        // Read from c.times because the parameter has already been moved from, and before the
        // channel itself is moved into the clip.
        clip->length = c.times.back();
        clip->channels.push_back(std::move(c));
        Assets::Add<AnimationClip>(name, std::move(clip));
    }

    // The name serves twice: as the key in the asset store and as the source named in parse
    // errors. Tests that build several controllers give each its own name.
    AnimatorController* controller(const std::string& name, const char* json) {
        return Assets::Add<AnimatorController>(name, AnimatorController::FromJson(Json::parse(json), name));
    }

    // A model: root "Model" with the animator, child "Bone", grandchild "Other".
    Animator* model(AnimatorController* c) {
        // No skeleton is set here, so the animator has only the names keyed by its clips to find
        // bones by.
        Object* root = scene.Create("Model");
        Object* bone = scene.Create("Bone", root);
        scene.Create("Other", bone);
        Animator* a = root->Add<Animator>();
        a->SetController(c);
        return a;
    }

    // Local position, so the value is exactly what the clip wrote, whatever the parents do.
    float boneX(Animator* a) { return a->object().Find("Bone")->LocalPosition().x; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame(kDt);
    }
};

// ----- clips and skeletons from glTF -----

TEST_F(AnimFixture, GltfClipInterpolatesLinearRotationsStepsAndScalesAndClampsOutsideItsKeys) {
    // The part after '#' picks one animation by name from the glTF file.
    AnimationClip* clip = Assets::Get<AnimationClip>("meshes/rig.gltf#Wave");
    EXPECT_FLOAT_EQ(clip->length, 1.0f);
    // The order of this list is the order of the poses in Sample: index 0 is the arm, 1 the hips
    // and 2 the spine.
    ASSERT_EQ(clip->bones, (std::vector<std::string>{"Arm", "Hips", "Spine"}));
    struct Case {
        float t;
        float armDeg;
        float hipsY;
        float spineScale;
    };
    // The arm turns evenly, 90 degrees in a second. The hips hold each key until the next, so y is
    // still 1 at 0.49 and drops to 0.5 at 0.5. The spine scales from 1 to 1.5 and then to 3, so
    // 0.75 gives 1.5 + 0.5 * 1.5 = 2.25. Times -1 and 2 must give the first and last keys.
    const Case cases[] = {
        {-1.0f, 0.0f, 1.0f, 1.0f},   {0.0f, 0.0f, 1.0f, 1.0f},   {0.25f, 22.5f, 1.0f, 1.25f},
        {0.49f, 44.1f, 1.0f, 1.49f}, {0.5f, 45.0f, 0.5f, 1.5f},  {0.75f, 67.5f, 0.5f, 2.25f},
        {1.0f, 90.0f, 0.25f, 3.0f},  {2.0f, 90.0f, 0.25f, 3.0f},
    };
    for (const Case& c : cases) {
        // The pose buffer is sized by the caller, one entry for each bone of the clip.
        std::vector<BonePose> pose(3);
        clip->Sample(c.t, pose);
        EXPECT_NEAR(angleAboutZ(pose[0].rotation), c.armDeg, 1e-3) << "t " << c.t;
        EXPECT_NEAR(pose[1].position.y, c.hipsY, 1e-6) << "t " << c.t;
        EXPECT_NEAR(pose[2].scale.x, c.spineScale, 1e-5) << "t " << c.t;
    }
    // Spherical, not component-wise: the rotation stays a unit quaternion mid-way.
    std::vector<BonePose> pose(3);
    clip->Sample(0.25f, pose);
    // Mixing the components of no rotation and a 90 degree turn at a quarter of the way would give
    // a length of about 0.94, so this tells the two methods apart.
    EXPECT_NEAR(glm::length(pose[0].rotation), 1.0f, 1e-6);
}

TEST_F(AnimFixture, GltfCubicSplineFollowsHermiteWithTheKeyTangents) {
    AnimationClip* clip = Assets::Get<AnimationClip>("meshes/rig.gltf#Cubic");
    // The values follow 3t² - 2t³, the Hermite curve from 0 to 1 with flat tangents: at 0.25 that
    // is 0.1875 - 0.03125 = 0.15625, where linear interpolation would give 0.25.
    const float expected[][2] = {{0.0f, 0.0f}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1.0f, 1.0f}};
    for (auto [t, x] : expected) {
        std::vector<BonePose> pose(1);
        clip->Sample(t, pose);
        EXPECT_NEAR(pose[0].position.x, x, 1e-5) << "t " << t;
    }
}

TEST_F(AnimFixture, SkeletonFromSkinHasJointsParentsRestPosesAndInverseBinds) {
    Skeleton* s = Assets::Get<Skeleton>("meshes/rig.gltf#Rig");
    ASSERT_EQ(s->joints.size(), 3u);
    EXPECT_EQ(s->joints[0].name, "Hips");
    // A parent of -1 marks the root joint; the other two both hang from joint 0.
    EXPECT_EQ(s->joints[0].parent, -1);
    EXPECT_EQ(s->joints[1].parent, 0);
    EXPECT_EQ(s->joints[2].parent, 0);
    EXPECT_NEAR(s->joints[1].rest.position.y, 0.5f, 1e-6);
    EXPECT_NEAR(glm::degrees(glm::angle(s->joints[2].rest.rotation)), 10.0f, 1e-3);
    // Column 3 of a glm matrix is its translation. A y of -1.5 carries a point at height 1.5 in
    // the bind pose to the joint's origin.
    EXPECT_NEAR(s->joints[1].inverseBind[3].y, -1.5f, 1e-6);
    EXPECT_EQ(s->Find("Arm"), 2);
    // An unknown name gives -1 and not an error, so callers must test the index before using it.
    EXPECT_EQ(s->Find("Tail"), -1);
}

TEST_F(AnimFixture, BrokenClipOrSkeletonNamesTheFile) {
    // Turns the thrown error into text. A call that throws nothing yields "no error", which
    // contains none of the expected phrases, so a missing error fails as well.
    auto message = [](auto&& f) {
        try {
            f();
        } catch (const AssetError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_NE(message([] {
                  Assets::Get<AnimationClip>("meshes/rig.gltf#Dance");
              }).find("rig.gltf: no animation named 'Dance'"),
              std::string::npos);
    EXPECT_NE(message([] { Assets::Get<Skeleton>("meshes/rig.gltf#Tail"); }).find("rig.gltf: no skin named 'Tail'"),
              std::string::npos);
    EXPECT_NE(message([] { Assets::Get<AnimationClip>("meshes/none.gltf"); }).find("none.gltf"), std::string::npos);
}

// ----- controllers as data -----

TEST_F(AnimFixture, ControllerDataFaultsAreReportedWithTheField) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each row breaks one rule, so the message can only come from that fault. A "from" of "*"
    // means any state. A condition without a mode counts as If, which suits triggers and bools but
    // not the Int row, where a comparison is required.
    const Case cases[] = {
        {R"({"states": []})", "at least one state"},
        {R"({"entry": "Run", "states": [{"name": "Idle"}]})", "no state named 'Run'"},
        {R"({"states": [{"name": "Idle"}, {"name": "Idle"}]})", "two states named 'Idle'"},
        {R"({"states": [{"name": "Idle"}], "transitions": [{"from": "Idle", "to": "Walk"}]})", "no state named 'Walk'"},
        {R"({"states": [{"name": "Idle"}], "transitions": [{"from": "Idle", "to": "Idle", "conditions": [{"param": "Go"}]}]})",
         "undeclared parameter 'Go'"},
        {R"({"parameters": [{"name": "Go", "type": "Trigger"}], "states": [{"name": "Idle"}],
            "transitions": [{"from": "*", "to": "Idle", "conditions": [{"param": "Go", "mode": "IfNot"}]}]})",
         "takes If only"},
        {R"({"parameters": [{"name": "N", "type": "Int"}], "states": [{"name": "Idle"}],
            "transitions": [{"from": "*", "to": "Idle", "conditions": [{"param": "N"}]}]})",
         "needs a comparison"},
        {R"({"parameters": [{"name": "B", "type": "Bool"}], "states": [{"name": "Idle"}],
            "transitions": [{"from": "*", "to": "Idle", "conditions": [{"param": "B", "mode": "Greater"}]}]})",
         "If or IfNot only"},
        {R"({"states": [{"name": "Idle", "clip": "meshes/rig.gltf#Nope"}]})", "no animation named 'Nope'"},
        {R"({"states": [{"name": "Idle", "looping": true}]})", "unknown field"},
    };
    for (const Case& c : cases) {
        // Stays in place when nothing is thrown, and then fails both searches below.
        std::string what = "no error";
        try {
            AnimatorController::FromJson(Json::parse(c.json), "anim/bad.json");
        } catch (const AssetError& e) {
            what = e.what();
        }
        EXPECT_NE(what.find(c.message), std::string::npos) << c.json << "\n-> " << what;
        // The name passed to FromJson must appear too, so that an author can find the faulty file.
        EXPECT_NE(what.find("anim/bad.json"), std::string::npos) << what;
    }
}

// ----- the state machine -----

TEST_F(AnimFixture, ExitTimeFiresInTheFrameTheClipReachesIt) {
    // Non-looping: opens at 0.5 and stays open. Looping below 1: comes round each loop.
    struct Case {
        bool loop;
        const char* conditionJson;
        int setTriggerAtFrame;  // -1: no condition
        int expectFrame;        // first frame after which the state is "B"
    };
    // At 0.1 s a frame the clip reaches 0.5 in frame 5. With the trigger set in frame 7 the held
    // clip is already past its exit time and leaves at once, while the looping one has missed the
    // point and next reaches it at 1.5 s, in frame 15.
    const Case cases[] = {
        {false, "[]", -1, 5},
        {true, "[]", -1, 5},
        // Trigger set after the window: a non-looping state is still open, a looping one waits a loop.
        {false, R"([{"param": "Go"}])", 7, 7},
        {true, R"([{"param": "Go"}])", 7, 15},
    };
    for (const Case& c : cases) {
        std::string json = std::string(R"({"parameters": [{"name": "Go", "type": "Trigger"}],
            "states": [{"name": "A", "clip": "test/ramp", "loop": )") +
                           (c.loop ? "true" : "false") + R"(}, {"name": "B", "clip": "test/five"}],
            "transitions": [{"from": "A", "to": "B", "exitTime": 0.5, "duration": 0, "conditions": )" +
                           c.conditionJson + "}]}";
        // The loop letter and trigger frame make names such as "exitN7" and "exitL7", so no two
        // cases share a controller.
        Animator* a = model(
            controller(std::string("exit") + (c.loop ? "L" : "N") + std::to_string(c.setTriggerAtFrame), json.c_str()));
        int firedAt = -1;
        // Stops at the first frame that shows B. Twenty frames cover two loops, enough for the
        // latest case at 15; if B never comes, firedAt stays -1 and the comparison fails.
        for (int f = 1; f <= 20 && firedAt < 0; ++f) {
            // Set before the frame is run, so that same frame may already take it.
            if (f == c.setTriggerAtFrame) a->SetTrigger("Go");
            engine.RunFrame(kDt);
            if (a->CurrentStateName() == "B") firedAt = f;
        }
        EXPECT_EQ(firedAt, c.expectFrame) << "loop " << c.loop << " trigger frame " << c.setTriggerAtFrame;
        scene.Destroy(&a->object());
        // A zero-length frame after the Destroy moves no clip on, and leaves the scene ready for
        // the next case.
        engine.RunFrame(0.0f);
    }
}

TEST_F(AnimFixture, CrossFadeWeightsRiseLinearlyOverTheDurationAndTheSourceKeepsPlaying) {
    Animator* a = model(controller("fade", R"({"parameters": [{"name": "Go", "type": "Trigger"}],
        "states": [{"name": "A", "clip": "test/ramp", "loop": false}, {"name": "B", "clip": "test/five"}],
        "transitions": [{"from": "A", "to": "B", "duration": 0.4, "conditions": [{"param": "Go"}]}]})"));
    frames(2);  // A at 0.2
    a->SetTrigger("Go");
    // Frame by frame: the weight of B, and the bone: lerp(A's time, 5, weight).
    const float weights[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    // The frame that takes the trigger shows B at weight 0, and four more frames of 0.1 complete
    // the 0.4 s fade.
    for (int i = 0; i < 6; ++i) {
        engine.RunFrame(kDt);
        const float w = weights[i];
        // A stood at 0.2 and moves on by 0.1 in each frame of the fade. For i = 1 the bone is 0.4
        // * 0.75 + 5 * 0.25 = 1.55; a frozen source would give a different value.
        const float aTime = 0.3f + 0.1f * float(i);
        // The target counts as the current state from the frame the transition is taken, even
        // while its weight is still 0.
        EXPECT_EQ(a->CurrentStateName(), "B");
        EXPECT_NEAR(a->StateWeight(), w, 1e-5) << "frame " << i;
        // The fade ends in the frame where the weight reaches 1, not the one after.
        EXPECT_EQ(a->InTransition(), w < 1.0f) << "frame " << i;
        EXPECT_NEAR(boneX(a), aTime * (1 - w) + 5.0f * w, 1e-4) << "frame " << i;
    }
}

TEST_F(AnimFixture, TriggersAreConsumedOnlyByTheTransitionThatTakesThem) {
    Animator* a = model(controller(
        "triggers", R"({"parameters": [{"name": "Go", "type": "Trigger"}, {"name": "Other", "type": "Trigger"}],
        "states": [{"name": "A", "clip": "test/ramp"}, {"name": "B", "clip": "test/five"}, {"name": "C", "clip": "test/ten"}],
        "transitions": [{"from": "A", "to": "B", "duration": 0, "conditions": [{"param": "Go"}]},
                        {"from": "B", "to": "C", "duration": 0, "conditions": [{"param": "Go"}]}]})"));
    // Both transitions wait for the same trigger, so a Go that outlived the first would carry the
    // machine on to C.
    a->SetTrigger("Go");
    a->SetTrigger("Other");
    engine.RunFrame(kDt);
    EXPECT_EQ(a->CurrentStateName(), "B");
    EXPECT_FALSE(a->IsTriggerSet("Go"));    // taken by A -> B: not there for B -> C
    EXPECT_TRUE(a->IsTriggerSet("Other"));  // no transition named it
    // Three more frames make sure that B does not leave later on a leftover trigger.
    frames(3);
    EXPECT_EQ(a->CurrentStateName(), "B");
    a->SetTrigger("Go");
    engine.RunFrame(kDt);
    EXPECT_EQ(a->CurrentStateName(), "C");
    // A trigger with no transition to take it stays set; ResetTrigger clears it.
    a->SetTrigger("Go");
    // C has no way out, so Go has nothing to take it however many frames pass.
    frames(2);
    EXPECT_TRUE(a->IsTriggerSet("Go"));
    a->ResetTrigger("Go");
    EXPECT_FALSE(a->IsTriggerSet("Go"));
}

TEST_F(AnimFixture, BoolAndIntConditionsChooseTheTransition) {
    // The conditions of one transition must all hold. Several transitions can match at once, since
    // any N other than 1 also satisfies NotOne, and then the one listed first wins.
    AnimatorController* c = controller("conds", R"({"parameters": [{"name": "Up", "type": "Trigger"},
            {"name": "OnBack", "type": "Bool"}, {"name": "N", "type": "Int", "defaultValue": 1}],
        "states": [{"name": "Start"}, {"name": "Back"}, {"name": "Zero"}, {"name": "Big"}, {"name": "Small"}, {"name": "NotOne"}],
        "transitions": [
          {"from": "Start", "to": "Back", "duration": 0, "conditions": [{"param": "Up"}, {"param": "OnBack"}]},
          {"from": "Start", "to": "Zero", "duration": 0, "conditions": [{"param": "Up"}, {"param": "OnBack", "mode": "IfNot"}, {"param": "N", "mode": "Equals", "value": 0}]},
          {"from": "Start", "to": "Big", "duration": 0, "conditions": [{"param": "Up"}, {"param": "N", "mode": "Greater", "value": 1}]},
          {"from": "Start", "to": "Small", "duration": 0, "conditions": [{"param": "Up"}, {"param": "N", "mode": "Less", "value": 0}]},
          {"from": "Start", "to": "NotOne", "duration": 0, "conditions": [{"param": "Up"}, {"param": "N", "mode": "NotEqual", "value": 1}]}]})");
    struct Case {
        bool onBack;
        int n;
        const char* expect;
    };
    // With OnBack true and N = 5, Back, Big and NotOne all match, and Back comes first in the
    // list. With OnBack false and N = 1 nothing matches, so the machine stays at Start.
    const Case cases[] = {{true, 1, "Back"},    {false, 0, "Zero"}, {false, 2, "Big"},
                          {false, -1, "Small"}, {true, 5, "Back"},  {false, 1, "Start"}};
    for (const Case& k : cases) {
        // The controller is shared by the cases, but each gets a new animator, so parameters begin
        // at their defaults.
        Animator* a = model(c);
        EXPECT_EQ(a->GetInteger("N"), 1);  // the declared default
        a->SetBool("OnBack", k.onBack);
        a->SetInteger("N", k.n);
        a->SetTrigger("Up");
        engine.RunFrame(kDt);
        EXPECT_EQ(a->CurrentStateName(), k.expect) << "onBack " << k.onBack << " n " << k.n;
        // The trigger is spent only if some transition is taken; in the Start case it must still
        // be set.
        EXPECT_EQ(a->IsTriggerSet("Up"), std::string(k.expect) == "Start");
        scene.Destroy(&a->object());
        engine.RunFrame(0.0f);
    }
}

TEST_F(AnimFixture, AnyStateTransitionsInterruptAFadeAndSkipTheirOwnTargetUnlessAllowed) {
    Animator* a = model(
        controller("any", R"({"parameters": [{"name": "Go", "type": "Trigger"}, {"name": "Down", "type": "Trigger"},
            {"name": "Again", "type": "Trigger"}],
        "states": [{"name": "A", "clip": "test/ramp", "loop": false}, {"name": "B", "clip": "test/five"}, {"name": "Fall", "clip": "test/ten"}],
        "transitions": [{"from": "A", "to": "B", "duration": 0.4, "conditions": [{"param": "Go"}]},
                        {"from": "*", "to": "Fall", "duration": 0.2, "conditions": [{"param": "Down"}]},
                        {"from": "*", "to": "Fall", "duration": 0, "canTransitionToSelf": true, "conditions": [{"param": "Again"}]}]})"));
    // One frame puts A at 0.1. The three frames after Go then bring it to 0.4, with B at weights
    // 0, 0.25 and 0.5.
    frames(1);
    a->SetTrigger("Go");
    frames(3);  // A -> B at weight 0.5: bone = 0.5 * A(0.4) + 0.5 * 5
    ASSERT_TRUE(a->InTransition());
    const float mid = boneX(a);
    EXPECT_NEAR(mid, 0.5f * 0.4f + 2.5f, 1e-4);
    a->SetTrigger("Down");
    // Fall is reached from the middle of the fade to B. Its own first frame has weight 0, so the
    // bone must not jump.
    engine.RunFrame(kDt);
    EXPECT_EQ(a->CurrentStateName(), "Fall");
    EXPECT_NEAR(boneX(a), mid, 1e-4);  // the fade starts from the pose of the interruption
    // Half of the 0.2 s fade: 2.7 * 0.5 + 10 * 0.5 = 6.35. The 2.7 is the pose held from the
    // interruption; the clips behind it no longer move.
    engine.RunFrame(kDt);
    EXPECT_NEAR(boneX(a), mid * 0.5f + 10.0f * 0.5f, 1e-4);
    frames(2);
    EXPECT_FALSE(a->InTransition());
    // Down again while in Fall: the transition may not go to itself, so the trigger waits.
    a->SetTrigger("Down");
    frames(2);
    EXPECT_TRUE(a->IsTriggerSet("Down"));
    a->ResetTrigger("Down");
    // One that may: it restarts the state and takes its trigger.
    const float before = a->StateTime();
    // Down was reset just before, so only the transition with canTransitionToSelf can act in this
    // frame.
    a->SetTrigger("Again");
    engine.RunFrame(kDt);
    EXPECT_FALSE(a->IsTriggerSet("Again"));
    // The state time has dropped, which shows a restart, since the state's name is Fall either
    // way.
    EXPECT_LT(a->StateTime(), before);
}

TEST_F(AnimFixture, SwappingTheControllerKeepsParametersRestartsAtEntryAndFadesFromThePose) {
    AnimatorController* first = controller("first", R"({"parameters": [{"name": "Flag", "type": "Bool"}],
        "entry": "A", "states": [{"name": "A", "clip": "test/five"}]})");
    // Start is the second state in the list, so beginning there shows that "entry" decides and not
    // the order. Flag is declared by both controllers with the same type, Taunt only by this one.
    AnimatorController* second =
        controller("second", R"({"parameters": [{"name": "Flag", "type": "Bool", "defaultValue": false},
            {"name": "Taunt", "type": "Int", "defaultValue": 2}],
        "entry": "Start", "states": [{"name": "Other"}, {"name": "Start", "clip": "test/ramp"}]})");
    Animator* a = model(first);
    a->swapFade = 0.2f;
    a->SetBool("Flag", true);
    frames(3);
    EXPECT_NEAR(boneX(a), 5.0f, 1e-5);
    a->SetController(second);
    // The swap acts at once: the new state can be read before any frame is run.
    EXPECT_EQ(a->CurrentStateName(), "Start");
    EXPECT_TRUE(a->GetBool("Flag"));       // kept, though the new controller declares false
    EXPECT_EQ(a->GetInteger("Taunt"), 2);  // a new name takes the new default
    // Unlike a transition taken inside a frame, the swap happened before this one, so the first
    // frame already counts towards the 0.2 s: 2.5 + 0.05 = 2.55.
    engine.RunFrame(kDt);                  // weight 0.5 of ramp(0.1) against the old pose 5
    EXPECT_NEAR(boneX(a), 0.5f * 5.0f + 0.5f * 0.1f, 1e-4);
    // The second frame completes the fade, leaving only the ramp at 0.2.
    engine.RunFrame(kDt);
    EXPECT_NEAR(boneX(a), 0.2f, 1e-4);
    // The same controller again changes nothing.
    a->SetController("second");
    // A restart would have put the time back to 0.
    EXPECT_NEAR(a->StateTime(), 0.2f, 1e-5);
    // Before the first pose there is nothing to fade from: the new controller starts at once.
    Animator* fresh = model(first);
    // This animator has not run a frame, so there is no old pose. The full 0.1 of the ramp after
    // one frame shows that no fade took place.
    fresh->SetController(second);
    engine.RunFrame(kDt);
    EXPECT_NEAR(boneX(fresh), 0.1f, 1e-4);
}

TEST_F(AnimFixture, SkeletonRestPoseReturnsBonesTheClipDoesNotKey) {
    AnimatorController* c = controller("rest", R"({"parameters": [{"name": "Go", "type": "Trigger"}],
        "states": [{"name": "Arm", "clip": "meshes/rig.gltf#Wave"}, {"name": "Hips", "clip": "meshes/rig.gltf#Cubic"}],
        "transitions": [{"from": "Arm", "to": "Hips", "duration": 0, "conditions": [{"param": "Go"}]}]})");
    // The objects are built by hand with the names and parents of the skin's joints, so that the
    // skeleton can find them.
    Object* root = scene.Create("Person");
    Object* hips = scene.Create("Hips", root);
    Object* spine = scene.Create("Spine", hips);
    Object* arm = scene.Create("Arm", hips);
    Animator* a = root->Add<Animator>();
    a->skeleton = Assets::Get<Skeleton>("meshes/rig.gltf");
    a->SetController(c);
    frames(5);  // Wave at 0.5: arm 45 degrees about Z, spine scale 1.5
    EXPECT_NEAR(angleAboutZ(arm->LocalRotation()), 45.0f, 1e-3);
    EXPECT_NEAR(spine->LocalScale().x, 1.5f, 1e-5);
    a->SetTrigger("Go");
    // With a duration of 0 the switch is complete in this frame, so nothing of Wave may remain in
    // the pose.
    engine.RunFrame(kDt);
    // Cubic keys only the hips: arm and spine are back at the skin's rest pose.
    EXPECT_NEAR(glm::degrees(glm::angle(arm->LocalRotation())), 10.0f, 1e-3);
    EXPECT_NEAR(spine->LocalScale().x, 1.0f, 1e-6);
    EXPECT_NEAR(spine->LocalPosition().y, 0.5f, 1e-6);
    // With a skeleton set, the bones follow its joint order, so index 2 is the arm, the same index
    // that Find("Arm") gives.
    EXPECT_EQ(a->Bones().size(), 3u);
    EXPECT_EQ(a->Bones()[2], arm);
}

TEST_F(AnimFixture, BonesAreTheFirstNodesOfTheirNameDepthFirstFromTheAnimatorsObject) {
    // Two skeletons with the same names below the animator: the first subtree wins, and a
    // node above the animator is never a bone.
    Object* person = scene.Create("Person");
    scene.Create("Bone", person->Parent());  // a root elsewhere in the scene
    // Creation order matters here: Animated is made before Physical, so a depth-first walk from
    // the carrier meets its Bone first.
    Object* carrier = scene.Create("Carrier", person);
    Object* animated = scene.Create("Animated", carrier);
    Object* bone = scene.Create("Bone", animated);
    Object* physical = scene.Create("Physical", carrier);
    Object* physicalBone = scene.Create("Bone", physical);
    Animator* a = carrier->Add<Animator>();
    a->SetController(controller("one", R"({"states": [{"name": "A", "clip": "test/five"}]})"));
    engine.RunFrame(kDt);
    // Without a skeleton the bones come from the names the clips key, and the only clip here keys
    // one.
    ASSERT_EQ(a->Bones().size(), 1u);
    EXPECT_EQ(a->Bones()[0], bone);
    EXPECT_NEAR(bone->LocalPosition().x, 5.0f, 1e-6);
    // The second Bone below the same animator must stay untouched.
    EXPECT_EQ(physicalBone->LocalPosition().x, 0.0f);
}

// ----- in the frame -----

namespace {
// Sets a trigger in its per-frame step.
struct TriggerOnUpdate : Component {
    SH_COMPONENT(TriggerOnUpdate)
public:
    // Not owned; it has to be set before the frame in which the trigger is due.
    Animator* animator = nullptr;
    int frame = 0;
    int atFrame = 0;
    void OnUpdate() override {
        // The count goes up before the test, so the first update is frame 1 and an atFrame left at
        // 0 does not fire.
        if (++frame == atFrame) animator->SetTrigger("Go");
    }
};
}  // namespace

TEST_F(AnimFixture, AnimatorsPoseAfterThePerFrameStepsAndBeforeRenderUnlessDisabled) {
    Animator* a = model(controller("frame", R"({"parameters": [{"name": "Go", "type": "Trigger"}],
        "states": [{"name": "A", "clip": "test/ramp"}, {"name": "B", "clip": "test/five"}],
        "transitions": [{"from": "A", "to": "B", "duration": 0, "conditions": [{"param": "Go"}]}]})"));
    auto* setter = scene.Create("Setter")->Add<TriggerOnUpdate>();
    setter->animator = a;
    setter->atFrame = 3;
    std::vector<float> seenAtRender;
    // Takes the place of rendering and notes the bone's position at that point of each frame. It
    // captures by reference, so the vector and the animator must outlive the frames run here.
    engine.systems.render = [&] { seenAtRender.push_back(boneX(a)); };
    frames(4);
    // Frames 1, 2 show ramp at 0.1, 0.2; the trigger set in frame 3's update shows B in frame 3.
    ASSERT_EQ(seenAtRender.size(), 4u);
    EXPECT_NEAR(seenAtRender[0], 0.1f, 1e-5);
    EXPECT_NEAR(seenAtRender[1], 0.2f, 1e-5);
    EXPECT_NEAR(seenAtRender[2], 5.0f, 1e-5);
    // Disabled (or hidden): the bones are left as they are, and the state does not advance.
    a->SetEnabled(false);
    // Neither clip puts the bone at -1, so finding it there later proves that nothing wrote to it.
    a->object().Find("Bone")->SetLocalPosition({-1, 0, 0});
    const float t = a->StateTime();
    frames(3);
    EXPECT_NEAR(boneX(a), -1.0f, 1e-6);
    EXPECT_FLOAT_EQ(a->StateTime(), t);
    a->SetEnabled(true);
    engine.RunFrame(kDt);
    // A single enabled frame writes the pose again, over the position set by hand.
    EXPECT_NEAR(boneX(a), 5.0f, 1e-6);
}

TEST_F(AnimFixture, TemplateFieldsNameTheControllerTheSkeletonAndTheEnabledFlag) {
    // Stored under the very name that the template's controller field uses below.
    controller("anim/walk", R"({"states": [{"name": "Walk", "clip": "test/ramp"}]})");
    auto t = Template::FromJson(Json::parse(R"({"root": {"name": "Person",
        "components": [{"type": "Animator", "controller": "anim/walk", "skeleton": "meshes/rig.gltf", "swapFade": 0.5, "enabled": false}],
        "children": [{"name": "Bone"}]}})"),
                                "person.json", false);
    Object* o = scene.Instantiate(*t);
    Animator* a = o->Get<Animator>();
    ASSERT_NE(a, nullptr);
    // Compared as pointers: the field must refer to the shared asset and not to a copy.
    EXPECT_EQ(a->controller, Assets::Get<AnimatorController>("anim/walk"));
    EXPECT_EQ(a->skeleton->joints.size(), 3u);
    EXPECT_FLOAT_EQ(a->swapFade, 0.5f);
    EXPECT_FALSE(a->Enabled());
    // Disabled from the start, so these two frames neither move the bone nor count as playing
    // time.
    frames(2);
    EXPECT_EQ(o->Find("Bone")->LocalPosition().x, 0.0f);
    a->SetEnabled(true);
    frames(2);
    // Two enabled frames give 0.2; had the disabled ones counted it would be 0.4. The swapFade of
    // 0.5 has no effect either, as there was no earlier pose to fade from.
    EXPECT_NEAR(o->Find("Bone")->LocalPosition().x, 0.2f, 1e-5);
    EXPECT_EQ(a->CurrentStateName(), "Walk");
}

}  // namespace
