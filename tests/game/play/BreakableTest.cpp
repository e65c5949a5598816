// Breakables: damage, flash, crack, break, groups that collapse, kinds, outlines, and the shard remover.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/RigidBody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/destruction/Breakable.h"
#include "game/destruction/BreakableParent.h"
#include "game/destruction/ChunkRemover.h"
#include "game/destruction/OutlineEffect.h"
#include "game/ui/HapticManager.h"
#include "game/ui/SoundManager.h"
#include "tests/game/play/PlayFixture.h"

namespace {
using nlohmann::json;

// Builds small groups of breakables from JSON templates, strikes them and checks the state of the
// pieces, the game's progress and coins, and the events left in the trace. piece() describes one
// object with its shards, group() instantiates several under a parent and runs a frame, member()
// looks a piece up and hit() sends it a contact. Pieces have to be looked up before they break,
// since a broken one is moved out of its group. Progress and trace add up within a test, so some
// tests compare differences or clear the trace first. The last two tests let physics drop loose
// objects.
class BreakableTest : public PlayFixture {
protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        BuildRegistry();
        BuildFeedback();
        // These switches are static and outlive a single test, so both are set here before sound
        // and haptic events are counted.
        SoundManager::SoundEnabled = true;
        HapticManager::HapticEnabled = true;
    }

    // One breakable piece: a kinematic box on layer 9 with `shardCount` hidden shards (layer 10)
    // and as many hidden shard visuals.
    static json piece(const std::string& name, float hitpoints, const glm::vec3& at, int shardCount = 2,
                      bool important = false, bool independent = false) {
        json shardRefs = json::array();
        json visualRefs = json::array();
        json children = json::array();
        for (int i = 0; i < shardCount; ++i) {
            const std::string shard = "Shard" + std::to_string(i);
            const std::string visual = "Visual" + std::to_string(i);
            // Shards start inactive and carry their own body. The order of the components matters:
            // the test of sleeping shards replaces entry 1, the box collider, with a hull.
            children.push_back({{"name", shard},
                                {"layer", 10},
                                {"active", false},
                                {"position", {0.1 * i, 0, 0}},
                                {"components",
                                 {{{"type", "RigidBody"}, {"mass", 0.2}},
                                  {{"type", "BoxCollider"}, {"size", {0.1, 0.1, 0.1}}},
                                  {{"type", "MeshRenderer"}}}}});
            // A visual is only drawn: it has no body, collider or layer entry. The missing layer
            // is what lets the sleeping test tell visuals from shards.
            children.push_back({{"name", visual}, {"active", false}, {"components", {{{"type", "MeshRenderer"}}}}});
            // References are paths from the template's root, the group.
            shardRefs.push_back({{"ref", name + "/" + shard}});
            visualRefs.push_back({{"ref", name + "/" + visual}});
        }
        // The piece's body is kinematic: gravity and contacts do not move it, so a test can hang
        // pieces in the air without a floor.
        return {{"name", name},
                {"layer", 9},
                {"position", {at.x, at.y, at.z}},
                {"components",
                 {{{"type", "MeshRenderer"}},
                  {{"type", "BoxCollider"}, {"size", {0.5, 0.5, 0.5}}},
                  {{"type", "RigidBody"}, {"isKinematic", true}},
                  {{"type", "Breakable"},
                   {"hitpoints", hitpoints},
                   {"important", important},
                   {"independent", independent},
                   {"shards", shardRefs},
                   {"shardVisuals", visualRefs}}}},
                {"children", children}};
    }
    // A group of pieces under a BreakableParent of the given kind, instantiated and set up.
    eng::Object* group(const std::string& name, BreakableType kind, json members) {
        // The kind goes into the template by its enum name. The template is registered under the
        // group's name, so groups within a test use different names.
        eng::Template* t = MakeTemplate("test/" + name, {{"name", name},
                                                         {"components", {{{"type", "BreakableParent"}, {"breakableType", eng::EnumName(kind)}}}},
                                                         {"children", std::move(members)}});
        eng::Object* o = scene.Instantiate(*t);
        Run(1, kDt);  // first frames: the members join their group and announce their worth
        return o;
    }
    // A member by name while it is still under its group (a broken one is moved away).
    static Breakable* member(eng::Object* g, const std::string& name) {
        eng::Object* o = g->Find(name);
        EXPECT_NE(o, nullptr) << name;
        return o ? o->Get<Breakable>() : nullptr;
    }
    // Only the impulse is set. It is taken off the hit points one for one: 10 hit points struck
    // with 0.9 leave 9.1.
    static void hit(Breakable* b, float impulse) {
        eng::Contact contact;
        contact.impulse = impulse;
        b->object().SendContact(contact);
    }
    // Each piece has its own glow material, so a pointer comparison is enough to tell whether the
    // flash is on its renderer.
    static bool flashing(Breakable* b) { return b->meshRenderer->material == b->glowMaterial.get(); }
    int breaksOf(const std::string& object) const {
        int n = 0;
        for (auto& e : trace.Named("break")) n += e["object"] == object;
        return n;
    }
};

