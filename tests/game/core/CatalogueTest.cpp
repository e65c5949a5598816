// The skin catalogue: key queries over the registry's arrays, the reward draws, and the committed
// catalogue as the game scene includes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <span>

#include "engine/assets/Asset.h"
#include "engine/core/Random.h"
#include "engine/render/Mesh.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/core/S.h"
#include "game/shop/CharacterInfo.h"
#include "game/shop/WeaponInfo.h"
#include "tests/game/play/PlayFixture.h"

namespace {
using nlohmann::json;

// Only the key and the two flags are set; every other field keeps the default of WeaponInfo. So
// weapon(K::Shield, true) is a prize, weapon(K::Sink, false, true) a skin-fill reward, and a bare
// weapon(K::Anvil) neither.
WeaponInfo weapon(WeaponKey key, bool prize = false, bool skinFill = false) {
    WeaponInfo w;
    w.key = key;
    w.prize = prize;
    w.skinFillReward = skinFill;
    return w;
}
// The third argument here is notImplemented, not a reward flag as in weapon():
// character(K::Robber, true, true) is a prize that is not implemented.
CharacterInfo character(CharacterKey key, bool prize = false, bool notImplemented = false) {
    CharacterInfo c;
    c.key = key;
    c.prize = prize;
    c.notImplemented = notImplemented;
    return c;
}
// Characters sit one level deeper than weapons, in shop sets, so a test passes several sets to
// check that order and look-ups carry on across their borders.
CharacterShopSet set(std::vector<CharacterInfo> records) {
    CharacterShopSet s;
    s.characters = std::move(records);
    return s;
}

// A registry on its own: the class-wide queries read its arrays.
class CatalogueTest : public PlayFixture {
protected:
    // Begin is called by hand straight after Add, so a test can fill the arrays and query them
    // without running a frame first. The arrays start without test records; each test assigns its
    // own.
    void SetUp() override {
        registry = scene.Create("Registry");
        s = registry->Add<S>();
        s->Begin();
    }
};

// The records mix the flags on purpose. MiniNuke carries both, so it belongs to the prize list and
// the skin-fill list alike. Non-prize is narrower than its name: Sink and Cake are not prizes, yet
// their skin-fill flag keeps them out, which leaves Anvil and Ball.
TEST_F(CatalogueTest, WeaponKeyListsFollowTheFlagsInCatalogueOrder) {
    using K = WeaponKey;
    s->weapons = {weapon(K::Anvil),         weapon(K::Shield, true), weapon(K::Sink, false, true),
                  weapon(K::MiniNuke, true, true), weapon(K::Ball),  weapon(K::Cake, false, true)};
    struct Case {
        const char* query;
        // A plain function pointer is enough because the queries are static: they take no list and
        // find the registry themselves.
        std::vector<WeaponKey> (*retrieve)();
        std::vector<WeaponKey> keys;
    };
    const Case cases[] = {
        {"all", &WeaponInfo::RetrieveAllKeys, {K::Anvil, K::Shield, K::Sink, K::MiniNuke, K::Ball, K::Cake}},
        {"prize", &WeaponInfo::RetrievePrizeKeys, {K::Shield, K::MiniNuke}},
        {"skin fill", &WeaponInfo::RetrieveSkinFillKeys, {K::Sink, K::MiniNuke, K::Cake}},
        {"non-prize", &WeaponInfo::RetrieveNonPrizeKeys, {K::Anvil, K::Ball}},
    };
    // Comparing vectors checks order and repeats as well as membership, so a query that sorted its
    // keys would fail here.
    for (const Case& c : cases) EXPECT_EQ(c.retrieve(), c.keys) << c.query;

    // Addresses are compared, so the look-up has to hand out the record inside the registry's own
    // array and not a copy. Such a pointer lasts only as long as the array is not reassigned or
    // regrown.
    EXPECT_EQ(WeaponInfo::RetrieveInfo(K::Sink), &s->weapons[2]);
    EXPECT_EQ(WeaponInfo::RetrieveInfo(K::MiniNuke), &s->weapons[3]) << "look-ups ignore the flags";
    EXPECT_EQ(WeaponInfo::RetrieveInfo(K::Wrench), nullptr);
    EXPECT_EQ(WeaponInfo::RetrieveInfo(K::Nokia), nullptr) << "the default key is not in the catalogue either";
}

// Robber is a prize but not implemented, so he shows up in the full list alone: the prize list
// must test both flags. The non-prize list drops the unimplemented UmimplementedNormal0 in the
// same way, leaving Normal and Boss.
TEST_F(CatalogueTest, CharacterKeyListsLeaveUnimplementedOnesToTheFullList) {
    using K = CharacterKey;
    // Two sets, so that each expected list runs through the first set and then the second: Vampire
    // before Homer, Normal before Boss.
    s->characters = {set({character(K::Normal), character(K::Robber, true, true), character(K::Vampire, true),
                          character(K::UmimplementedNormal0, false, true)}),
                     set({character(K::Boss), character(K::Homer, true)})};
    struct Case {
        const char* query;
        std::vector<CharacterKey> (*retrieve)();
        std::vector<CharacterKey> keys;
    };
    const Case cases[] = {
        {"all", &CharacterInfo::RetrieveAllKeys, {K::Normal, K::Robber, K::Vampire, K::UmimplementedNormal0, K::Boss, K::Homer}},
        {"implemented", &CharacterInfo::RetrieveAllImplementedKeys, {K::Normal, K::Vampire, K::Boss, K::Homer}},
        {"prize", &CharacterInfo::RetrievePrizeKeys, {K::Vampire, K::Homer}},
        {"non-prize", &CharacterInfo::RetrieveNonPrizeKeys, {K::Normal, K::Boss}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.retrieve(), c.keys) << c.query;

    // Boss is the first record of the second set, so the search has to go on past the end of the
    // first one.
    EXPECT_EQ(CharacterInfo::RetrieveInfo(K::Boss), &s->characters[1].characters[0]);
    EXPECT_EQ(CharacterInfo::RetrieveInfo(K::Robber), &s->characters[0].characters[1]) << "look-ups ignore the flags";
    EXPECT_EQ(CharacterInfo::RetrieveInfo(K::Thor), nullptr);
}

// A look-up and a list treat a repeated key differently. Ball's first record has no flag and its
// second is a prize: the look-up stops at index 0, while the prize list judges each record by
// itself and still yields Ball once, from index 1.
TEST_F(CatalogueTest, RepeatedKeysGiveTheFirstRecordAndAppearInTheListsEachTime) {
    s->weapons = {weapon(WeaponKey::Ball), weapon(WeaponKey::Ball, true), weapon(WeaponKey::Iron)};
    EXPECT_EQ(WeaponInfo::RetrieveInfo(WeaponKey::Ball), &s->weapons[0]);
    EXPECT_EQ(WeaponInfo::RetrieveAllKeys(), (std::vector<WeaponKey>{WeaponKey::Ball, WeaponKey::Ball, WeaponKey::Iron}));
    EXPECT_EQ(WeaponInfo::RetrievePrizeKeys(), (std::vector<WeaponKey>{WeaponKey::Ball}));

    // The same rule across sets: the Thor of the first set wins the look-up, and the full list
    // names him twice.
    s->characters = {set({character(CharacterKey::Thor)}), set({character(CharacterKey::Thor, true)})};
    EXPECT_EQ(CharacterInfo::RetrieveInfo(CharacterKey::Thor), &s->characters[0].characters[0]);
    EXPECT_EQ(CharacterInfo::RetrieveAllKeys(), (std::vector<CharacterKey>{CharacterKey::Thor, CharacterKey::Thor}));
}

TEST_F(CatalogueTest, QueriesFindNothingOnceTheRegistryIsGone) {
    s->weapons = {weapon(WeaponKey::Ball)};
    s->characters = {set({character(CharacterKey::Thor)})};
    // Proves the record can be found while the registry lives; without this, the nulls below could
    // just as well come from a catalogue that was never filled.
    ASSERT_NE(WeaponInfo::RetrieveInfo(WeaponKey::Ball), nullptr);
    scene.Destroy(registry);
    // A frame runs between Destroy and the checks. From here on the test goes through the static
    // queries and S::Instance(), not through s, whose object has been destroyed.
    Run(1);
    EXPECT_EQ(S::Instance(), nullptr);
    EXPECT_EQ(WeaponInfo::RetrieveInfo(WeaponKey::Ball), nullptr);
    EXPECT_TRUE(WeaponInfo::RetrieveAllKeys().empty());
    EXPECT_EQ(CharacterInfo::RetrieveInfo(CharacterKey::Thor), nullptr);
    EXPECT_TRUE(CharacterInfo::RetrieveAllKeys().empty());
}

// Each draw gives (key as a number, out of rewards); the seeds make the runs repeatable.
TEST_F(CatalogueTest, RewardDrawsGiveOnlyUnownedSkinsAndSayWhenNoneIsLeft) {
    using W = WeaponKey;
    using C = CharacterKey;
    // Three prizes and two skin-fill weapons, with Anvil first and in neither pool. Anvil is
    // therefore never a proper reward, and seeing it in a result marks the fallback that comes
    // with outOfRewards.
    const std::vector<WeaponInfo> weapons = {weapon(W::Anvil), weapon(W::Shield, true), weapon(W::Guitar, true),
                                             weapon(W::Snitch, true), weapon(W::Sink, false, true),
                                             weapon(W::Cake, false, true)};
    // Void is a prize that is not implemented and must never be drawn, which leaves Vampire and
    // Homer as the prize pool. Normal plays the part Anvil has for weapons, but he is also an
    // ordinary member of the non-prize pool.
    const std::vector<CharacterShopSet> characters = {
        set({character(C::Normal), character(C::Robber), character(C::Vampire, true), character(C::Void, true, true)}),
        set({character(C::Homer, true), character(C::Boss)})};
    using Draw = std::function<std::pair<int, bool>()>;
    // The returned lambda outlives this call, so it copies owned and type; capturing these
    // parameters by reference would leave it reading dead ones. The weapons list may be a
    // reference because it lives until the end of the test. Casting keys to int lets weapon and
    // character draws share one table.
    auto weaponDraw = [&](std::vector<WeaponKey> owned, WeaponRewardType type) -> Draw {
        return [&weapons, owned, type] {
            RewardPick<WeaponKey> p = PickWeaponReward(weapons, owned, type);
            return std::pair{int(p.key), p.outOfRewards};
        };
    };
    auto characterDraw = [&](std::vector<CharacterKey> owned, bool prize) -> Draw {
        return [&characters, owned, prize] {
            RewardPick<CharacterKey> p = PickCharacterReward(characters, owned, prize);
            return std::pair{int(p.key), p.outOfRewards};
        };
    };
    struct Case {
        const char* name;
        Draw draw;
        std::set<int> keys;  // exactly the keys seen over the seeds
        bool outOfRewards;
    };
    // Owned keys from outside the pool must change nothing: the first case owns Anvil and still
    // sees all three prizes. The cases with everything owned list the keys in another order than
    // the catalogue, so ownership may not depend on position.
    const Case cases[] = {
        {"prize weapons, none owned", weaponDraw({W::Anvil}, WeaponRewardType::Prize),
         {int(W::Shield), int(W::Guitar), int(W::Snitch)}, false},
        {"prize weapons, one unowned", weaponDraw({W::Shield, W::Snitch}, WeaponRewardType::Prize), {int(W::Guitar)}, false},
        {"prize weapons, all owned", weaponDraw({W::Snitch, W::Guitar, W::Shield}, WeaponRewardType::Prize),
         {int(W::Anvil)}, true},
        {"skin-fill weapons, one unowned", weaponDraw({W::Sink}, WeaponRewardType::SkinFillReward), {int(W::Cake)}, false},
        {"skin-fill weapons, all owned", weaponDraw({W::Cake, W::Sink}, WeaponRewardType::SkinFillReward),
         {int(W::Anvil)}, true},
        {"prize characters, one unowned", characterDraw({C::Vampire}, true), {int(C::Homer)}, false},
        {"prize characters, all owned", characterDraw({C::Homer, C::Vampire}, true), {int(C::Normal)}, true},
        {"other characters, none owned", characterDraw({}, false), {int(C::Normal), int(C::Robber), int(C::Boss)}, false},
        {"other characters, all owned", characterDraw({C::Normal, C::Robber, C::Boss}, false), {int(C::Normal)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<int> seen;
        // Forty draws are enough to see a whole pool. If three keys were equally likely, the
        // chance of missing one of them would be about 3 * (2/3)^40, below one in a million, and
        // fixed seeds make the outcome the same on every run.
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            eng::Random::Seed(seed);
            const auto [key, out] = c.draw();
            seen.insert(key);
            EXPECT_EQ(out, c.outOfRewards);
        }
        // Equality works both ways: no owned, unimplemented or foreign key was drawn, and no key
        // of the pool is out of reach.
        EXPECT_EQ(seen, c.keys);
    }
}

TEST_F(CatalogueTest, CharacterRecordReadsEveryFieldFromData) {
    // The assets are registered before the record is read, because the data names them by string
    // and the reader looks them up. Assets takes over the mesh; body is only a pointer for
    // comparing later.
    eng::Mesh* body = eng::Assets::Add("core-test/body", std::make_unique<eng::Mesh>());
    eng::Template* hat = MakeTemplate("core-test/hat", {{"name", "Hat"}});
    eng::Template* figure = MakeTemplate("core-test/figure", {{"name", "Figure"}});
    const json record = {{"notImplemented", false}, {"respawnable", true},      {"prize", true},
                         {"key", "Batman"},         {"inGamePrefab", "core-test/figure"},
                         {"shopPrefab", "core-test/figure"}, {"hats", {"core-test/hat"}}, {"mesh", "core-test/body"}};
    CharacterInfo c;
    eng::LoadContext ctx;
    ctx.file = "characters.json";
    ASSERT_NO_THROW(eng::Codec<CharacterInfo>::Read(record, c, ctx));
    EXPECT_TRUE(c.respawnable);
    EXPECT_TRUE(c.prize);
    EXPECT_EQ(c.key, CharacterKey::Batman);
    // Pointer equality shows that the names resolved to the registered assets themselves, not to
    // new ones loaded under the same name.
    EXPECT_EQ(c.inGamePrefab, figure);
    EXPECT_EQ(c.shopPrefab, figure);
    EXPECT_EQ(c.hats, std::vector<eng::Template*>{hat});
    EXPECT_EQ(c.mesh, body);
}

// ----- the committed catalogue -----

// The committed catalogue read as the game scene's registry reads it: the scene's include expanded
// and the records (with every template they name) loaded through the engine's codecs.
class CommittedCatalogueTest : public PlayFixture {
protected:
    // A failed ASSERT here makes googletest skip the test body but still run TearDown, so the
    // asset root, which is shared by the whole process, is put back in either case.
    void SetUp() override {
        savedRoot = eng::Assets::Root();
        eng::Assets::SetRoot(SH_SOURCE_DIR "/assets");
        // The catalogue as the game scene's registry includes it.
        const json game = json::parse(eng::Assets::ReadFile("scenes/game.json"));
        // Points into game, which must stay alive until both includes are expanded. Only top-level
        // objects are searched, not their children, and if several had an S component the last
        // would be used.
        const json* registry = nullptr;
        for (const json& o : game["objects"])
            if (o.contains("components"))
                for (const json& c : o["components"])
                    if (c.value("type", "") == "S") registry = &c;
        ASSERT_NE(registry, nullptr) << "the game scene has a registry";
        const json weaponData = eng::ExpandIncludes((*registry)["weapons"], "scenes/game.json");
        const json characterData = eng::ExpandIncludes((*registry)["characters"], "scenes/game.json");

        eng::LoadContext read;
        read.file = "scenes/game.json";
        // Takes any work the codecs put off until a scene is complete. The records are read here
        // without a scene to finish that work, so the list has to stay empty.
        std::vector<std::function<void()>> deferred;
        read.deferred = &deferred;
        ASSERT_NO_THROW(eng::Codec<std::vector<WeaponInfo>>::Read(weaponData, weapons, read));
        ASSERT_NO_THROW(eng::Codec<std::vector<CharacterShopSet>>::Read(characterData, characters, read));
        EXPECT_TRUE(deferred.empty());
    }
    void TearDown() override { eng::Assets::SetRoot(savedRoot); }

    std::string savedRoot;
    std::vector<WeaponInfo> weapons;
    std::vector<CharacterShopSet> characters;
};

TEST_F(CommittedCatalogueTest, WeaponsCoverEveryKeyOnceWithTheGroupsAsWholeShopPages) {
    // Together with the 45 distinct keys below, this rules out repeats. It also makes the page
    // slices valid, since the furthest one ends at 18 + 9 = 27. The shop list built below has the
    // same length, because each weapon enters it in exactly one of the two loops.
    ASSERT_EQ(weapons.size(), 45u);
    std::set<WeaponKey> keys;
    for (const WeaponInfo& w : weapons) keys.insert(w.key);
    EXPECT_EQ(keys.size(), 45u) << "45 distinct keys";

    // The shop shows the catalogue with the prize weapons moved to the end, nine cards a page.
    std::vector<WeaponKey> shop;
    // Two passes keep the catalogue's order within each part. Skin-fill weapons stay in the first
    // part, so one placed among the groups would shift the pages.
    for (const WeaponInfo& w : weapons)
        if (!w.prize) shop.push_back(w.key);
    for (const WeaponInfo& w : weapons)
        if (w.prize) shop.push_back(w.key);
    struct Page {
        const char* name;
        std::span<const WeaponKey> keys;
        size_t first;
    };
    const Page pages[] = {{"starting set", WeaponGroups::Starting, 0},
                          {"group 1", WeaponGroups::Group1, 9},
                          {"group 2", WeaponGroups::Group2, 18}};
    for (const Page& p : pages) {
        ASSERT_EQ(p.keys.size(), 9u) << p.name;
        // Slices shop by position: group 2 is compared with cards 18 to 26, in order.
        EXPECT_EQ(std::vector<WeaponKey>(shop.begin() + long(p.first), shop.begin() + long(p.first + 9)),
                  std::vector<WeaponKey>(p.keys.begin(), p.keys.end()))
            << p.name;
        // And nine consecutive records of the catalogue itself.
        auto at = std::find_if(weapons.begin(), weapons.end(), [&](const WeaponInfo& w) { return w.key == p.keys[0]; });
        // The loop below reads nine records from at, so with 45 records it may start at index 36
        // at the latest. This check adds to the page check: a prize weapon standing in the middle
        // of a group is moved away in the shop's order but would break the run here.
        ASSERT_LE(at + 9, weapons.end()) << p.name;
        for (size_t i = 0; i < 9; ++i) EXPECT_EQ(at[long(i)].key, p.keys[i]) << p.name << " record " << i;
    }

    std::vector<WeaponKey> grouped;
    for (const Page& p : pages) grouped.insert(grouped.end(), p.keys.begin(), p.keys.end());
    size_t buyable = 0;
    for (const WeaponInfo& w : weapons) {
        SCOPED_TRACE(eng::EnumName(w.key));
        const bool inGroup = std::find(grouped.begin(), grouped.end(), w.key) != grouped.end();
        // Reward weapons need only a first tier, for the thrown weapon and the display model; the
        // stricter three-tier checks below are skipped for them.
        if (w.prize || w.skinFillReward) {
            EXPECT_FALSE(inGroup) << "a group holds only buyable weapons";
            ASSERT_FALSE(w.prefabsByTier.empty());
            EXPECT_NE(w.prefabsByTier[0], nullptr);
            ASSERT_FALSE(w.shopPrefabsByTier.empty());
            EXPECT_NE(w.shopPrefabsByTier[0], nullptr);
            continue;
        }
        ++buyable;
        EXPECT_TRUE(inGroup) << "every buyable weapon is in a group";
        // The shop upgrades it twice: three tiers of thrown weapon and of display model.
        ASSERT_EQ(w.prefabsByTier.size(), 3u);
        ASSERT_EQ(w.shopPrefabsByTier.size(), 3u);
        for (size_t tier = 0; tier < 3; ++tier) {
            EXPECT_NE(w.prefabsByTier[tier], nullptr) << "tier " << tier;
            EXPECT_NE(w.shopPrefabsByTier[tier], nullptr) << "tier " << tier;
        }
    }
    // Three groups of nine make 27. As every buyable weapon is in a group and keys are distinct,
    // this count means the groups hold nothing else; the other 18 weapons are rewards.
    EXPECT_EQ(buyable, 27u);

    // This form takes the list and a test as arguments, since the records sit in the fixture and
    // not in a registry.
    const std::vector<WeaponKey> prizes = WeaponInfo::RetrieveKeys(weapons, [](const WeaponInfo& w) { return w.prize; });
    EXPECT_FALSE(prizes.empty());
    // The first launch promises a skin-fill weapon that the starting set does not hold.
    std::vector<WeaponKey> starting(std::begin(WeaponGroups::Starting), std::end(WeaponGroups::Starting));
    // The starting set is passed as the owned weapons. No seed is set, so which key comes out is
    // left open and only the flag is checked.
    const RewardPick<WeaponKey> first = PickWeaponReward(weapons, starting, WeaponRewardType::SkinFillReward);
    EXPECT_FALSE(first.outOfRewards);
}

TEST_F(CommittedCatalogueTest, CharacterGroupsAreTheBuyableCardsOfTheFirstTwoPages) {
    std::vector<CharacterInfo> cards;
    // Pages are counted over all cards in a row, wherever one set ends and the next begins, so the
    // sets are flattened first.
    for (const CharacterShopSet& set : characters) cards.insert(cards.end(), set.characters.begin(), set.characters.end());
    EXPECT_LE(cards.size(), 18u) << "three pages of six";
    std::set<CharacterKey> keys;
    for (const CharacterInfo& c : cards) keys.insert(c.key);
    EXPECT_EQ(keys.size(), cards.size()) << "each key once";

    struct Group {
        const char* name;
        std::span<const CharacterKey> keys;
        size_t page;
    };
    const Group groups[] = {{"group 1", CharacterGroups::Group1, 0}, {"group 2", CharacterGroups::Group2, 1}};
    for (const Group& g : groups) {
        SCOPED_TRACE(g.name);
        ASSERT_GE(cards.size(), 6 * (g.page + 1));
        // Buyable: neither a prize nor unimplemented, and not the character every player starts with.
        std::set<CharacterKey> buyable;
        // Group 2 is page 1, cards 6 to 11. Unlike in the weapon shop, prizes keep their places,
        // so a page with prizes or unimplemented characters gives a group of fewer than six.
        for (size_t i = 6 * g.page; i < 6 * (g.page + 1); ++i)
            if (!cards[i].prize && !cards[i].notImplemented && cards[i].key != CharacterKey::Normal)
                buyable.insert(cards[i].key);
        // Sets are compared, so the order of keys inside a group is free.
        EXPECT_EQ(buyable, std::set<CharacterKey>(g.keys.begin(), g.keys.end()));
    }
    // Prizes exist to be won at boss levels.
    EXPECT_FALSE(RetrieveCharacterKeys(characters, [](const CharacterInfo& c) { return c.prize && !c.notImplemented; }).empty());
}
}  // namespace
