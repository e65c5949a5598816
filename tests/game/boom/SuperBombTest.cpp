// Super bombs: breakables that count and break like any other and explode with fixed strength
// when they break, with the explosion sound but no vibration of their own.
#include <gtest/gtest.h>

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/destruction/Breakable.h"
#include "game/destruction/SuperBomb.h"
#include "game/ui/HapticManager.h"
#include "game/ui/SoundManager.h"
#include "tests/game/boom/BoomFixture.h"

namespace {
using nlohmann::json;

class SuperBombTest : public BoomFixture {
protected:
    void SetUp() override {
        BoomFixture::SetUp();
        // Sets the volume range; its upper end, 0.8, is what the blast at full strength is checked
        // against.
        BuildFeedback(0.2f, 0.8f);
    }
    // A bomb of 12 hit points in a small-object group with two sturdy chairs at 10 and 49 units.
    eng::Object* room() {
        // The chairs lie on different axes, so their distances from the bomb are exactly 10 and
        // 49. The far one is just inside the blast radius of 50, and 1000 hit points let both
        // survive with a loss that can be measured.
        Piece bomb;
        bomb.name = "Bomb";
        bomb.type = "SuperBomb";
        bomb.hitpoints = 12.0f;
        bomb.at = {0, 1, 0};
        Piece nearChair;
        nearChair.name = "NearChair";
        nearChair.hitpoints = 1000.0f;
        nearChair.at = {10, 1, 0};
        Piece farChair = nearChair;
        farChair.name = "FarChair";
        farChair.at = {0, 1, -49};
        return group("Room", BreakableType::SmallObject, json::array({piece(bomb), piece(nearChair), piece(farChair)}));
    }
};

TEST_F(SuperBombTest, CountsLikeAnyBreakableAndExplodesWithFixedStrengthWhenItBreaks) {
    SoundManager::SoundEnabled = true;
    HapticManager::HapticEnabled = true;
    eng::Object* g = room();
    Breakable* bomb = member(g, "Bomb");
    Breakable* nearChair = member(g, "NearChair");
    Breakable* farChair = member(g, "FarChair");
    // The object is found through its base type, so this confirms that the type name in the piece
    // really made the derived class.
    ASSERT_NE(dynamic_cast<SuperBomb*>(bomb), nullptr);
    EXPECT_FLOAT_EQ(logic->TotalProgress(), 12.0f + 1000.0f + 1000.0f) << "its worth is announced";
    EXPECT_EQ(logic->ObjectsLeft(), 3);
    recordPeople();
    // The parts lie on the side away from the near chair, at 10, 11 and 12 units. With 100 x (50 -
    // d) / 50 they take 80, 78 and 76.
    for (float d : {10.0f, 11.0f, 12.0f}) looseBody("Part" + std::to_string(int(d)), 13, {-d, 1, 0});
    Run(1, kDt);
    // Drops what building the room traced, so the counts below belong to the hit alone.
    trace.Clear();

    hit(bomb->object(), 13.0f);

    EXPECT_TRUE(bomb->crumbled);
    EXPECT_FLOAT_EQ(logic->CurrentProgress(), 12.0f) << "its worth is reported";
    EXPECT_EQ(logic->CoinsThisLevel, 2);
    auto explosions = trace.Named("explosion");
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_FLOAT_EQ(explosions[0]["y"].get<float>(), 1.0f) << "at the bomb";
    // The piece sets neither radius nor damage, so 50 and 100 come from the bomb itself.
    EXPECT_FLOAT_EQ(explosions[0]["radius"].get<float>(), 50.0f);
    EXPECT_FLOAT_EQ(explosions[0]["damage"].get<float>(), 100.0f);
    EXPECT_NEAR(1000.0f - nearChair->hitpoints, 80.0f, 1e-3f) << "100 x 40 / 50";
    // One unit inside the edge: 100 x (50 - 49) / 50 = 2.
    EXPECT_NEAR(1000.0f - farChair->hitpoints, 2.0f, 1e-3f);
    ASSERT_EQ(doses.size(), 3u) << "one dose per body part";
    float person = 0.0f;
    for (const PersonDose& d : doses) person += d.damage;
    EXPECT_NEAR(person, 80.0f + 78.0f + 76.0f, 1e-3f);

    // The blast, its sound at full volume (100 is above the range), then the breaking feedback.
    auto blasts = Sounds("explosion_");
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_NEAR(blasts[0]["volume"].get<double>(), 0.8, 1e-4);
    EXPECT_EQ(Sounds("small_").size(), 1u) << "the breaking sound of its group";
    EXPECT_EQ(trace.Named("haptic").size(), 1u) << "the breaking vibrates, the blast does not";
    std::vector<std::string> order;
    // Other events are left out, so the order check does not depend on what else is traced in
    // between.
    for (const std::string& n : trace.Names())
        if (n == "break" || n == "explosion" || n == "sound" || n == "haptic") order.push_back(n);
    EXPECT_EQ(order, (std::vector<std::string>{"break", "explosion", "sound", "haptic", "sound"}));
    // Put away like any broken object.
    EXPECT_EQ(bomb->object().Parent(), s->breakableParent);
    EXPECT_FALSE(bomb->object().ActiveSelf());
}

TEST_F(SuperBombTest, ExplodesOnceHoweverItBreaks) {
    struct Case {
        const char* how;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*breakIt)(Breakable&);
    };
    const Case cases[] = {
        {"contact", [](Breakable& b) { hit(b.object(), 20.0f); }},
        {"killed", [](Breakable& b) { b.KillSelf(); }},
        {"explosion", [](Breakable& b) { b.TakeExplosion(10.0f, 5.0f, b.object().Position(), 20.0f); }},
    };
    for (const Case& c : cases) {
        Piece p;
        // The name carries the case, so breaksOf counts this bomb's breaks and not those of
        // earlier ones.
        p.name = std::string("Bomb_") + c.how;
        p.type = "SuperBomb";
        p.hitpoints = 12.0f;
        Breakable* bomb = single(p, BreakableType::SmallObject);
        trace.Clear();
        c.breakIt(*bomb);
        EXPECT_TRUE(bomb->crumbled) << c.how;
        // Whatever reaches the broken bomb later sets nothing off.
        hit(bomb->object(), 20.0f);
        // Both calls would break an intact bomb, as the cases above show, so only its broken state
        // can hold them back. The counts below take in the first break and all three later
        // attempts.
        bomb->KillSelf();
        bomb->TakeExplosion(10.0f, 5.0f, bomb->object().Position(), 20.0f);
        EXPECT_EQ(trace.Named("explosion").size(), 1u) << c.how;
        EXPECT_EQ(breaksOf(p.name), 1) << c.how;
        Run(1, kDt);
    }
}

TEST_F(SuperBombTest, SoundSwitchedOffLeavesTheBlastSilentButTheBlastStillHappens) {
    SoundManager::SoundEnabled = false;
    HapticManager::HapticEnabled = true;
    eng::Object* g = room();
    Breakable* nearChair = member(g, "NearChair");
    trace.Clear();
    hit(member(g, "Bomb")->object(), 13.0f);
    // Covers every sound, the breaking one included, not just the blast's.
    EXPECT_TRUE(trace.Named("sound").empty());
    EXPECT_EQ(trace.Named("haptic").size(), 1u);
    // The same loss as with sound on: 100 x (50 - 10) / 50 = 80.
    EXPECT_NEAR(1000.0f - nearChair->hitpoints, 80.0f, 1e-3f);
}
}  // namespace
