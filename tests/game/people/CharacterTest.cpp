// People: the absence roll, contact damage and the knock-down rule, knock-outs, the get-up
// countdown, seats, sleepers, the lying angle, skins and hats, and the recently bought skin.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterCollision.h"
#include "game/core/GameLogic.h"
#include "game/destruction/ActionsAfterImpact.h"
#include "tests/game/people/PeopleFixture.h"

namespace {
using nlohmann::json;

// Drives whole people through the fixture's scene: a test builds a person from a template, steps
// frames, feeds in contacts or explosions, and reads the outcome from hit points, animator
// parameters, ragdoll bodies and trace events. Tests that strike someone begin with standing(),
// because a new person ignores hits during its first second. Where cases run in a loop, the person
// is destroyed and one more frame is run, so the next case starts without it. The random draws are
// repeatable because the fixture seeds the generator before every test.
class CharacterTest : public PeopleFixture {
protected:
    // A person through its first frame and the one second in which nothing can hit it.
    Character* standing(const json& fields = {}, const glm::vec3& at = glm::vec3(0.0f)) {
        // The serial gives every person of a test a template name of its own, so two calls with
        // different fields do not share one.
        Character* c = spawn(personTemplate("test/person" + std::to_string(serial++), fields), at);
        // ASSERT_NE cannot be used in a function that returns a value, so a failed spawn is
        // reported here and the null is still returned.
        EXPECT_NE(c, nullptr);
        // 1.1 s is 66 frames, just past the protected second.
        RunSeconds(1.1f);
        return c;
    }
    // Loose hats at the scene root held to this person's head.
    int hatsOn(Character& c) {
        std::vector<eng::FixedJoint*> joints;
        scene.FindAll(joints);
        // Joints are matched by the head's body pointer, so hats of other people in the scene do
        // not count.
        eng::RigidBody* head = c.headTransform->Get<eng::RigidBody>();
        int n = 0;
        for (eng::FixedJoint* j : joints)
            if (j->connectedBody == head && j->object().Parent() == nullptr && !j->object().Destroyed()) ++n;
        return n;
    }
    int serial = 0;
};

// The same seed is used twice, once to look at the draw and once to spawn, so the outcome can be
// predicted person by person and not just as a rate.
TEST_F(CharacterTest, AbsenceRollHidesThePersonWhenTheChanceExceedsTheDraw) {
    // r is the first draw of the creation step; peek at it with the same seed.
    struct Case {
        float chance;
    };
    const Case cases[] = {{0.0f}, {30.0f}, {100.0f}};
    eng::Template* t[3];
    for (int i = 0; i < 3; ++i) t[i] = personTemplate("test/absent" + std::to_string(i), {{"selfDeactivationChance", cases[i].chance}});
    for (int i = 0; i < 3; ++i) {
        int absent = 0;
        int expected = 0;
        for (uint64_t seed = 1; seed <= 100; ++seed) {
            eng::Random::Seed(seed);
            const int r = eng::Random::Range(0, 100);
            // Seeding again rewinds the generator; without it the spawn would use the second draw
            // and the prediction would be off.
            eng::Random::Seed(seed);
            Character* c = spawn(t[i]);
            ASSERT_NE(c, nullptr);
            const bool hidden = !c->object().ActiveSelf();
            // The comparison is strict: with a chance of 30 a draw of 29 hides the person and a
            // draw of 30 does not. A chance of 0 can therefore hide nobody, not even on a draw of
            // 0.
            EXPECT_EQ(hidden, cases[i].chance > float(r)) << "chance " << cases[i].chance << " r " << r;
            absent += hidden;
            expected += cases[i].chance > float(r);
            scene.Destroy(&c->object());
            Run(1);
        }
        EXPECT_EQ(absent, expected);
        if (cases[i].chance == 0.0f) {
            EXPECT_EQ(absent, 0);
        }
        if (cases[i].chance == 100.0f) {
            EXPECT_EQ(absent, 100);
        }
    }
}

// Impulse comes off the hit points one for one, and the knock-down starts at a twentieth of the
// full value, the limit included. With 100 hit points the limit is 100 / 20 = 5, so 4.9 leaves
// 95.1 and the person standing, while 5.0 leaves 95 and puts it down.
TEST_F(CharacterTest, ContactDamageAndTheKnockDownRule) {
    struct Case {
        const char* what;
        float impulse;
        bool otherHasBody;
        float hpAfter;
        bool down;
    };
    const Case cases[] = {
        {"light hit wears hit points down", 4.9f, true, 95.1f, false},
        {"a twentieth of the full hit points knocks down", 5.0f, true, 95.0f, true},
        {"a shard on the arm with impulse 6", 6.0f, true, 94.0f, true},
        {"the floor or a wall never hurts", 50.0f, false, 100.0f, false},
    };
    for (const Case& k : cases) {
        Character* c = standing({{"hitPoints", 100.0}});
        // The impulse of 6 marks the arm case; the other cases strike the chest.
        hit(*c, k.impulse == 6.0f ? "LowerArm.L" : "Chest", k.impulse, k.otherHasBody);
        EXPECT_NEAR(c->HitPoints(), k.hpAfter, 1e-4f) << k.what;
        EXPECT_EQ(!c->Animating(), k.down) << k.what;
        // Long enough for the bodies to have switched over, and far short of the three-second
        // countdown that would put them back on the animation.
        RunSeconds(0.2f);
        EXPECT_EQ(c->rigidbodies.front()->IsKinematic(), !k.down) << k.what << ": the ragdoll is dynamic while down";
        scene.Destroy(&c->object());
        Run(1);
    }
}

TEST_F(CharacterTest, KnockedOutPersonNeverGetsUpIgnoresContactsButExplosionsStillTossIt) {
    Character* c = standing({{"hitPoints", 3.0}});
    // 3 - 4 leaves -1, so this one contact both knocks down and knocks out.
    hit(*c, "Chest", 4.0f);
    EXPECT_LE(c->HitPoints(), 0.0f);
    EXPECT_TRUE(c->knockoutParticles->IsPlaying());
    EXPECT_EQ(events("knockout", *c).size(), 1u);
    // Twice the normal three-second countdown, so a get-up that was merely late would show as
    // well.
    RunSeconds(6.0f);
    EXPECT_FALSE(c->Animating());
    EXPECT_EQ(c->GetUpCount(), 0);
    EXPECT_TRUE(events("getup", *c).empty());
    const float hp = c->HitPoints();
    hit(*c, "Chest", 40.0f);
    EXPECT_EQ(c->HitPoints(), hp) << "contacts change nothing once knocked out";
    // An explosion still reaches it and pushes the part it hits.
    eng::Object* chest = part(*c, "Chest");
    eng::RigidBody* body = chest->Get<eng::RigidBody>();
    // Taken just before the blast; the check below asks for a clear gain of 0.5, so leftover
    // motion of the lying body does not pass for a push.
    const float before = glm::length(body->Velocity());
    eng::Object* centre = scene.Create("Blast");
    centre->SetPosition(chest->Position() + glm::vec3(0.5f, -0.2f, 0));
    ActionsAfterImpact::Explode(*centre, 100.0f, 3.0f, 5.0f, 50.0f);
    Run(1);
    EXPECT_GT(glm::length(body->Velocity()), before + 0.5f);
    EXPECT_EQ(c->HitPoints(), hp) << "no hit points left to take";
}

TEST_F(CharacterTest, KnockedAtZeroAndAtTwoSecondsGetsUpOnceAtAboutFive) {
    Character* c = standing();
    // Trace events carry the engine's time, so the get-up is measured from this moment and not
    // from zero.
    const double t0 = eng::Time::time;
    hit(*c, "Chest", 10.0f);
    RunSeconds(2.0f);
    hit(*c, "Hips", 10.0f);
    RunSeconds(2.9f);
    EXPECT_EQ(c->GetUpCount(), 0) << "a second knock restarts the countdown";
    RunSeconds(0.3f);
    ASSERT_EQ(c->GetUpCount(), 1);
    const auto ups = events("getup", *c);
    // Fatal on purpose, since the next line reads the first element.
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_NEAR(ups[0]["t"].get<double>() - t0, 5.0, 0.05);
    // Another full countdown's length, which shows that the first knock left no second get-up
    // pending and gives the body time to return to the animation.
    RunSeconds(3.0f);
    EXPECT_EQ(c->GetUpCount(), 1);
    EXPECT_TRUE(c->Animating());
    EXPECT_TRUE(c->rigidbodies.front()->IsKinematic()) << "back on the animation";
    EXPECT_EQ(c->armatureRoot->Parent(), c->armatureParent);
}

// Nothing strikes this person; losing the seat alone causes the fall, and that cause also turns
// the later get-up into a freak-out.
TEST_F(CharacterTest, SeatedPersonWhoseChairBreaksFreaksOutThreeSecondsLaterTurnedToThePlayer) {
    // A breakable seat under the hips: a kinematic box on layer 9.
    eng::Object* seat = scene.Create("Seat");
    seat->SetLayer(9);
    // The box is 0.4 high around y 0.2, so its top lies at 0.4, just under the person placed at
    // 0.45.
    seat->SetPosition({2.0f, 0.2f, 1.0f});
    seat->Add<eng::BoxCollider>()->size = glm::vec3(0.5f, 0.4f, 0.5f);
    // Kinematic, so the seat neither falls nor gets pushed away before the test hides it.
    seat->Add<eng::RigidBody>()->SetKinematic(true);
    Character* c = standing({{"actionType", "Sitting"}}, glm::vec3(2.0f, 0.45f, 1.0f));
    RunSeconds(1.0f);
    EXPECT_TRUE(c->Animating()) << "the seat is still there";
    eng::Animator* animator = c->animator;
    ASSERT_NE(animator, nullptr);
    EXPECT_FALSE(animator->GetBool("StopSitting"));

    // Hiding the object stands for breaking it. Two frames are then enough for the person to
    // notice and fall.
    seat->SetActive(false);  // broken: hidden
    Run(2);
    EXPECT_TRUE(animator->GetBool("StopSitting"));
    EXPECT_TRUE(c->fallen);
    EXPECT_FALSE(c->Animating());
    EXPECT_EQ(c->yOffset, 0.0f);
    const auto downs = events("knockdown", *c);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0]["cause"], "seat");
    // Just past the three-second countdown, so the get-up has only begun when its parameters are
    // read.
    RunSeconds(3.1f);
    const auto ups = events("getup", *c);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_TRUE(ups[0]["freakout"].get<bool>());
    EXPECT_TRUE(animator->GetBool("Freakout"));
    const int taunt = animator->GetInteger("RandomTauntIndex");
    EXPECT_GE(taunt, 0);
    EXPECT_LE(taunt, 2);
    // Turned towards the player, upright.
    glm::vec3 toPlayer = playerObject->Position() - c->armatureParent->Position();
    // The player stands at a height of 1.6, so the height difference is dropped and only the
    // heading is compared. A dot product above 0.99 allows about 8 degrees of error.
    toPlayer.y = 0;
    const glm::vec3 facing = c->armatureParent->Forward();
    EXPECT_GT(glm::dot(glm::normalize(toPlayer), glm::normalize(glm::vec3(facing.x, 0, facing.z))), 0.99f);
    EXPECT_NEAR(facing.y, 0.0f, 1e-3f);
    EXPECT_TRUE(c->exclamationParticles->IsPlaying());
}