TEST_F(BreakableTest, TenHitPointsFlashFromATenthCrackBelowHalfAndBreakOnlyBelowZero) {
    struct Step {
        float impulse;
        float hitpointsAfter;
        bool flashes;
        bool cracked;
        bool crumbled;
    };
    // Each row is a run of hits on a fresh object of 10 hit points.
    const std::vector<std::vector<Step>> runs = {
        {
            {0.9f, 9.1f, false, false, false},  // below a tenth: no flash
            {1.0f, 8.1f, true, false, false},   // exactly a tenth flashes
        },
        {
            {0.75f, 9.25f, false, false, false},
            {4.25f, 5.0f, true, false, false},    // at half: not cracked yet
            {0.5f, 4.5f, false, true, false},     // below half: cracked, without a flash
            {4.5f, 0.0f, true, true, false},      // exactly 0 is still whole
            {0.25f, -0.25f, false, true, true},   // below 0 it breaks
        },
    };
    // The index keeps names apart and sets the objects 3 m from each other, so one run cannot
    // touch the next.
    int runIndex = 0;
    for (const auto& run : runs) {
        const std::string name = "Box" + std::to_string(runIndex);
        eng::Object* g = group("Shelf" + std::to_string(runIndex), BreakableType::Furniture,
                               json::array({piece(name, 10, {3.0f * float(runIndex), 1, 0})}));
        ++runIndex;
        Breakable* b = member(g, name);
        ASSERT_FLOAT_EQ(b->maxThreshold, 10.0f);
        int stepIndex = 0;
        for (const Step& s : run) {
            ++stepIndex;
            // The flash limit is a tenth of the starting hit points, not of what is left: 0.5
            // taken from 5.0 does not flash, since the limit stays 1.0. The flash is read straight
            // after the hit, before any frame runs.
            hit(b, s.impulse);
            EXPECT_NEAR(b->hitpoints, s.hitpointsAfter, 1e-5f) << name << " step " << stepIndex;
            EXPECT_EQ(flashing(b), s.flashes) << name << " step " << stepIndex;
            // Cracked stays set once reached, while the flash answers to the single hit: 4.5
            // flashes on a piece that is already cracked.
            EXPECT_EQ(b->cracked, s.cracked) << name << " step " << stepIndex;
            EXPECT_EQ(b->crumbled, s.crumbled) << name << " step " << stepIndex;
            EXPECT_EQ(b->object().ActiveSelf(), !s.crumbled) << name << " step " << stepIndex;
            Run(20, kDt);  // let any flash finish before the next hit
        }
        EXPECT_EQ(breaksOf(name), run.back().crumbled ? 1 : 0);
    }
}

