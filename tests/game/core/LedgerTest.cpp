// The ledger: prices, shop payments, rewards, chest keys and the skin-fill weapon.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "engine/core/Random.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "tests/game/core/CoreFixture.h"

namespace {
using nlohmann::json;

// Builds one catalogue row. The prize and skin-fill marks are separate flags; every row in
// kCatalogue sets exactly one of them.
json record(const char* key, bool prize, bool skinFill) {
    return json{{"key", key}, {"prize", prize}, {"skinFillReward", skinFill}};
}

// Skin-fill weapons beside the nine starting ones, one prize weapon.
const json kCatalogue = {record("Anvil", false, true), record("Sink", false, true), record("Cake", false, true),
                         record("Guitar", false, true), record("Shield", true, false)};

// Tests change the live record through save() and call the operations on logic. A test that loops
// over cases starts the level again where leftovers from the previous case would change the
// result.
class LedgerTest : public CoreFixture {
protected:
    void SetUp() override { StartLevel({.savedLevel = 12, .coins = 10000, .weapons = kCatalogue}); }
    // Returns a reference to the live record, so a test can set up state by writing to it.
    // FileSave() reads the other copy, the one on disk, and the tests compare the two.
    SaveData& save() { return logic->saveData; }
    // Counts entries, not just presence, so a weapon appended twice shows up as 2.
    int owned(WeaponKey k) {
        return int(std::count_if(save().ownedWeapons.begin(), save().ownedWeapons.end(),
                                 [&](const OwnedWeapon& w) { return w.key == k; }));
    }
    // Gives the tier of the first matching entry only. Not owned is -1, because 0 is the real tier
    // of a new weapon.
    int tier(WeaponKey k) {
        for (const OwnedWeapon& w : save().ownedWeapons)
            if (w.key == k) return w.tier;
        return -1;
    }
    bool adWeapon(WeaponKey k) { return logic->WeaponsUnlockableByAd().Contains(k); }
    bool adCharacter(CharacterKey k) { return logic->CharactersUnlockableByAd().Contains(k); }
};

// A character costs 3000 plus 1000 for each counted purchase, a weapon 400 plus 75. After ten that
// is 3000 + 10000 = 13000 and 400 + 750 = 1150. Both counters get the same value here; the shop
// payment cases tell them apart by expecting one price to move while the other stays.
TEST_F(LedgerTest, PricesGrowWithThePurchaseCounters) {
    struct Case {
        int purchases, character, weapon;
    };
    for (const Case& c : {Case{0, 3000, 400}, Case{1, 4000, 475}, Case{2, 5000, 550}, Case{10, 13000, 1150}}) {
        save().charactersPurchasedByCoins = c.purchases;
        save().weaponsPurchasedByCoins = c.purchases;
        EXPECT_EQ(logic->CharacterPrice(), c.character) << c.purchases;
        EXPECT_EQ(logic->WeaponPrice(), c.weapon) << c.purchases;
    }
}

// Each shop operation: what it owns afterwards, which counter moves, the coins, and that the
// payment reached the file at once.
TEST_F(LedgerTest, ShopPaymentsOwnCountAndWriteTheFile) {
    // The lambdas capture by reference and run only when called, so they act on the level started
    // for their own round and not on the one from SetUp.
    struct Case {
        const char* name;
        std::function<void()> buy;
        int coinsAfter;
        int characterPrice;  // the next prices
        int weaponPrice;
        std::function<void()> check;
    };
    // The amount passed in is what leaves the purse: 10000 - 3000 = 7000, and 0 leaves all 10000.
    // The counters differ: a character counts as purchased even at price 0, so the next costs
    // 4000, while a weapon or upgrade at price 0 leaves the weapon price at 400. A paid upgrade
    // shares the counter of paid weapons and moves that price to 475.
    const Case cases[] = {
        {"character for coins", [&] { logic->AddCharacterSkin(CharacterKey::Robber, 3000); }, 7000, 4000, 400,
         [&] { EXPECT_EQ(save().ownedCharacters.back(), CharacterKey::Robber); }},
        {"character for an advertisement still raises the price",
         [&] { logic->AddCharacterSkin(CharacterKey::Boss, 0); }, 10000, 4000, 400,
         [&] { EXPECT_EQ(save().ownedCharacters.back(), CharacterKey::Boss); }},
        {"weapon for coins", [&] { logic->AddWeaponSkin(WeaponKey::Sink, 400); }, 9600, 3000, 475,
         [&] {
             // A new weapon goes to the end of the list at tier 0.
             EXPECT_EQ(save().ownedWeapons.back(), (OwnedWeapon{WeaponKey::Sink, 0}));
             EXPECT_FALSE(adWeapon(WeaponKey::Sink)) << "a declined weapon that is bought leaves the ad list";
         }},
        {"weapon for an advertisement keeps the price", [&] { logic->AddWeaponSkin(WeaponKey::Sink, 0); }, 10000,
         3000, 400, [&] { EXPECT_EQ(owned(WeaponKey::Sink), 1); }},
        {"upgrade for coins", [&] { logic->AddWeaponUpgrade(WeaponKey::Bomb, 400); }, 9600, 3000, 475,
         [&] { EXPECT_EQ(tier(WeaponKey::Bomb), 1); }},
        {"upgrade for an advertisement", [&] { logic->AddWeaponUpgrade(WeaponKey::Bomb, 0); }, 10000, 3000, 400,
         [&] { EXPECT_EQ(tier(WeaponKey::Bomb), 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh level for each case; otherwise coins, counters and owned lists would carry over
        // and the second case would start from 7000 coins.
        StartLevel({.savedLevel = 12, .coins = 10000, .weapons = kCatalogue});
        // Both declines come before the purchase so that each ad list has an entry to lose. The
        // Sink must go once it is bought for coins, while the Robber must stay.
        logic->DeclineBossReward(WeaponKey::Sink);
        logic->DeclineBossReward(CharacterKey::Robber);
        // Drops the events of the setup, so the single write expected below can only come from the
        // purchase.
        trace.Clear();
        c.buy();
        EXPECT_EQ(save().coins, c.coinsAfter);
        EXPECT_EQ(logic->CharacterPrice(), c.characterPrice);
        EXPECT_EQ(logic->WeaponPrice(), c.weaponPrice);
        c.check();
        EXPECT_TRUE(adCharacter(CharacterKey::Robber)) << "a declined character stays recorded after it is bought";
        // Exactly one write: none would leave the payment in memory only, and two would also fail.
        // The assertion ends the test here, before the file is read.
        ASSERT_EQ(trace.Named("save_written").size(), 1u);
        const SaveData onDisk = FileSave();
        EXPECT_EQ(onDisk.coins, c.coinsAfter);
        EXPECT_EQ(onDisk.ownedWeapons, save().ownedWeapons);
        EXPECT_EQ(onDisk.ownedCharacters, save().ownedCharacters);
    }
}

// The Bomb is already owned at tier 0, and the entry pushed here is a duplicate at tier 1. One
// upgrade turns 0 and 1 into 1 and 2.
TEST_F(LedgerTest, AnUpgradeRaisesEveryMatchingEntry) {
    save().ownedWeapons.push_back(OwnedWeapon{WeaponKey::Bomb, 1});
    logic->AddWeaponUpgrade(WeaponKey::Bomb, 0);
    std::vector<int> tiers;
    // Collects the tiers by hand because tier() stops at the first match and would miss the
    // duplicate.
    for (const OwnedWeapon& w : save().ownedWeapons)
        if (w.key == WeaponKey::Bomb) tiers.push_back(w.tier);
    EXPECT_EQ(tiers, (std::vector<int>{1, 2}));
    // The Anvil is owned too; had it no entry, this would be -1. It shows that other weapons keep
    // their tier.
    EXPECT_EQ(tier(WeaponKey::Anvil), 0);
}

// The reward operations change the record only; the file keeps what it had until the level is left.
TEST_F(LedgerTest, RewardsChangeTheRecordAndNotTheFile) {
    struct Case {
        const char* name;
        std::function<void()> give;
        int coins;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"coin reward", [&] { logic->ReceiveCoinReward(7000); }, 17000, [] {}},
        {"earnings bonus is four times the level's coins",
         [&] {
             // 120 coins earned give 4 * 120 = 480, hence 10480.
             logic->CoinsThisLevel = 120;
             logic->ReceiveEarningsReward();
         },
         10480, [] {}},
        {"chest coins", [&] { logic->ReceiveChestReward(370); }, 10370, [] {}},
        {"chest character", [&] { logic->ReceiveChestReward(CharacterKey::Pimp); }, 10000,
         [&] { EXPECT_EQ(save().ownedCharacters.back(), CharacterKey::Pimp); }},
        {"boss character", [&] { logic->ReceiveBossReward(CharacterKey::Thor); }, 10000,
         [&] { EXPECT_EQ(save().ownedCharacters.back(), CharacterKey::Thor); }},
        {"boss weapon leaves the ad list", [&] {
             // Declined first to put the Shield on the ad list, so the check can see the reward
             // take it off again.
             logic->DeclineBossReward(WeaponKey::Shield);
             logic->ReceiveBossReward(WeaponKey::Shield);
         },
         10000,
         [&] {
             EXPECT_EQ(save().ownedWeapons.back(), (OwnedWeapon{WeaponKey::Shield, 0}));
             EXPECT_FALSE(adWeapon(WeaponKey::Shield));
         }},
        {"declining twice records once",
         [&] {
             for (int i = 0; i < 2; ++i) {
                 logic->DeclineBossReward(WeaponKey::Shield);
                 logic->DeclineBossReward(CharacterKey::Thor);
             }
         },
         10000,
         [&] {
             EXPECT_EQ(logic->WeaponsUnlockableByAd().size(), 1u);
             EXPECT_EQ(logic->CharactersUnlockableByAd().size(), 1u);
         }},
        {"full skin bar paid in coins", [&] {
             // The coins are added, 10000 + 6000 = 16000, and the full bar goes back to zero in
             // the same call.
             save().skinProgress = 100.0f;
             logic->ReceiveSkinFillCoins(6000);
         },
         16000, [&] { EXPECT_EQ(save().skinProgress, 0.0f); }},
        {"respawn switch", [&] {
             // Turned on first, so the call has something to switch off.
             save().replaceCharacterSkin = true;
             logic->DeactivateCharacterRespawn();
         },
         10000, [&] { EXPECT_FALSE(logic->RecentPurchasedCharacter().second); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartLevel({.savedLevel = 12, .coins = 10000, .weapons = kCatalogue});
        // Taken after the level has started and before the reward, so the comparison at the end
        // covers the reward alone.
        const SaveData before = FileSave();
        trace.Clear();
        c.give();
        EXPECT_EQ(save().coins, c.coins);
        c.check();
        // Checked in two ways: no write was traced, and the whole record read back from disk
        // equals the earlier one.
        EXPECT_TRUE(trace.Named("save_written").empty());
        EXPECT_EQ(FileSave(), before);
    }
}

TEST_F(LedgerTest, ChestCoinsAddZeroToOneHundredTwentyInFortyCoinSteps) {
    std::set<int> seen;
    // The set keeps only distinct amounts, so one comparison shows both that nothing outside the
    // four values was drawn and that each of them turned up. This needs many draws; with few, a
    // value could be missing by chance.
    for (int i = 0; i < 400; ++i) seen.insert(logic->AdditionalCoinsFromChestRoom());
    EXPECT_EQ(seen, (std::set<int>{0, 40, 80, 120}));
    // Still 250 after 400 draws: the extra amount is returned to the caller and not added to this
    // field.
    EXPECT_EQ(logic->CoinsFromChestRoom, 250);
}

// Keys never pass three; a file holding more is clamped at load and still opens the chest room.
TEST_F(LedgerTest, ChestKeysStopAtThree) {
    struct Case {
        int loaded;
        int afterLoad;
        int adds;
        int after;
        bool chestRoom;
    };
    // Loading clamps at both ends. From -2 the count starts at 0, so two adds give 2 and not 0.
    // From 5 it becomes 3, and the chest room is due without an add.
    const Case cases[] = {{0, 0, 1, 1, false}, {2, 2, 1, 3, true}, {3, 3, 1, 3, true},
                          {5, 3, 0, 3, true},  {-2, 0, 2, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("loaded " + std::to_string(c.loaded));
        StartLevel({.savedLevel = 15, .keys = c.loaded});
        EXPECT_EQ(logic->Keys(), c.afterLoad);
        trace.Clear();
        for (int i = 0; i < c.adds; ++i) logic->AddChestKey();
        EXPECT_EQ(logic->Keys(), c.after);
        EXPECT_EQ(logic->ChestRoomDue(), c.chestRoom);
        const auto keys = trace.Named("key");
        // Every call leaves a key event, even at three keys where the count no longer moves.
        ASSERT_EQ(int(keys.size()), c.adds);
        // With no adds the list is empty, and back() must not be called on it.
        if (c.adds) {
            EXPECT_EQ(keys.back()["count"], c.after);
        }
        logic->ClearKeys();
        EXPECT_EQ(logic->Keys(), 0);
    }
}

TEST_F(LedgerTest, SkinProgressStopsAtOneHundred) {
    struct Case {
        float before, after;
    };
    // Each call adds 25 and cuts off at 100: 90 + 25 = 115 becomes 100.
    for (const Case& c : {Case{0, 25}, Case{50, 75}, Case{75, 100}, Case{90, 100}, Case{100, 100}}) {
        save().skinProgress = c.before;
        logic->AddSkinProgress();
        EXPECT_EQ(save().skinProgress, c.after) << c.before;
    }
}

// The skin-fill weapon: received or declined, a new one is drawn and the bar restarts; a stale
// target is redrawn without losing the bar; with nothing left to give the target stays.
TEST_F(LedgerTest, SkinFillWeapon) {
    // What a draw may yield: the skin-fill weapons of the catalogue without the Anvil, which is
    // owned from the start. The Shield is a prize weapon and does not belong here.
    const std::set<WeaponKey> pool = {WeaponKey::Sink, WeaponKey::Cake, WeaponKey::Guitar};
    struct Case {
        const char* name;
        std::vector<WeaponKey> alsoOwned;
        WeaponKey target;
        std::function<void()> act;
        int sinkEntries;      // owned Sink entries afterwards
        bool sinkOnAdList;    // Sink recorded as unlockable by advertisement
        float progressAfter;
        bool targetStays;     // the target is still Sink (nothing else to draw)
    };
    // Owning Sink, Cake and Guitar empties the pool, which is how the cases with nothing left are
    // made. MiniNuke is not in the catalogue, so it stands for a target that can no longer be
    // given.
    const Case cases[] = {
        {"received", {}, WeaponKey::Sink, [&] { logic->ReceiveSkinFillReward(); }, 1, false, 0.0f, false},
        {"received when already owned is not appended twice", {WeaponKey::Sink}, WeaponKey::Sink,
         [&] { logic->ReceiveSkinFillReward(); }, 1, false, 0.0f, false},
        {"declined", {}, WeaponKey::Sink, [&] { logic->DeclineSkinFillReward(); }, 0, true, 0.0f, false},
        {"declining the coin offer records nothing", {WeaponKey::Sink, WeaponKey::Cake, WeaponKey::Guitar},
         WeaponKey::Sink, [&] { logic->DeclineSkinFillReward(); }, 1, false, 0.0f, true},
        {"owned target redrawn on opening", {WeaponKey::Sink}, WeaponKey::Sink, [&] { logic->CheckSkinFillReward(); },
         1, false, 75.0f, false},
        {"unknown target redrawn on opening", {}, WeaponKey::MiniNuke, [&] { logic->CheckSkinFillReward(); }, 0,
         false, 75.0f, false},
        {"valid target kept on opening", {}, WeaponKey::Sink, [&] { logic->CheckSkinFillReward(); }, 0, false, 75.0f,
         true},
        {"owned target with nothing left kept on opening", {WeaponKey::Sink, WeaponKey::Cake, WeaponKey::Guitar},
         WeaponKey::Sink, [&] { logic->CheckSkinFillReward(); }, 1, false, 75.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (uint64_t seed = 1; seed <= 4; ++seed) {
            // Seeded before the level starts, so any draw made during the start repeats as well.
            eng::Random::Seed(seed);
            StartLevel({.savedLevel = 12, .weapons = kCatalogue});
            for (WeaponKey k : c.alsoOwned) save().ownedWeapons.push_back(OwnedWeapon{k, 0});
            // Set after StartLevel, which would otherwise replace the target and the bar.
            save().skinRewardWeapon = c.target;
            // Neither empty nor full, so a bar that restarts at 0 can be told from one that is
            // kept at 75.
            save().skinProgress = 75.0f;
            c.act();
            EXPECT_EQ(owned(WeaponKey::Sink), c.sinkEntries);
            EXPECT_EQ(adWeapon(WeaponKey::Sink), c.sinkOnAdList);
            EXPECT_EQ(save().skinProgress, c.progressAfter);
            const WeaponKey now = save().skinRewardWeapon;
            if (c.targetStays) {
                EXPECT_EQ(now, WeaponKey::Sink);
            } else {
                EXPECT_TRUE(pool.count(now)) << eng::EnumName(now);
                // After receiving the Sink the new target must therefore be Cake or Guitar. After
                // a decline the Sink is still not owned, so drawing it again would pass.
                EXPECT_FALSE(logic->OwnsWeapon(now)) << eng::EnumName(now);
            }
        }
    }
}
}  // namespace