// The effect of a knock-out doubles as the sign of sleep, so here it plays on a person with all
// its hit points. A knock has to end it, and the waking person freaks out although it had no seat
// to lose.
TEST_F(CharacterTest, SleeperShowsTheKnockOutEffectUntilKnockedAndAlwaysFreaksOut) {
    Character* c = standing({{"actionType", "Sleeping"}});
    EXPECT_EQ(c->yOffset, 0.0f);
    EXPECT_TRUE(c->knockoutParticles->IsPlaying());
    // 6 is above the knock-down limit of 5 for 100 hit points and far from knocking the sleeper
    // out, so it can still get up.
    hit(*c, "Chest", 6.0f);
    EXPECT_FALSE(c->knockoutParticles->IsEmitting());
    RunSeconds(3.1f);
    const auto ups = events("getup", *c);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_TRUE(ups[0]["freakout"].get<bool>());
    EXPECT_FALSE(c->fallen);
}

// What counts is which way the front of the hips points at the end of the countdown. The cases at
// 60 degrees show that a slanted body is sorted to a side as well, not just one lying flat.
TEST_F(CharacterTest, GetUpOnBackFollowsTheLyingAngleOfThePhysicalRoot) {
    struct Case {
        const char* what;
        float pitchDegrees;  // turn of the hips about world X: -90 lies on the back (forward up)
        bool onBack;
    };
    const Case cases[] = {{"on the back", -90.0f, true}, {"face down", 90.0f, false}, {"tilted back", -60.0f, true},
                          {"tilted forward", 60.0f, false}};
    for (const Case& k : cases) {
        Character* c = standing();
        hit(*c, "Chest", 10.0f);
        // Hold the hips in the lying pose until the countdown ends.
        for (int f = 0; f < 200 && c->GetUpCount() == 0; ++f) {
            // Set again before each frame, because the ragdoll is simulated and would otherwise
            // roll out of the pose.
            c->armatureRoot->SetRotation(glm::angleAxis(glm::radians(k.pitchDegrees), glm::vec3(1, 0, 0)));
            Run(1);
        }
        const auto ups = events("getup", *c);
        ASSERT_EQ(ups.size(), 1u) << k.what;
        EXPECT_EQ(ups[0]["onBack"].get<bool>(), k.onBack) << k.what;
        EXPECT_EQ(c->animator->GetBool("GetUpOnBack"), k.onBack) << k.what;
        EXPECT_FALSE(ups[0]["freakout"].get<bool>()) << k.what << ": unhurt, seatless people get up calmly";
        scene.Destroy(&c->object());
        Run(1);
        // Drops this case's events, so the check for exactly one get-up counts only those of the
        // next person.
        trace.Clear();
    }
}