TEST_F(BreakableTest, OneBigHitFlashesCracksAndBreaksAndReportsWorthAndCoins) {
    eng::Object* g = group("Shelf", BreakableType::Furniture, json::array({piece("Box", 10, {0, 1, 0})}));
    Breakable* b = member(g, "Box");
    EXPECT_FLOAT_EQ(logic->TotalProgress(), 10.0f) << "the worth was announced";
    trace.Clear();
    // 12 takes 10 hit points to -2 in one go, passing flash, crack and break within the same call.
    // The worth reported stays 10: the surplus damage earns nothing.
    hit(b, 12.0f);
    EXPECT_TRUE(flashing(b));
    EXPECT_TRUE(b->cracked);
    EXPECT_TRUE(b->crumbled);
    EXPECT_FLOAT_EQ(logic->CurrentProgress(), 10.0f);
    EXPECT_EQ(logic->CoinsThisLevel, 2) << "10 / 6 = 1.67 rounds to 2";
    // Order of what the break reports.
    std::vector<std::string> order;
    // Other events, such as the sound and the haptic, are filtered out, so their place in the
    // sequence is free.
    for (const std::string& n : trace.Names())
        if (n == "hit" || n == "break" || n == "progress") order.push_back(n);
    EXPECT_EQ(order, (std::vector<std::string>{"hit", "break", "progress"}));
    auto breaks = trace.Named("break");
    ASSERT_EQ(breaks.size(), 1u);
    EXPECT_EQ(breaks[0]["worth"], 10.0);
    EXPECT_EQ(breaks[0]["kind"], "Furniture");
    // The shards are loose under the shard holder, their visuals hidden; the object is put away hidden.
    for (eng::RigidBody* shard : b->shards) {
        EXPECT_TRUE(shard->object().ActiveInHierarchy());
        EXPECT_EQ(shard->object().Parent(), s->shardParent);
    }
    // The same hit also cracked the box, and a cracked piece shows these visuals, so the break has
    // to hide them again.
    for (eng::Object* visual : b->shardVisuals) EXPECT_FALSE(visual->ActiveSelf());
    EXPECT_EQ(b->object().Parent(), s->breakableParent);
    EXPECT_FALSE(b->object().ActiveSelf());
    EXPECT_EQ(Sounds("furniture_").size(), 1u);
    EXPECT_EQ(trace.Named("haptic").size(), 1u);
    // A second hit on the hidden object never breaks it twice.
    hit(b, 50.0f);
    b->KillSelf();
    b->TakeExplosion(10.0f, 5.0f, {0, 0, 0}, 50.0f);  // an explosion pass gathered before the break
    EXPECT_EQ(breaksOf("Box"), 1);
    EXPECT_FLOAT_EQ(logic->CurrentProgress(), 10.0f);
}

TEST_F(BreakableTest, TableCollapsesWhenItsFourthLegBreaksAndAnIndependentMemberSurvives) {
    json members = json::array();
    // Legs are important, the top is ordinary and the lamp is independent. Each leg has 5 hit
    // points, so a hit of 6 breaks it.
    for (int i = 0; i < 4; ++i) members.push_back(piece("Leg" + std::to_string(i), 5, {float(i), 0.5f, 0}, 1, true));
    members.push_back(piece("Top", 20, {1.5f, 1, 0}));
    members.push_back(piece("Lamp", 8, {1.5f, 1.5f, 0}, 1, false, true));
    eng::Object* table = group("Table", BreakableType::Furniture, members);
    auto* parent = table->Get<BreakableParent>();
    std::vector<Breakable*> legs;
    for (int i = 0; i < 4; ++i) legs.push_back(member(table, "Leg" + std::to_string(i)));
    Breakable* top = member(table, "Top");
    Breakable* lamp = member(table, "Lamp");
    // The parent's hit points count its important members, not damage: four legs give 4, and each
    // broken leg takes one.
    EXPECT_EQ(parent->hitPoints, 4);
    ASSERT_EQ(parent->breakables.size(), 1u) << "only the top is an ordinary member";
    EXPECT_EQ(parent->breakables[0], top);
    EXPECT_FLOAT_EQ(logic->TotalProgress(), 4 * 5 + 20 + 8);

    for (int i = 0; i < 3; ++i) hit(legs[size_t(i)], 6.0f);
    EXPECT_EQ(parent->hitPoints, 1);
    EXPECT_FALSE(top->crumbled) << "three legs down, the top still stands";
    const size_t soundsBefore = Sounds("furniture_").size();

    hit(legs[3], 6.0f);
    // No frame runs between the hit and this check, so the collapse has to happen inside the hit
    // itself.
    EXPECT_TRUE(top->crumbled);
    EXPECT_FALSE(top->object().ActiveSelf());
    EXPECT_EQ(breaksOf("Top"), 1) << "the top reports its own worth";
    // The legs are worth 20, the top 20 and the lamp 8, 48 in all. After the collapse 40 is
    // reached, the lamp's 8 being still open.
    EXPECT_FLOAT_EQ(logic->CurrentProgress(), 4 * 5 + 20);
    EXPECT_EQ(Sounds("furniture_").size(), soundsBefore + 2) << "the fourth leg's and the top's own break sounds";
    EXPECT_FALSE(lamp->crumbled) << "independent members do not collapse";
    EXPECT_TRUE(lamp->object().ActiveSelf());
}

