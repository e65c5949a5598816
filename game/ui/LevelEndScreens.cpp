// The level-end side of the in-game canvas: the earnings popup that opens after every win, and the
// one reward screen that follows it (boss reward, chest room or skin-progress fill), each of which
// ends the level through GameLogic's LoadNewLevel.
#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextOutline.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/services/Ads.h"
#include "game/shop/CharacterInfo.h"
#include "game/shop/WeaponInfo.h"
#include "game/ui/InGameUI.h"
#include "game/ui/PreviewStand.h"
#include "game/ui/SizeAnimation.h"
#include "game/ui/UI.h"

namespace {
// The helpers here accept null, so a screen with an unassigned object skips that step instead of
// crashing.
void show(eng::Object* o, bool on) {
    if (o) o->SetActive(on);
}

void setScale(eng::Object* o, float s) {
    if (o) o->SetLocalScale(glm::vec3(s));
}

// The first text label in an object's children (the coin displays keep their number there).
eng::Text* labelIn(eng::Object* o) { return o ? o->GetInChildren<eng::Text>(true) : nullptr; }

void setLabel(eng::Object* o, const std::string& text) {
    if (eng::Text* t = labelIn(o)) t->SetText(text);
}

// This flag is also what the Close methods test to ignore a second press, so it guards the flow as
// well as the button.
void setInteractable(eng::Object* o, bool on) {
    if (!o) return;
    if (auto* b = o->Get<eng::Button>()) b->interactable = on;
}

void setAlpha(eng::Graphic* g, float a) {
    if (g) g->color.a = a;
}

// A whole number, halves to the even neighbour (the way the progress figure rounds).
std::string wholeNumber(float v) { return std::to_string(int(std::nearbyint(v))); }

// The result may be null; callers test it before use, and where a figure must still be displayed
// they fall back to a fixed number.
GameLogic* logic() { return S::GameLogic(); }

// Key number over the whole chest room that wins the best reward, and the range of the large prize.
constexpr int kBestKeyMin = 5, kBestKeyMax = 8;
constexpr int kLargeCoinMin = 30, kLargeCoinMax = 40;
}  // namespace

// ----- set-up -----

void SkinRewardAttributes::Reflect(eng::Fields<SkinRewardAttributes>& f) {
    f.Field("popup", &SkinRewardAttributes::popup)
        .Field("shine", &SkinRewardAttributes::shine)
        .Field("prizeHolder", &SkinRewardAttributes::prizeHolder)
        .Field("skinCoinReward", &SkinRewardAttributes::skinCoinReward)
        .Field("percentageText", &SkinRewardAttributes::percentageText)
        .Field("claimText", &SkinRewardAttributes::claimText)
        .Field("scrollbar", &SkinRewardAttributes::scrollbar)
        .Field("claimButton", &SkinRewardAttributes::claimButton)
        .Field("noThanksButton", &SkinRewardAttributes::noThanksButton)
        .Field("slidingAreaImage", &SkinRewardAttributes::slidingAreaImage)
        .Field("handleImage", &SkinRewardAttributes::handleImage)
        .Field("adIcon", &SkinRewardAttributes::adIcon)
        .Field("buttonStartSize", &SkinRewardAttributes::buttonStartSize)
        .Field("buttonEndSize", &SkinRewardAttributes::buttonEndSize)
        .Field("shadowThickness", &SkinRewardAttributes::shadowThickness)
        .Field("outlineThickness", &SkinRewardAttributes::outlineThickness)
        .Field("slidingAreaStartMultiplier", &SkinRewardAttributes::slidingAreaStartMultiplier)
        .Field("slidingAreaEndMultiplier", &SkinRewardAttributes::slidingAreaEndMultiplier)
        .Field("handleStartMultiplier", &SkinRewardAttributes::handleStartMultiplier)
        .Field("handleEndMultiplier", &SkinRewardAttributes::handleEndMultiplier)
        .Field("appendablePercentageText", &SkinRewardAttributes::appendablePercentageText);
}

void InGameUI::reflectLevelEnd(eng::Fields<InGameUI>& f) {
    f.Field("endingPopupBackground", &InGameUI::endingPopupBackground)
        .Field("endingBackgroundImage", &InGameUI::endingBackgroundImage)
        .Field("endingTitleBackground", &InGameUI::endingTitleBackground)
        .Field("levelEndPopup", &InGameUI::levelEndPopup)
        .Field("earningsRewardX3", &InGameUI::earningsRewardX3)
        .Field("earningsNoThanks", &InGameUI::earningsNoThanks)
        .Field("coinEarningsText", &InGameUI::coinEarningsText)
        .Field("chestRoomPopup", &InGameUI::chestRoomPopup)
        .Field("chestCoinReward", &InGameUI::chestCoinReward)
        .Field("keys", &InGameUI::keys)
        .Field("bestKeyRewardObject", &InGameUI::bestKeyRewardObject)
        .Field("keysRewardX3", &InGameUI::keysRewardX3)
        .Field("keysRewardNoThanks", &InGameUI::keysRewardNoThanks)
        .Field("bossRewardPopup", &InGameUI::bossRewardPopup)
        .Field("characterRewardHolder", &InGameUI::characterRewardHolder)
        .Field("bossCoinReward", &InGameUI::bossCoinReward)
        .Field("characterRewardModel", &InGameUI::characterRewardModel)
        .Field("weaponRewardHolder", &InGameUI::weaponRewardHolder)
        .Field("bossReward", &InGameUI::bossReward)
        .Field("bossRewardNoThanks", &InGameUI::bossRewardNoThanks)
        .Field("skinReward", &InGameUI::skinReward);
}