// Hats and cloth are drawn at random for Normal, so eight people are dressed in turn. Robber has a
// catalogue mesh and no draw to make: it wears both of its hats.
TEST_F(CharacterTest, NormalWearsOneRandomHatAndAClothTextureOthersWearAllTheirHatsAndTheirMesh) {
    for (int round = 0; round < 8; ++round) {
        Character* normal = spawn(personTemplate("test/normal" + std::to_string(round)));
        Run(1);
        EXPECT_EQ(normal->predefinedSkin, CharacterKey::Normal);
        EXPECT_EQ(hatsOn(*normal), 1);
        eng::Material* m = normal->meshRenderer->HasMaterialInstance() ? normal->meshRenderer->MaterialInstance() : nullptr;
        // Without its own material instance there is no texture to look at, so the test stops
        // here.
        ASSERT_NE(m, nullptr);
        const eng::Texture* tex = m->GetTexture("_BaseMap");
        bool firstFive = false;
        // Textures are compared by pointer. The template lists six, and the sixth must never turn
        // up on a Normal.
        for (int i = 0; i < 5; ++i) firstFive = firstFive || tex == cloths[size_t(i)];
        EXPECT_TRUE(firstFive) << "one of the first five cloth textures";
        // The template's mesh was removed by the fixture, so null here means that dressing
        // assigned none.
        EXPECT_EQ(normal->meshRenderer->mesh, nullptr) << "the common body keeps its mesh";
        // The hats go with the person (a new head may take the old one's place in memory).
        std::vector<eng::FixedJoint*> joints;
        scene.FindAll(joints, true);
        for (eng::FixedJoint* j : joints)
            if (j->connectedBody == normal->headTransform->Get<eng::RigidBody>()) scene.Destroy(&j->object());
        scene.Destroy(&normal->object());
        Run(1);
    }
    Character* robber = spawn(personTemplate("test/robber", {{"predefinedSkin", "Robber"}}));
    Run(1);
    EXPECT_EQ(hatsOn(*robber), 2);
    EXPECT_EQ(robber->meshRenderer->mesh, robberMesh);
    EXPECT_FALSE(robber->meshRenderer->HasMaterialInstance()) << "no cloth texture for a skin of its own";
    // The hats hang on the head and follow it.
    RunSeconds(1.5f);
    std::vector<eng::FixedJoint*> joints;
    scene.FindAll(joints);
    for (eng::FixedJoint* j : joints)
        if (j->connectedBody == robber->headTransform->Get<eng::RigidBody>()) {
            EXPECT_TRUE(j->Holding());
            // A loose bound: the hat hangs beside the head's centre, not on it, but a hat left
            // behind would be further off.
            EXPECT_LT(glm::distance(j->object().Position(), robber->headTransform->Position()), 0.5f);
        }
}