TEST_F(BreakableTest, KindsDecideWorthFeedbackOutlinesAndMaterials) {
    struct Case {
        BreakableType kind;
        bool announced;
        bool reports;
        bool feedback;
        // Pointers to members of the fixture; this->* turns them into the actual material at the
        // comparison.
        eng::Material* PlayFixture::*original;
        eng::Material* PlayFixture::*glowSource;
    };
    const Case cases[] = {
        {BreakableType::SmallObject, true, true, true, &PlayFixture::objectMaterial, &PlayFixture::objectGlowMaterial},
        {BreakableType::Furniture, true, true, true, &PlayFixture::furnitureMaterial, &PlayFixture::furnitureGlowMaterial},
        {BreakableType::Outside, false, false, false, &PlayFixture::outsideMaterial, &PlayFixture::outsideGlowMaterial},
        // Room pieces add progress they never announced.
        {BreakableType::Room, false, true, true, &PlayFixture::normalRoomMaterial, &PlayFixture::normalRoomMaterial},
    };
    int index = 0;
    for (const Case& c : cases) {
        const std::string name = std::string("Piece") + eng::EnumName(c.kind);
        // All kinds share one logic object, so its totals grow from case to case and only the
        // differences are compared.
        const float maxBefore = logic->TotalProgress();
        const float currentBefore = logic->CurrentProgress();
        const int coinsBefore = logic->CoinsThisLevel;
        eng::Object* g = group("Group" + std::to_string(index), c.kind, json::array({piece(name, 12, {3.0f * float(index), 0, 0})}));
        ++index;
        Breakable* b = member(g, name);
        EXPECT_FLOAT_EQ(logic->TotalProgress() - maxBefore, c.announced ? 12.0f : 0.0f) << name;
        EXPECT_EQ(b->outlines.size(), c.announced ? 3u : 0u) << name << ": the object and its two shard visuals";
        EXPECT_EQ(b->originalMaterial, this->*c.original) << name;
        ASSERT_NE(b->glowMaterial, nullptr);
        // With a shared material, a flash on one piece would light up the others that use it.
        EXPECT_NE(b->glowMaterial.get(), this->*c.glowSource) << name << ": the flash material is a copy";
        trace.Clear();
        hit(b, 13.0f);
        EXPECT_TRUE(b->crumbled) << name;
        EXPECT_FLOAT_EQ(logic->CurrentProgress() - currentBefore, c.reports ? 12.0f : 0.0f) << name;
        EXPECT_EQ(logic->CoinsThisLevel - coinsBefore, c.reports ? 2 : 0) << name;
        EXPECT_EQ(trace.Named("sound").size(), c.feedback ? 1u : 0u) << name;
        EXPECT_EQ(trace.Named("haptic").size(), c.feedback ? 1u : 0u) << name;
        Run(20, kDt);
    }
    // Announced are 12 + 12 = 24, reported 12 + 12 + 12 = 36, so progress ends at 150 % of the
    // total.
    EXPECT_GT(logic->CurrentProgress(), logic->TotalProgress()) << "a room piece can push progress past 100 %";
}

