// The chest key in a room: present on even level numbers only, never outlined, and breaking it
// collects one key (shown on the HUD's pop-up) without the breaking sound or vibration.
#include <algorithm>
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/destruction/Breakable.h"
#include "game/destruction/ChestRoomKey.h"
#include "game/destruction/OutlineEffect.h"
#include "game/ui/HapticManager.h"
#include "game/ui/InGameUI.h"
#include "game/ui/KeyHolder.h"
#include "game/ui/SoundManager.h"
#include "tests/game/boom/BoomFixture.h"

namespace {
using nlohmann::json;

class ChestRoomKeyTest : public BoomFixture {
protected:
    void SetUp() override {
        // The HUD must exist before the registry fills itself.
        eng::Object* hud = scene.Create("HUD");
        eng::Object* popup = scene.Create("KeyPopup", hud);
        keyHolder = popup->Add<ChestKeyHolder>();
        keyHolder->holder = scene.Create("Holder", popup);
        for (int i = 0; i < 3; ++i) keyHolder->coloredKeys.push_back(scene.Create("Key" + std::to_string(i), keyHolder->holder));
        ui = hud->Add<InGameUI>();
        ui->chestKeyHolder = keyHolder;
        BoomFixture::SetUp();
        BuildFeedback();
        SoundManager::SoundEnabled = true;
        HapticManager::HapticEnabled = true;
    }
    // The key as the room templates hold it: a small-object group whose one member is the key.
    Breakable* key(int levelNumber, const std::string& name = "Key") {
        logic->saveData.level = levelNumber - 1;
        Piece p;
        p.name = name;
        p.type = "ChestRoomKey";
        p.hitpoints = 3.0f;
        return single(p, BreakableType::SmallObject);
    }
    ChestKeyHolder* keyHolder = nullptr;
    InGameUI* ui = nullptr;
};

TEST_F(ChestRoomKeyTest, TakesPartOnEvenLevelNumbersOnly) {
    ASSERT_EQ(S::InGameUI(), ui);
    struct Case {
        int levelNumber;
        bool present;
    };
    for (Case c : {Case{1, false}, Case{2, true}, Case{3, false}, Case{4, true}, Case{10, true}, Case{11, false}}) {
        const float worthBefore = logic->TotalProgress();
        const int leftBefore = logic->ObjectsLeft();
        Breakable* k = key(c.levelNumber, "Key" + std::to_string(c.levelNumber));
        eng::Object* parent = k->object().Parent();
        ASSERT_NE(parent, nullptr);
        EXPECT_EQ(parent->ActiveSelf(), c.present) << "level " << c.levelNumber << ": the key's parent";
        EXPECT_EQ(k->object().ActiveInHierarchy(), c.present) << "level " << c.levelNumber;
        EXPECT_FLOAT_EQ(logic->TotalProgress() - worthBefore, c.present ? 3.0f : 0.0f) << "level " << c.levelNumber;
        EXPECT_EQ(logic->ObjectsLeft() - leftBefore, c.present ? 1 : 0) << "level " << c.levelNumber;
        EXPECT_EQ(k->breakableParent != nullptr, c.present) << "level " << c.levelNumber << ": set up only when present";
    }
}

TEST_F(ChestRoomKeyTest, BreakingItCollectsOneKeySilentlyAndReportsItsWorth) {
    Breakable* k = key(4);
    ASSERT_NE(dynamic_cast<ChestRoomKey*>(k), nullptr);
    trace.Clear();
    hit(k->object(), 4.0f);

    EXPECT_TRUE(k->crumbled);
    EXPECT_EQ(logic->Keys(), 1);
    auto keys = trace.Named("key");
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0]["count"], 1);
    EXPECT_TRUE(trace.Named("sound").empty()) << "no breaking sound";
    EXPECT_TRUE(trace.Named("haptic").empty()) << "no breaking vibration";
    EXPECT_FLOAT_EQ(logic->CurrentProgress(), 3.0f) << "it breaks like any breakable of its group";
    EXPECT_EQ(k->object().Parent(), s->breakableParent);
    EXPECT_FALSE(k->object().ActiveSelf());
    for (eng::RigidBody* shard : k->shards) EXPECT_EQ(shard->object().Parent(), s->shardParent);

    // Nothing that reaches the broken key collects another.
    hit(k->object(), 4.0f);
    k->KillSelf();
    k->TakeExplosion(10.0f, 5.0f, {0, 0, 0}, 10.0f);
    EXPECT_EQ(logic->Keys(), 1);
    EXPECT_EQ(trace.Named("key").size(), 1u);
}

// Keys stop at three (the chest room takes three); a fourth key still pops up with three lit.
TEST_F(ChestRoomKeyTest, KeysStopAtThreeAndTheHudShowsTheNewCount) {
    struct Case {
        int before;
        int lit;  // icons on once the pop-up has grown (the clamped new key included)
    };
    int index = 0;
    for (Case c : {Case{0, 1}, Case{2, 3}, Case{3, 3}}) {
        logic->saveData.chestKeyCount = c.before;
        for (eng::Object* icon : keyHolder->coloredKeys) icon->SetLocalScale(glm::vec3(0.0f));
        Breakable* k = key(2, "Key" + std::to_string(index++));
        k->KillSelf();
        EXPECT_EQ(logic->Keys(), std::min(c.before + 1, 3));
        EXPECT_FALSE(keyHolder->holder->ActiveSelf()) << "the pop-up waits two seconds";
        Run(int(2.0f / kDt) + 2, kDt);
        EXPECT_TRUE(keyHolder->holder->ActiveSelf()) << "count " << c.before + 1;
        Run(int(1.5f / kDt), kDt);  // the pop-up and the new key have grown
        int lit = 0;
        for (eng::Object* icon : keyHolder->coloredKeys) lit += icon->LocalScale().x >= 1.0f;
        EXPECT_EQ(lit, c.lit) << "count " << c.before + 1;
        Run(int(4.0f / kDt), kDt);  // and it has closed again
        EXPECT_FALSE(keyHolder->holder->ActiveSelf());
    }
}

TEST_F(ChestRoomKeyTest, NeverShowsAnOutlineWhereAPlainBreakableDoes) {
    logic->saveData.level = 1;
    Piece keyPiece;
    keyPiece.name = "Key";
    keyPiece.type = "ChestRoomKey";
    keyPiece.hitpoints = 3.0f;
    Piece vase;
    vase.name = "Vase";
    vase.hitpoints = 3.0f;
    vase.at = {1, 0, 0};
    eng::Object* g = group("Shelf", BreakableType::SmallObject, json::array({piece(keyPiece), piece(vase)}));
    struct Case {
        const char* name;
        bool outlined;
    };
    for (Case c : {Case{"Key", false}, Case{"Vase", true}}) {
        Breakable* b = member(g, c.name);
        ASSERT_EQ(b->outlines.size(), 3u) << c.name << ": set up as a counting object";
        b->ActivateOutline();
        for (OutlineEffect* o : b->outlines) EXPECT_EQ(o->Enabled(), c.outlined) << c.name;
    }
}
}  // namespace