// Connects each level-end button to its Close or Watch method. The bool passed on is true for the
// button that asks for a rewarded advertisement and false for the one that declines. The listeners
// hold a plain this pointer, so they may only fire while this component is alive.
void InGameUI::bindLevelEndControls() {
    // The Button has to sit on the object itself, since children are not searched; an object
    // without one is skipped.
    auto bind = [](eng::Object* o, std::function<void()> action) {
        if (!o) return;
        if (auto* b = o->Get<eng::Button>()) b->AddListener(std::move(action));
    };
    bind(earningsRewardX3, [this] { CloseLevelEndPopup(true); });
    bind(earningsNoThanks, [this] { CloseLevelEndPopup(false); });
    bind(keysRewardX3, [this] { WatchAdForKeys(); });
    bind(keysRewardNoThanks, [this] { CloseChestRoom(); });
    bind(bossReward, [this] { CloseBossRewardPopup(true); });
    bind(bossRewardNoThanks, [this] { CloseBossRewardPopup(false); });
    if (skinReward.claimButton) skinReward.claimButton->AddListener([this] { CloseSkinFill(true); });
    if (skinReward.noThanksButton) skinReward.noThanksButton->AddListener([this] { CloseSkinFill(false); });
}

// Puts the screens into the state their openers start from: popups hidden, backgrounds transparent
// and the delayed buttons at scale 0 so they can be grown in later. A new delayed button needs its
// zero scale set here too, or it would be visible before its opener reaches it.
void InGameUI::prepareLevelEndScreens() {
    show(endingPopupBackground, false);
    show(levelEndPopup, false);
    setAlpha(endingBackgroundImage, 0.0f);
    setAlpha(endingTitleBackground, 0.0f);
    setScale(earningsNoThanks, 0.0f);
    show(chestRoomPopup, false);
    show(keysRewardX3, false);
    setScale(keysRewardX3, 0.0f);
    setScale(keysRewardNoThanks, 0.0f);
    show(bossRewardPopup, false);
    show(characterRewardHolder, false);
    show(weaponRewardHolder, false);
    setScale(bossRewardNoThanks, 0.0f);
    show(skinReward.popup, false);
}

// Records which screen is open; an empty name means none. Opening one name straight over another
// sends no closed event for the first, so each close sequence passes an empty name before the next
// screen opens.
void InGameUI::setScreen(const std::string& name) {
    // Closing names the screen that was open and the level it ended.
    if (name.empty() && !openScreen.empty())
        eng::Trace::Event("screen", {{"name", openScreen}, {"state", "closed"}, {"level", level()}});
    // Stored only after the closed event above, which still needs the old name.
    openScreen = name;
    if (!name.empty()) eng::Trace::Event("screen", {{"name", name}, {"state", "open"}, {"level", level()}});
}

// ----- shared steps -----

void InGameUI::determineLevelEndConditions() {
    GameLogic* g = logic();
    if (!g) return;
    // BossLevelIndex must not be zero, as it is a divisor here. With an index of 5, a saved level
    // of 4 gives n = 5, a boss level with a character reward, while a saved level of 9 gives n =
    // 10, which also divides by 2 * 5 and so offers a weapon.
    const int n = g->saveData.level + 1;
    levelEndConditions.bossLevel = n % g->BossLevelIndex == 0;
    levelEndConditions.bossLevelWeaponReward = n % (2 * g->BossLevelIndex) == 0;
    // A save holding more than three keys (an older file, a key broken after this decision last
    // level) opens the room too, and the room clears them.
    levelEndConditions.chestRoom = g->ChestRoomDue();
    eng::Trace::Event("level_end_conditions", {{"level", g->saveData.level},
                                               {"boss", levelEndConditions.bossLevel},
                                               {"weapon_reward", levelEndConditions.bossLevelWeaponReward},
                                               {"chest_room", levelEndConditions.chestRoom}});
    eng::Trace::Event("keys", {{"count", g->saveData.chestKeyCount}});
}

// Callers await this and then read rewardedResult, which is cleared first so that a request that
// ends without a prize cannot show the outcome of an earlier one. The screen stays locked from the
// request until the advertisement call returns.
eng::Sequence InGameUI::WaitForRewardedAd() {
    screenLocked = true;
    // This request's own outcome: another wait in flight never reads this one's prize.
    rewardedResult = RewardedAdResult{};
    co_await Ads::ShowRewardedAd(&rewardedResult);
    screenLocked = false;
}