TEST_F(BreakableTest, OutlinesAtSixtyFivePercentSwitchOnForBrokenAndWholeButShowOnlyOnWholeOnes) {
    eng::Object* g = group("Room", BreakableType::SmallObject,
                           json::array({piece("Vase", 70, {0, 0, 0}), piece("Cup", 20, {1, 0, 0}), piece("Plate", 10, {2, 0, 0})}));
    Breakable* vase = member(g, "Vase");
    Breakable* cup = member(g, "Cup");
    Breakable* plate = member(g, "Plate");
    // 11 of 20 leaves 9, below the half of 10, so the cup cracks. It is not broken, so progress is
    // still 0 and no outline is enabled.
    hit(cup, 11.0f);  // cracked: its shard visuals carry the outline now
    ASSERT_TRUE(cup->cracked);
    for (OutlineEffect* o : cup->outlines) EXPECT_FALSE(o->Enabled());
    EXPECT_EQ(trace.Named("outline_on").size(), 0u);

    // The worths 70, 20 and 10 add up to 100. Breaking the vase alone crosses the limit, and the
    // outlines switch on once for the whole group.
    hit(vase, 71.0f);  // 70 of 100: past 65 %
    ASSERT_EQ(trace.Named("outline_on").size(), 1u);
    // Enabled means the switch is on, Showing that the outline is really visible; the broken vase
    // has the first without the second.
    for (Breakable* b : {vase, cup, plate})
        for (OutlineEffect* o : b->outlines) EXPECT_TRUE(o->Enabled()) << b->object().name;
    for (OutlineEffect* o : vase->outlines) EXPECT_FALSE(o->Showing()) << "the broken vase is hidden";
    // Entry 0 is the outline of the object itself, entries 1 and 2 those of its shard visuals.
    EXPECT_FALSE(cup->outlines[0]->Showing()) << "the cracked cup shows its pieces, not its whole mesh";
    EXPECT_TRUE(cup->outlines[1]->Showing());
    EXPECT_TRUE(cup->outlines[2]->Showing());
    EXPECT_TRUE(plate->outlines[0]->Showing());
    eng::MeshRenderer* plateRenderer = plate->meshRenderer;
    EXPECT_EQ(plateRenderer->outlineColor, outlinePattern->color) << "colour and width follow the pattern";
    EXPECT_FLOAT_EQ(plateRenderer->outlineWidth, outlinePattern->width);
}

TEST_F(BreakableTest, TwoOverlappingFlashesEndWithTheOriginalMaterial) {
    eng::Object* g = group("Shelf", BreakableType::Furniture, json::array({piece("Box", 100, {0, 0, 0})}));
    Breakable* b = member(g, "Box");
    // 10 of 100 is exactly the tenth that flashes, and two such hits leave 80, so the box neither
    // cracks nor breaks during the test.
    hit(b, 10.0f);
    ASSERT_TRUE(flashing(b));
    Run(3, kDt);  // 0.05 s
    // The second flash starts 0.05 s after the first and uses the same glow material. When the
    // first ends it restores the renderer while the second is still changing the glow.
    hit(b, 10.0f);
    bool restoredWhileSecondRuns = false;
    float brightest = 0.0f;
    for (int frame = 0; frame < 12; ++frame) {  // to 0.25 s after the first hit
        Run(1, kDt);
        const eng::Color glow = b->glowMaterial->GetColor("_EmissionColor");
        brightest = std::max(brightest, glow.r);
        if (!flashing(b) && glow.r > 0.0f) restoredWhileSecondRuns = true;
    }
    EXPECT_FLOAT_EQ(brightest, 0.5f) << "the glow rises to grey";
    EXPECT_TRUE(restoredWhileSecondRuns) << "the first flash to finish puts the original back early";
    Run(2, kDt);  // 0.25 s after the first hit, a frame either way for the float sums
    EXPECT_EQ(b->meshRenderer->material, b->originalMaterial);
    EXPECT_EQ(b->originalMaterial, furnitureMaterial);
    EXPECT_LE(b->glowMaterial->GetColor("_EmissionColor").r, 0.0f) << "both flashes have ended";
}