// The purchase is a one-time claim: the first person takes the skin and clears the flag, so the
// second falls back to the ordinary draw.
TEST_F(CharacterTest, RecentlyBoughtSkinIsTakenByTheFirstPersonOnly) {
    logic->saveData.recentBoughtCharacter = CharacterKey::Robber;
    logic->saveData.replaceCharacterSkin = true;
    Character* first = spawn(personTemplate("test/first"));
    Character* second = spawn(personTemplate("test/second"));
    // Both people exist before any frame runs, so the claim has to be settled between them and not
    // by one arriving later.
    Run(1);
    EXPECT_EQ(first->predefinedSkin, CharacterKey::Robber);
    EXPECT_FALSE(logic->saveData.replaceCharacterSkin);
    EXPECT_EQ(second->predefinedSkin, CharacterKey::Normal) << "drawn from the owned skins (only Normal)";
}

TEST_F(CharacterTest, OwnedSkinWithoutACatalogueRecordDressesAsNormal) {
    // Emptied first, so the draw can only yield the key that has no record.
    logic->saveData.ownedCharacters.Clear();
    logic->saveData.ownedCharacters.Add(CharacterKey::Thor);  // not in this catalogue
    Character* c = spawn(personTemplate("test/unknown"));
    Run(1);
    EXPECT_EQ(c->predefinedSkin, CharacterKey::Normal);
    EXPECT_EQ(hatsOn(*c), 1);
    RunSeconds(1.2f);
    EXPECT_TRUE(c->Animating());
}