void InGameUI::deactivateButton(eng::Object* buttonObject) { setInteractable(buttonObject, false); }

// Collects the owned weapon keys and leaves the choice to the free function of the same name; the
// leading :: is needed because the plain name would find this member instead. With no catalogue it
// reports that rewards have run out, so the key beside it is only a filler and must not be
// granted.
RewardPick<WeaponKey> InGameUI::PickWeaponReward(WeaponRewardType rewardType) {
    std::vector<WeaponKey> owned;
    if (GameLogic* g = logic())
        for (const OwnedWeapon& w : g->saveData.ownedWeapons) owned.push_back(w.key);
    const auto* catalogue = S::Weapons();
    if (!catalogue) return {WeaponKey::Anvil, true};
    return ::PickWeaponReward(*catalogue, owned, rewardType);
}

// The character counterpart of PickWeaponReward, with the same rule that the key means nothing
// once outOfRewards is set. The boss popup passes true for pickPrizeKeys and the chest room passes
// false.
RewardPick<CharacterKey> InGameUI::PickCharacterReward(bool pickPrizeKeys) {
    std::vector<CharacterKey> owned;
    if (GameLogic* g = logic()) owned.assign(g->saveData.ownedCharacters.begin(), g->saveData.ownedCharacters.end());
    const auto* sets = S::Characters();
    if (!sets) return {CharacterKey::Normal, true};
    return ::PickCharacterReward(*sets, owned, pickPrizeKeys);
}

// ----- earnings popup -----

eng::Sequence InGameUI::openLevelEndPopup() {
    // Has to run before the popup can be closed, because closing it picks the next screen from
    // these conditions.
    determineLevelEndConditions();
    show(endingPopupBackground, true);
    show(levelEndPopup, true);
    const int coins = logic() ? logic()->CoinsThisLevel : 0;
    if (coinEarningsText) coinEarningsText->SetText(std::to_string(coins));
    setScreen("earnings");
    // The two fades are started without being awaited, so they run while the popup slides in.
    if (endingBackgroundImage) Start(UI::FadeImage(endingBackgroundImage, 0.0f, 0.9f, 2.0f));
    if (endingTitleBackground) Start(UI::FadeImage(endingTitleBackground, 0.0f, 0.5f, 2.0f));
    if (levelEndPopup) co_await UI::MoveElement(levelEndPopup, {500, 0, 0}, {0, 0, 0}, popupOpenCloseTime);
    // The decline button grows in only after this pause, while the reward button is there as soon
    // as the popup is.
    co_await eng::Seconds(2.5f);
    if (earningsNoThanks) co_await UI::ScaleUIElement(earningsNoThanks, 0.0f, 1.0f, buttonOpenCloseTime);
}

void InGameUI::CloseLevelEndPopup(bool rewardClaimed) {
    // Both buttons die with the first press; a second tap in the same frame finds them dead.
    if (earningsRewardX3 && earningsRewardX3->Get<eng::Button>() &&
        !earningsRewardX3->Get<eng::Button>()->interactable)
        return;
    Start(closeLevelEndPopup(rewardClaimed));
}

// Kills both buttons, settles the reward, slides the popup out and starts the one screen that
// comes next.
eng::Sequence InGameUI::closeLevelEndPopup(bool rewardClaimed) {
    deactivateButton(earningsRewardX3);
    deactivateButton(earningsNoThanks);
    GameLogic* g = logic();
    if (rewardClaimed) {
        co_await WaitForRewardedAd();
        if (rewardedResult.Rewarded() && g) {
            g->ReceiveEarningsReward();
            // The amount reported is four times the level's coins, so 120 coins are logged as 480.
            eng::Trace::Event("reward", {{"kind", "earnings_bonus"}, {"key", ""}, {"coins", 4 * g->CoinsThisLevel}});
        } else {
            // An advertisement that pays nothing still closes the popup; unlike in the chest room,
            // there is no second try.
            eng::Trace::Event("reward", {{"kind", "earnings_unpaid"}, {"key", ""}, {"coins", 0}});
        }
    } else {
        eng::Trace::Event("reward", {{"kind", "earnings_declined"}, {"key", ""}, {"coins", 0}});
        co_await eng::Seconds(0.5f);
    }
    if (levelEndPopup) co_await UI::MoveElement(levelEndPopup, {0, 0, 0}, {-500, 0, 0}, popupOpenCloseTime);
    // Only the popup is hidden. endingPopupBackground stays on behind the screen that follows.
    show(levelEndPopup, false);
    setScreen("");
    // The boss reward wins when both conditions hold. The chest room is then skipped for this
    // level, and the saved keys are not cleared on that path, since closeChestRoom is what resets
    // them here.
    if (levelEndConditions.bossLevel) Start(openBossRewardPopup());
    else if (levelEndConditions.chestRoom) Start(openChestRoom());
    else Start(openSkinFillWindow());
}

// ----- chest room -----