TEST_F(BreakableTest, GroupSwitchesItsOrdinaryMembersOnAfterHalfASecond) {
    json members = json::array({piece("Leg", 5, {0, 0, 0}, 1, true), piece("Top", 5, {0, 1, 0}), piece("Lamp", 5, {0, 2, 0}, 1, false, true)});
    eng::Object* g = group("Table", BreakableType::Furniture, members);
    Breakable* leg = member(g, "Leg");
    Breakable* top = member(g, "Top");
    Breakable* lamp = member(g, "Lamp");
    for (Breakable* b : {leg, top, lamp}) EXPECT_FALSE(b->SwitchedOn()) << b->object().name;
    // With the frame already run by group() this makes 28 frames, about 0.47 s and just short of
    // the half second; five more make 33, 0.55 s and past it.
    Run(27, kDt);
    EXPECT_FALSE(top->SwitchedOn());
    Run(5, kDt);
    EXPECT_TRUE(top->SwitchedOn());
    EXPECT_FALSE(leg->SwitchedOn());
    EXPECT_FALSE(lamp->SwitchedOn());
    // Switched off or not, a breakable takes its hits.
    hit(lamp, 6.0f);
    EXPECT_TRUE(lamp->crumbled);
}

TEST_F(BreakableTest, ExplosionDamagesBreaksAndThrowsTheShards) {
    eng::Object* g = group("Shelf", BreakableType::Furniture, json::array({piece("Box", 10, {0, 0, 0})}));
    Breakable* b = member(g, "Box");
    // The last argument is the damage: 10 - 4 = 6, then 6 + 2 = 8, then 8 - 9 = -1, which breaks
    // the box. The point one metre below the box is what makes the shards go up.
    b->TakeExplosion(50.0f, 4.0f, {0, -1, 0}, 4.0f);
    EXPECT_FLOAT_EQ(b->hitpoints, 6.0f);
    EXPECT_FALSE(b->crumbled);
    b->TakeExplosion(50.0f, 4.0f, {0, -1, 0}, -2.0f);
    EXPECT_FLOAT_EQ(b->hitpoints, 8.0f) << "negative damage heals";
    b->TakeExplosion(50.0f, 4.0f, {0, -1, 0}, 9.0f);
    EXPECT_TRUE(b->crumbled);
    Run(1, kDt);
    for (eng::RigidBody* shard : b->shards) EXPECT_GT(shard->Velocity().y, 0.0f) << "thrown upwards and away";
}

// ----- the shard remover -----

TEST_F(BreakableTest, ChunkRemoverHidesOnlyShards) {
    // The trigger is 1 m high and centred on the origin, so it spans y from -0.5 to 0.5 and
    // reaches 5 m to each side in x and z.
    eng::Template* volume = MakeTemplate("test/remover", {{"name", "Remover"},
                                                         {"components", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {10, 1, 10}}},
                                                                         {{"type", "ChunkRemover"}}}}});
    scene.Instantiate(*volume, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    struct Case {
        const char* name;
        int layer;
        bool hidden;
    };
    const Case cases[] = {{"Shard", 10, true}, {"Weapon", 11, false}, {"BodyPart", 13, false}, {"Breakable", 9, false}};
    std::vector<eng::Object*> fallers;
    // The four fall at x = -4, -2, 0 and 2: inside the volume's width, and far enough apart that
    // radii of 0.1 cannot meet.
    float x = -4.0f;
    for (const Case& c : cases) {
        eng::Template* t = MakeTemplate(std::string("test/") + c.name, {{"name", c.name},
                                                                         {"layer", c.layer},
                                                                         {"components", {{{"type", "RigidBody"}, {"mass", 0.3}},
                                                                                         {{"type", "SphereCollider"}, {"radius", 0.1}}}}});
        fallers.push_back(scene.Instantiate(*t, {x, 1.5f, 0}, glm::quat(1, 0, 0, 0)));
        x += 2.0f;
    }
    Run(60, kDt);  // a second of falling: everything has passed into the volume
    for (size_t i = 0; i < fallers.size(); ++i) {
        EXPECT_EQ(!fallers[i]->ActiveSelf(), cases[i].hidden) << cases[i].name;
        // An object still above the volume would also be unhidden, so its height has to prove that
        // it got there.
        if (!cases[i].hidden) {
            EXPECT_LT(fallers[i]->Position().y, 0.5f) << cases[i].name << " fell into the volume";
        }
    }
}