TEST_F(CharacterTest, RespawnableSkinIsReplacedByItsOwnTemplateAtTheEndOfTheFrame) {
    eng::Template* own = personTemplate("test/bossBody");
    // One hat only, so the count of 1 further down can be told from Robber's two.
    CharacterInfo boss = record(CharacterKey::Boss, {robberHatA});
    boss.respawnable = true;
    boss.inGamePrefab = own;
    setCatalogue({boss});
    Character* c = spawn(personTemplate("test/willBeBoss", {{"predefinedSkin", "Boss"}, {"actionType", "LookingAround"}}),
                         glm::vec3(1, 0, 2), 90.0f);
    // Already includes the original, which is why the count is before + 1 during the swap and
    // before again afterwards.
    size_t before = Character::All().size();
    // The first frame: the replacement is made; the original is marked and still whole until
    // the frame has ended, then it is gone.
    size_t livingInFrame = 0;
    engine.systems.afterRender = [&]() {
        // Only the first reading is kept; later frames would overwrite it with the count after the
        // swap.
        if (livingInFrame == 0) livingInFrame = Character::All().size();
    };
    Run(1);
    // The hook refers to a local variable, so it must be gone before this test returns.
    engine.systems.afterRender = nullptr;
    EXPECT_EQ(livingInFrame, before + 1) << "original and replacement side by side in that frame";
    std::vector<Character*> people;
    scene.FindAll(people, true);
    ASSERT_EQ(people.size(), 1u) << "only the replacement is left";
    EXPECT_EQ(Character::All().size(), before);
    Run(1);  // the replacement's own first frame
    Character* r = people[0];
    // The original has been destroyed, so its pointer is only compared here and never followed.
    EXPECT_NE(r, c);
    // The replacement wears the same respawnable skin, and this flag tells it apart from a person
    // still to be replaced.
    EXPECT_TRUE(r->respawned);
    EXPECT_EQ(r->predefinedSkin, CharacterKey::Boss);
    EXPECT_EQ(r->actionType, ActionType::LookingAround);
    EXPECT_NEAR(glm::distance(r->object().Position(), glm::vec3(1, 0, 2)), 0.0f, 1e-4f);
    EXPECT_EQ(hatsOn(*r), 1) << "the skin's hats";
    RunSeconds(1.5f);
    EXPECT_TRUE(r->Animating());
}