eng::Sequence InGameUI::openChestRoom() {
    show(chestRoomPopup, true);
    setScreen("chest_room");
    GameLogic* g = logic();
    const RewardPick<CharacterKey> pick = PickCharacterReward(false);
    // The flag is shared with the skin-progress window. That works because a level end opens
    // either the chest room or that window, and each sets the flag before using it.
    outOfSkinFillRewards = pick.outOfRewards;
    if (pick.outOfRewards) {
        // Hidden before the field is pointed at the coin display below, since the character's
        // object can no longer be reached through it afterwards.
        show(bestKeyRewardObject, false);
        show(chestCoinReward, true);
        // From here on, anything that uses the best reward object gets the coin display.
        bestKeyRewardObject = chestCoinReward;
        // Kept in a member so that the amount on the label is the amount spendChestKey pays. With
        // the fallback of 250, a drawn multiplier of 30 makes 7500 coins.
        chestRoomLargeCoinReward = (g ? g->CoinsFromChestRoom : 250) * eng::Random::Range(kLargeCoinMin, kLargeCoinMax + 1);
        setLabel(chestCoinReward, std::to_string(chestRoomLargeCoinReward));
    } else {
        show(chestCoinReward, false);
        // Remembered so that the winning key grants the same character the player sees on the
        // stand.
        currentChestRoomSkinReward = pick.key;
        if (bestKeyRewardObject)
            if (auto* stand = bestKeyRewardObject->GetInChildren<PreviewStand>(true)) stand->ShowCharacter(pick.key);
    }
    // Compared with totalKeysUsed, which runs on across refills. Counting from zero, the first
    // round covers keys 1 to 3, so a winning number of 5 or more is out of reach without at least
    // one refill; 5 and 6 fall in the second round, 7 and 8 in the third.
    chestRoomSkinRewardIndex = eng::Random::Range(kBestKeyMin, kBestKeyMax + 1);
    if (chestRoomPopup) co_await UI::MoveElement(chestRoomPopup, {500, 0, 0}, {0, 0, 0}, popupOpenCloseTime);
    // The keys are handed out only after the slide has finished.
    Start(assign3Keys());
}

// Polls once a frame until spendChestKey has brought the count down to zero, and ends at once if
// it is already there.
eng::Sequence InGameUI::waitForKeys() {
    while (remainingKeyCount > 0) co_await eng::NextFrame();
}

// Runs a round that can still be refilled: three keys, then the advertisement offer, then the
// decline button some time later. It serves the opening round and the one after the first refill.
eng::Sequence InGameUI::assign3Keys() {
    remainingKeyCount = 3;
    co_await waitForKeys();
    co_await eng::Seconds(1.5f);
    show(keysRewardX3, true);
    // Needed on the second round, because watchAdForKeys switched the button off when it was
    // pressed in the first.
    setInteractable(keysRewardX3, true);
    if (keysRewardX3)
        if (auto* size = keysRewardX3->Get<SizeAnimation>()) size->SetSize({1, 1, 1});
    if (keysRewardX3) co_await UI::ScaleUIElement(keysRewardX3, 0.0f, 1.0f, 3.0f);
    co_await eng::Seconds(2.0f);
    // CloseChestRoom ignores presses until this is set, so the room cannot be declined before the
    // offer has been on screen for a while.
    setInteractable(keysRewardNoThanks, true);
    if (keysRewardNoThanks) co_await UI::ScaleUIElement(keysRewardNoThanks, 0.0f, 1.0f, 3.0f);
}

// The round after the second refill. No further advertisement is offered, so the decline button is
// relabelled and becomes the way out of the room. With three keys a round, at most nine can be
// spent.
eng::Sequence InGameUI::assign3KeysFinalTime() {
    remainingKeyCount = 3;
    co_await waitForKeys();
    co_await eng::Seconds(1.0f);
    setLabel(keysRewardNoThanks, "continue");
    setInteractable(keysRewardNoThanks, true);
    if (keysRewardNoThanks) co_await UI::ScaleUIElement(keysRewardNoThanks, 0.0f, 1.0f, 3.0f);
}

void InGameUI::WatchAdForKeys() {
    // One advertisement at a time: a second tap while one loads or plays does nothing, so a
    // double tap can never pay two refills.
    if (adBusy || keyRewardsWatched >= 2) return;
    // Raised before the sequence starts and lowered by it once the wait is over. CloseChestRoom
    // checks it too.
    adBusy = true;
    Start(watchAdForKeys());
}