// ----- the cost of a smashed room -----

// Shards of broken objects heaped on a floor come to rest and fall asleep, with the authored layer
// rules (loose shards pass through each other) and the rolling friction loose shards are given.
TEST_F(BreakableTest, LooseShardsComeToRestAndSleep) {
    // The layer rules are loaded from the data asset; if they change, the asserts stop the test
    // before it judges sleep under other rules.
    physics.world.LoadLayerMatrixAsset("data/layers.json");
    ASSERT_FALSE(physics.world.LayersCollide(10, 10)) << "shard heaps keep each other awake";
    ASSERT_TRUE(physics.world.LayersCollide(10, 9)) << "flying shards still hit breakables";
    ASSERT_TRUE(physics.world.LayersCollide(10, 13)) << "and people";
    MakeTemplate("test/floor", {{"name", "Floor"}, {"components", {{{"type", "BoxCollider"}, {"size", {20, 1, 20}}}}}});
    // The slab is 1 m thick and centred at y = -0.5, so its top lies at y = 0.
    scene.Instantiate(*eng::Assets::Get<eng::Template>("test/floor"), {0, -0.5f, 0}, glm::quat(1, 0, 0, 0));

    // Irregular hulls of eight corners, like the cut pieces of furniture.
    const json hull = json::array({{0, 0, 0}, {0.14, 0.01, 0}, {0.02, 0.11, 0.01}, {0, 0.02, 0.09},
                                   {0.12, 0.1, 0.03}, {0.11, 0.03, 0.12}, {0.03, 0.12, 0.1}, {0.1, 0.09, 0.08}});
    json members = json::array();
    for (int p = 0; p < 6; ++p) {
        // Six pieces in two rows of three: p = 4 gives x = 0.4, z = 0.4 and, by integer division,
        // height 0.8 + 0.3 = 1.1. Eight shards each make the 48 counted below.
        json m = piece("Piece" + std::to_string(p), 5, {0.4f * float(p % 3), 0.8f + 0.3f * float(p / 3), 0.1f * float(p)}, 8);
        for (json& child : m["children"])
            if (child.value("layer", 0) == 10) {
                child["components"][1] = {{"type", "MeshCollider"}, {"convex", true}, {"points", hull}};
                // The first angle is 37 * p: 0 for the first piece, 185 for the last. The eight
                // shards of one piece share it.
                child["rotation"] = {{"euler", {37 * p, 11, 53}}};
            }
        members.push_back(m);
    }
    eng::Object* g = group("Heap", BreakableType::SmallObject, members);
    std::vector<eng::RigidBody*> loose;
    for (int p = 0; p < 6; ++p) {
        Breakable* b = member(g, "Piece" + std::to_string(p));
        loose.insert(loose.end(), b->shards.begin(), b->shards.end());
        b->KillSelf();
    }
    ASSERT_EQ(loose.size(), 48u);
    Run(60 * 6, kDt);  // six seconds of game time
    int awake = 0;
    for (eng::RigidBody* shard : loose) {
        EXPECT_LT(shard->object().Position().y, 0.5f) << "fell to the floor";
        awake += !shard->Sleeping();
    }
    EXPECT_EQ(awake, 0) << "every loose shard is asleep";
}
}  // namespace