TEST_F(CharacterTest, ExplosionHitsEveryBodyPartInRangeAndEveryDoseKnocksDown) {
    Character* c = standing();
    const float hp = c->HitPoints();
    // Damage 0: no hit points lost, still knocked down and pushed.
    eng::Object* centre = scene.Create("Blast");
    // 1.5 in front of the person and at half its height, so all its body parts lie within reach.
    centre->SetPosition({0.0f, 1.0f, 1.5f});
    ActionsAfterImpact::Explode(*centre, 10.0f, 4.0f, 0.0f, 0.0f);
    // Read without running a frame: the knock takes effect inside the call.
    EXPECT_FALSE(c->Animating());
    EXPECT_EQ(c->HitPoints(), hp);
    EXPECT_FALSE(c->rigidbodies.front()->IsKinematic());
    EXPECT_EQ(events("knockdown", *c).size(), 1u) << "one line per knock, however many parts were dosed";
    RunSeconds(3.2f);
    ASSERT_EQ(c->GetUpCount(), 1);
    // Lets the person finish getting up before the second blast.
    RunSeconds(1.5f);
    // Damage 7 with no fall-off: each of the twelve body parts in range takes 7 while the person
    // has hit points left (15 doses would be needed for 100; twelve leave 16).
    ActionsAfterImpact::Explode(*centre, 1.0f, 4.0f, 7.0f, 0.0f);
    EXPECT_NEAR(c->HitPoints(), hp - 12 * 7.0f, 1e-3f);
    EXPECT_FALSE(c->KnockedOut());
    // The 16 left go 9, 2, -5: three parts take their dose and the other nine change nothing.
    ActionsAfterImpact::Explode(*centre, 1.0f, 4.0f, 7.0f, 0.0f);
    EXPECT_TRUE(c->KnockedOut());
    EXPECT_NEAR(c->HitPoints(), -5.0f, 1e-3f) << "doses stop taking hit points once they are gone";
}

// The timer for changing moves runs on through a fall, so the gaps must stay in range across the
// knock as well.
TEST_F(CharacterTest, ChangeMovesSwitchesEveryFourToFiveAndAHalfSecondsStandingOrLying) {
    Character* c = standing();
    int switches = 0;
    float lastSwitch = 0.0f;
    float t = 1.1f;
    std::vector<float> gaps;
    for (int f = 0; f < 60 * 20; ++f) {
        // Eight seconds into the twenty, so there are switches before and after the knock.
        if (f == 60 * 8) hit(*c, "Chest", 10.0f);
        Run(1);
        t += kDt;
        if (c->animator->IsTriggerSet("SwitchBasicMove")) {
            c->animator->ResetTrigger("SwitchBasicMove");
            // The first switch has nothing before it to measure from.
            if (switches > 0) gaps.push_back(t - lastSwitch);
            lastSwitch = t;
            ++switches;
        }
    }
    // Even with the longest gaps, three switches take 3 x 5.5 = 16.5 s, which fits into the run.
    EXPECT_GE(switches, 3);
    for (float g : gaps) {
        // Switches are seen only at whole frames, so two frames of slack are allowed at either
        // end.
        EXPECT_GE(g, 4.0f - 2 * kDt);
        EXPECT_LE(g, 5.5f + 2 * kDt);
    }
}

}  // namespace