eng::Sequence InGameUI::watchAdForKeys() {
    // Both offers are dead while the advertisement loads and plays.
    deactivateButton(keysRewardX3);
    deactivateButton(keysRewardNoThanks);
    co_await WaitForRewardedAd();
    adBusy = false;
    if (rewardedResult.Rewarded()) {
        // Counted before the next round is chosen: the first paid refill gives 1 and starts
        // assign3Keys, the second gives 2 and starts the final round.
        keyRewardsWatched += 1;
        eng::Trace::Event("reward", {{"kind", "chest_refill"}, {"key", ""}, {"coins", 0}});
        Start(keyRewardsWatched > 1 ? assign3KeysFinalTime() : assign3Keys());
        // spendChestKey shrank the icons to nothing as the keys were used, so a refill has to
        // restore their scale.
        for (eng::Object* k : keys) setScale(k, 1.0f);
        // The offers go back to scale 0 so that the new round can grow them in again. Their
        // buttons were switched off above and stay dead until that round enables them.
        setScale(keysRewardX3, 0.0f);
        show(keysRewardX3, false);
        setScale(keysRewardNoThanks, 0.0f);
        eng::Trace::Event("chest_keys", {{"remaining", remainingKeyCount}});
    } else {
        // Nothing changes: both offers come back for another try or the decline.
        setInteractable(keysRewardX3, true);
        setInteractable(keysRewardNoThanks, true);
    }
}

// Uses up one key and pays its prize on the spot, so closing the room later has nothing left to
// grant. One key in the room, the one whose running number equals chestRoomSkinRewardIndex, wins
// the best prize; the others pay a small sum.
void InGameUI::spendChestKey() {
    GameLogic* g = logic();
    remainingKeyCount -= 1;
    // Unlike remainingKeyCount, this is not reset by a refill, which is what lets the winning
    // number lie in a later round.
    totalKeysUsed += 1;
    if (totalKeysUsed != chestRoomSkinRewardIndex) {
        spawnChestRoomSkinReward = false;
        // The extra comes in steps of 40: with a base of 250, a draw of 2 pays 330.
        currentChestRoomGoldReward = (g ? g->CoinsFromChestRoom : 250) + 40 * eng::Random::Range(0, 4);
        if (g) g->ReceiveChestReward(currentChestRoomGoldReward);
        eng::Trace::Event("reward", {{"kind", "chest_coins"}, {"key", ""}, {"coins", currentChestRoomGoldReward}});
    } else {
        spawnChestRoomSkinReward = true;
        // With no character left to win, the winning key pays the large sum already written on the
        // label.
        if (outOfSkinFillRewards) {
            if (g) g->ReceiveCoinReward(chestRoomLargeCoinReward);
            eng::Trace::Event("reward", {{"kind", "chest_large_coins"}, {"key", ""}, {"coins", chestRoomLargeCoinReward}});
        } else {
            if (g) g->ReceiveChestReward(currentChestRoomSkinReward);
            eng::Trace::Event("reward", {{"kind", "chest_character"},
                                         {"key", eng::EnumName(currentChestRoomSkinReward)},
                                         {"coins", 0}});
        }
    }
    // The count was lowered above, so it is now the index of the icon to remove: the first key of
    // a round leaves 2 and shrinks keys[2], and the last shrinks keys[0]. The bounds test covers a
    // list with fewer icons than keys.
    if (remainingKeyCount >= 0 && remainingKeyCount < int(keys.size()) && keys[size_t(remainingKeyCount)])
        Start(UI::ScaleUIElement(keys[size_t(remainingKeyCount)], 1.0f, 0.0f, 4.0f));
    eng::Trace::Event("chest_keys", {{"remaining", remainingKeyCount}});
}

void InGameUI::CloseChestRoom() {
    // Leaving now would load a new level while watchAdForKeys is still waiting for its result.
    if (adBusy) return;
    if (keysRewardNoThanks && keysRewardNoThanks->Get<eng::Button>() &&
        !keysRewardNoThanks->Get<eng::Button>()->interactable)
        return;
    Start(closeChestRoom());
}

eng::Sequence InGameUI::closeChestRoom() {
    deactivateButton(keysRewardX3);
    deactivateButton(keysRewardNoThanks);
    if (chestRoomPopup) co_await UI::MoveElement(chestRoomPopup, {0, 0, 0}, {-500, 0, 0}, popupOpenCloseTime);
    show(chestRoomPopup, false);
    setScreen("");
    co_await eng::Seconds(0.5f);
    if (GameLogic* g = logic()) {
        // Cleared before the new level loads, so its key count starts from nothing. The count is
        // set to zero, not lowered by three, so surplus keys are dropped too.
        g->saveData.chestKeyCount = 0;
        eng::Trace::Event("keys", {{"count", 0}});
        g->LoadNewLevel();
    }
}

// ----- boss reward -----

eng::Sequence InGameUI::openBossRewardPopup() {
    show(bossRewardPopup, true);
    // All three displays are hidden first, because just one of them is turned on below.
    show(characterRewardHolder, false);
    show(weaponRewardHolder, false);
    show(bossCoinReward, false);
    setScreen("boss_reward");
    GameLogic* g = logic();
    if (levelEndConditions.bossLevelWeaponReward) {
        const RewardPick<WeaponKey> pick = PickWeaponReward(WeaponRewardType::Prize);
        // When this is set the stored key is only a filler, which is why the events below send an
        // empty key and the close sequence tests the flag before touching the key.
        outOfBossRewards = pick.outOfRewards;
        currentBossWeaponReward = pick.key;
        if (!pick.outOfRewards) {
            show(weaponRewardHolder, true);
            if (weaponRewardHolder)
                if (auto* stand = weaponRewardHolder->GetInChildren<PreviewStand>(true)) stand->ShowWeapon(pick.key, 0);
        }
    } else {
        const RewardPick<CharacterKey> pick = PickCharacterReward(true);
        outOfBossRewards = pick.outOfRewards;
        currentBossCharacterReward = pick.key;
        if (!pick.outOfRewards) {
            show(characterRewardHolder, true);
            if (characterRewardHolder)
                if (auto* stand = characterRewardHolder->GetInChildren<PreviewStand>(true)) stand->ShowCharacter(pick.key);
        }
    }
    eng::Trace::Event("boss_offer", {{"kind", levelEndConditions.bossLevelWeaponReward ? "weapon" : "character"},
                                     {"key", outOfBossRewards ? "" : levelEndConditions.bossLevelWeaponReward
                                                                        ? eng::EnumName(currentBossWeaponReward)
                                                                        : eng::EnumName(currentBossCharacterReward)},
                                     {"coins", outOfBossRewards ? (g ? g->CoinsFromBossReward : 7000) : 0}});
    // Uses the same figure as the event above and the payout in closeBossRewardPopup; 7000 is
    // shown only when there is no GameLogic.
    if (outOfBossRewards) {
        show(bossCoinReward, true);
        setLabel(bossCoinReward, std::to_string(g ? g->CoinsFromBossReward : 7000));
    }
    if (bossRewardPopup) co_await UI::MoveElement(bossRewardPopup, {500, 0, 0}, {0, 0, 0}, popupOpenCloseTime);
    // As in the earnings popup, the decline button is held back after the slide.
    co_await eng::Seconds(2.5f);
    if (bossRewardNoThanks) co_await UI::ScaleUIElement(bossRewardNoThanks, 0.0f, 1.0f, buttonOpenCloseTime);
}

void InGameUI::CloseBossRewardPopup(bool rewardClaimed) {
    // Testing one button is enough, since closeBossRewardPopup switches both off together.
    if (bossReward && bossReward->Get<eng::Button>() && !bossReward->Get<eng::Button>()->interactable) return;
    Start(closeBossRewardPopup(rewardClaimed));
}

// Pays or declines the stored offer, then slides the popup out and loads the next level. Each
// outcome sends one reward event.
eng::Sequence InGameUI::closeBossRewardPopup(bool rewardClaimed) {
    deactivateButton(bossReward);
    deactivateButton(bossRewardNoThanks);
    GameLogic* g = logic();
    const bool weapon = levelEndConditions.bossLevelWeaponReward;
    if (rewardClaimed) {
        co_await WaitForRewardedAd();
        if (rewardedResult.Rewarded() && g) {
            // Tested before the kind of item, because the stored key may be granted only when a
            // real item was on offer.
            if (outOfBossRewards) {
                g->ReceiveCoinReward(g->CoinsFromBossReward);
                eng::Trace::Event("reward", {{"kind", "boss_coins"}, {"key", ""}, {"coins", g->CoinsFromBossReward}});
            } else if (weapon) {
                g->ReceiveBossReward(currentBossWeaponReward);
                eng::Trace::Event("reward", {{"kind", "boss_weapon"}, {"key", eng::EnumName(currentBossWeaponReward)},
                                             {"coins", 0}});
            } else {
                g->ReceiveBossReward(currentBossCharacterReward);
                eng::Trace::Event("reward", {{"kind", "boss_character"},
                                             {"key", eng::EnumName(currentBossCharacterReward)},
                                             {"coins", 0}});
            }
        } else {
            // An advertisement without a prize grants nothing and is not passed on as a decline,
            // yet the popup closes all the same.
            eng::Trace::Event("reward", {{"kind", "boss_unpaid"}, {"key", ""}, {"coins", 0}});
        }
    } else {
        // Coins leave nothing to decline, and the filler key must not be recorded as a lost item.
        if (!outOfBossRewards && g) {
            if (weapon) g->DeclineBossReward(currentBossWeaponReward);
            else g->DeclineBossReward(currentBossCharacterReward);
        }
        eng::Trace::Event("reward", {{"kind", "boss_declined"},
                                     {"key", outOfBossRewards ? ""
                                             : weapon         ? eng::EnumName(currentBossWeaponReward)
                                                              : eng::EnumName(currentBossCharacterReward)},
                                     {"coins", 0}});
    }
    if (bossRewardPopup) co_await UI::MoveElement(bossRewardPopup, {0, 0, 0}, {-500, 0, 0}, popupOpenCloseTime);
    show(bossRewardPopup, false);
    // The closed event reports the current level, so it has to go out before LoadNewLevel.
    setScreen("");
    co_await eng::Seconds(0.5f);
    if (g) g->LoadNewLevel();
}

// ----- skin-progress fill -----

void SkinRewardAttributes::initialize(bool outOfRewards) {
    show(shine, false);
    show(skinCoinReward, false);
    setAlpha(claimText, 0.0f);
    setAlpha(adIcon, 0.0f);
    GameLogic* g = logic();
    // Progress is held in percent and the bar takes a fraction, so 45 becomes 0.45.
    if (scrollbar) scrollbar->SetSize(g ? g->SkinProgress() / 100.0f : 0.0f);
    if (claimButton) claimButton->interactable = false;
    if (noThanksButton) {
        // Grown in (and live) only at the end of the fill.
        noThanksButton->object().SetLocalScale(glm::vec3(0.0f));
        noThanksButton->interactable = false;
    }
    if (outOfRewards) {
        show(skinCoinReward, true);
        setLabel(skinCoinReward, std::to_string(g ? g->CoinsFromSkinProgress : 6000));
        show(prizeHolder, false);
    } else {
        show(prizeHolder, true);
        if (prizeHolder)
            if (auto* stand = prizeHolder->GetInChildren<PreviewStand>(true)) {
                // A silhouette until the bar is full.
                stand->SetLocked(true);
                stand->ShowWeapon(g ? g->SkinFillKey() : WeaponKey::Nokia, 0);
                // Taken after ShowWeapon, so that it refers to the model of the weapon just put on
                // the stand.
                instance = stand->Model();
            }
    }
}

void SkinRewardAttributes::unlockObject() {
    // The preview takes the look of an owned skin: out of the locked silhouette into its colours.
    if (prizeHolder)
        if (auto* stand = prizeHolder->GetInChildren<PreviewStand>(true)) stand->SetLocked(false);
    show(shine, true);
}

// Slides the window in, animates this level's progress, and only then adds it to the save. A full
// bar reveals the prize and brings the claim button to life; otherwise the decline button is the
// only way on.
eng::Sequence InGameUI::openSkinFillWindow() {
    GameLogic* g = logic();
    show(skinReward.popup, true);
    setScreen("skin_fill");
    // Only outOfRewards is used from this pick. The weapon on offer is the one GameLogic keeps as
    // SkinFillKey, since it has to stay the same while the bar fills over several levels.
    const RewardPick<WeaponKey> pick = PickWeaponReward(WeaponRewardType::SkinFillReward);
    outOfSkinFillRewards = pick.outOfRewards;
    // The weapon on offer must still be one to win: one already owned (won elsewhere, bought) or
    // unknown to the catalogue is redrawn; the bar keeps its progress.
    if (g) g->CheckSkinFillReward();
    // Must follow the check above, because the preview shows whatever SkinFillKey returns at this
    // moment.
    skinReward.Initialize(outOfSkinFillRewards);

    const float startProgress = g ? g->saveData.skinProgress : 0.0f;
    // Used for the animation alone. The clamp stops the bar at its end: 80 plus 25 draws up to
    // 100, not 105.
    const float endProgress = std::clamp(startProgress + (g ? g->SkinProgressPerLevel : 25.0f), 0.0f, 100.0f);
    if (skinReward.scrollbar) skinReward.scrollbar->SetSize(startProgress / 100.0f);
    if (skinReward.percentageText) skinReward.percentageText->SetText(wholeNumber(startProgress));
    if (skinReward.popup) co_await UI::MoveElement(skinReward.popup, {500, 0, 0}, {0, 0, 0}, popupOpenCloseTime);
    co_await eng::Seconds(0.2f);

    // The fill lasts one second whatever the frame rate. Going from 50 to 75, a step of 0.4 shows
    // 60 and a bar size of 0.6. The clamp below makes the last frame land exactly on endProgress
    // even when step overshoots 1.
    float step = 0.0f;
    do {
        step += eng::Time::deltaTime;
        const float value = startProgress + (endProgress - startProgress) * std::clamp(step, 0.0f, 1.0f);
        if (skinReward.scrollbar) skinReward.scrollbar->SetSize(value / 100.0f);
        if (skinReward.percentageText)
            skinReward.percentageText->SetText(wholeNumber(value) + skinReward.appendablePercentageText);
        co_await eng::NextFrame();
    } while (step < 1.0f);

    // The save changes only here, after the animation, which is why startProgress was read from it
    // earlier.
    if (g) g->AddSkinProgress();
    eng::Trace::Event("skin_progress", {{"from", startProgress}, {"to", g ? g->saveData.skinProgress : 0.0f}});

    // Decided by the saved progress, not by the figure drawn in the animation.
    if (g && g->saveData.skinProgress >= 100.0f) {
        co_await eng::Seconds(0.2f);
        // Skipped for a coin offer, which has no silhouette to reveal.
        if (!outOfSkinFillRewards) skinReward.UnlockObject();
        // Looked up once ahead of the loop; each of the three may be missing, and its part of the
        // animation is then left out.
        eng::RectNode* rect = skinReward.claimButton ? skinReward.claimButton->object().Get<eng::RectNode>() : nullptr;
        eng::Shadow* drop = skinReward.claimButton ? skinReward.claimButton->object().Get<eng::Shadow>() : nullptr;
        eng::TextOutline* line =
            skinReward.claimButton ? skinReward.claimButton->object().Get<eng::TextOutline>() : nullptr;
        // The second animation reuses the counter, so it has to start from zero again. Over one
        // second the claim button grows, the percentage fades out and the claim text fades in at
        // the same rate.
        step = 0.0f;
        do {
            step += eng::Time::deltaTime;
            const float t = std::clamp(step, 0.0f, 1.0f);
            if (rect) rect->sizeDelta = skinReward.buttonStartSize + (skinReward.buttonEndSize - skinReward.buttonStartSize) * t;
            setAlpha(skinReward.percentageText, 1.0f - t);
            setAlpha(skinReward.claimText, t);
            setAlpha(skinReward.adIcon, t);
            // The shadow drops straight down as it grows: a thickness of 8 at half time gives an
            // offset of (0, -4).
            if (drop) drop->effectDistance = glm::vec2(0.0f, -1.0f) * (skinReward.shadowThickness * t);
            if (line) line->effectDistance = skinReward.outlineThickness * t;
            co_await eng::NextFrame();
        } while (step < 1.0f);
        if (skinReward.claimButton) {
            if (auto* size = skinReward.claimButton->object().Get<SizeAnimation>()) size->Play(true);
            // Enabled only now, when the button has its final size, so CloseSkinFill ignores a
            // claim pressed during the animation.
            skinReward.claimButton->interactable = true;
        }
        if (skinReward.noThanksButton) setLabel(&skinReward.noThanksButton->object(), "lose reward");
        // Together the two waits hold the decline button back for 2.5 seconds when there is a
        // prize to claim, against half a second below when there is none.
        co_await eng::Seconds(2.0f);
        co_await eng::Seconds(0.5f);
    } else {
        co_await eng::Seconds(0.5f);
    }
    if (skinReward.noThanksButton) {
        // Set for a full and a partly filled bar alike, as both can be left through this button.
        skinReward.noThanksButton->interactable = true;
        co_await UI::ScaleUIElement(&skinReward.noThanksButton->object(), 0.0f, 1.0f, buttonOpenCloseTime);
    }
}

void InGameUI::CloseSkinFill(bool rewardReceived) {
    // The pressed button must still be live: the first press kills both.
    eng::Button* pressed = rewardReceived ? skinReward.claimButton : skinReward.noThanksButton;
    // Each path tests its own button, unlike the other popups, because on a partly filled bar the
    // claim button is dead while the decline button has to work.
    if (pressed && !pressed->interactable) return;
    Start(closeSkinFill(rewardReceived));
}

// Settles the window in one of three ways: a claim paid by advertisement, a full bar declined, or
// a partly filled bar simply closed. Then it slides out and loads the next level.
eng::Sequence InGameUI::closeSkinFill(bool rewardReceived) {
    if (skinReward.claimButton) deactivateButton(&skinReward.claimButton->object());
    if (skinReward.noThanksButton) deactivateButton(&skinReward.noThanksButton->object());
    GameLogic* g = logic();
    if (rewardReceived) {
        co_await WaitForRewardedAd();
        if (rewardedResult.Rewarded() && g) {
            if (outOfSkinFillRewards) {
                g->ReceiveSkinFillCoins(g->CoinsFromSkinProgress);
                eng::Trace::Event("reward", {{"kind", "skin_fill_coins"}, {"key", ""}, {"coins", g->CoinsFromSkinProgress}});
            } else {
                // Read before the reward is taken, so the event names the weapon that was on offer
                // even if GameLogic then moves on to another; the decline below does the same.
                const WeaponKey won = g->SkinFillKey();
                g->ReceiveSkinFillReward();
                eng::Trace::Event("reward", {{"kind", "skin_fill_weapon"}, {"key", eng::EnumName(won)}, {"coins", 0}});
            }
        } else {
            // The bar is not declined here, so neither DeclineSkinFillReward nor a payout runs
            // after an unpaid advertisement.
            eng::Trace::Event("reward", {{"kind", "skin_fill_unpaid"}, {"key", ""}, {"coins", 0}});
        }
    } else if (g && g->saveData.skinProgress >= 100.0f) {
        // Declining a full bar loses its prize and restarts the bar; a coin offer (no weapon left
        // to win) records no weapon as one to unlock by advertisement.
        const WeaponKey lost = g->SkinFillKey();
        g->DeclineSkinFillReward();
        eng::Trace::Event("reward", {{"kind", "skin_fill_declined"},
                                     {"key", outOfSkinFillRewards ? "" : eng::EnumName(lost)},
                                     {"coins", 0}});
    } else {
        // The bar was not full, so nothing is lost and the saved progress carries on into the next
        // level.
        eng::Trace::Event("reward", {{"kind", "skin_fill_closed"}, {"key", ""}, {"coins", 0}});
    }
    if (skinReward.popup) co_await UI::MoveElement(skinReward.popup, {0, 0, 0}, {-500, 0, 0}, popupOpenCloseTime);
    // Sent before LoadNewLevel so that the closed event still carries the level that has just
    // ended.
    setScreen("");
    if (g) g->LoadNewLevel();
}
