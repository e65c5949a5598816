/*
 * Walks the bot through one shop visit per scene as a state machine that moves on a little with
 * each call of Step. Idle picks what to buy and opens the shop, Opening and Paging bring the
 * card's page into view, Selecting taps the card and then the buy button, Buying waits for the
 * shop to settle, and Closing ends in Done. The state sits in the file-wide visit record:
 * waitUntil spaces the taps and stageStart tells how long a stage has lasted. A stage taps, then
 * reads the shop's own state to learn when to go on.
 */
#include "game/debug/AutoPlayShop.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/runtime/Script.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectNode.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/debug/AutoPlayAds.h"
#include "game/shop/CharacterCard.h"
#include "game/shop/CharacterInfo.h"
#include "game/shop/ShopPicks.h"
#include "game/shop/SkinShop.h"
#include "game/shop/WeaponCard.h"
#include "game/ui/InGameUI.h"

namespace {

// Idle goes straight to Done when there is nothing to buy; a stuck visit jumps to Closing from the
// stages between.
enum class Stage { Idle, Opening, Paging, Selecting, Buying, Closing, Done };

struct Visit {
    const SkinShop* shop = nullptr;  // the scene's shop this visit belongs to
    Stage stage = Stage::Idle;
    bool weapons = true;
    bool upgrade = false;
    int cardIndex = 0;  // in the shop's card list
    // Belongs to the scene of the shop above, so it must not be used once the scene's shop is
    // another one.
    eng::Object* card = nullptr;
    double waitUntil = 0.0;
    double stageStart = 0.0;
};
Visit visit;

// Script positions are top-left based; UI rects bottom-left.
void tapAt(eng::Script& script, eng::Object* o) {
    if (!o) return;
    auto* r = o->Get<eng::RectNode>();
    if (!r) return;
    const glm::vec2 c = r->Rect().Center();
    script.AddTap(eng::Time::unscaledTime, {c.x, script.screen.y - c.y});
}

// Restarts both clocks: nothing happens until the pause has passed, and the limits on a stage's
// length count from here.
void enter(Stage s, double pause = 0.35) {
    visit.stage = s;
    visit.stageStart = eng::Time::unscaledTime;
    visit.waitUntil = eng::Time::unscaledTime + pause;
}

bool buyableCharacter(const CharacterCard* c) {
    return c->Info() && !c->Bought() && !c->Info()->prize;
}
bool buyableWeapon(const WeaponCard* c) { return !c->IsBought() && !c->IsPrize() && !c->SkinReward(); }
// Upgrades are considered for tiers 0 and 1 only.
bool upgradableWeapon(const WeaponCard* c) {
    return c->IsBought() && !c->IsPrize() && !c->SkinReward() && c->Tier() <= 1;
}

// What the coins pay for now: a weapon card to buy from or upgrade, or a character card.
bool choose(SkinShop& shop, GameLogic& logic) {
    struct Option {
        bool weapons, upgrade;
        int index;
    };
    // One entry per card that qualifies, from both shops, so the kind with more cards comes up
    // more often: six weapon cards and two characters make a weapon six of eight entries.
    std::vector<Option> options;
    const int coins = logic.Coins();
    // The one weapon price decides for buying and upgrading alike.
    if (coins >= logic.WeaponPrice()) {
        const auto& cards = shop.WeaponCards();
        for (size_t i = 0; i < cards.size(); ++i) {
            if (buyableWeapon(cards[i])) options.push_back({true, false, int(i)});
            else if (upgradableWeapon(cards[i])) options.push_back({true, true, int(i)});
        }
    }
    if (coins >= logic.CharacterPrice()) {
        const auto& cards = shop.CharacterCards();
        for (size_t i = 0; i < cards.size(); ++i)
            if (buyableCharacter(cards[i])) options.push_back({false, false, int(i)});
    }
    if (options.empty()) return false;
    const Option& o = options[size_t(eng::Random::Range(0, int(options.size())))];
    visit.weapons = o.weapons;
    visit.upgrade = o.upgrade;
    visit.cardIndex = o.index;
    visit.card = o.weapons ? &shop.WeaponCards()[size_t(o.index)]->object()
                           : &shop.CharacterCards()[size_t(o.index)]->object();
    return true;
}

}  // namespace

bool AutoPlayShop::Step(eng::Script& script) {
    SkinShop* shop = S::SkinShop();
    GameLogic* logic = S::GameLogic();
    InGameUI* ui = S::InGameUI();
    if (!shop || !logic || !ui) return false;
    // Only the shop is given and the other fields take their defaults, so a new scene starts again
    // at Idle with no card.
    if (visit.shop != shop) visit = Visit{shop};
    const double now = eng::Time::unscaledTime;
    if (visit.stage == Stage::Done) return false;
    // A window over everything (the privacy question, an advertisement) is the advertisement bot's
    // to answer; the visit waits, its stage clock held, and goes on once the window is gone.
    if (AutoPlayAds::PanelOpen(ui->scene())) {
        visit.stageStart = now;
        // Leaves a short pause between the window's going and the next tap.
        visit.waitUntil = std::max(visit.waitUntil, now + 0.35);
        return false;
    }
    // A pause inside a visit keeps the bot busy, while in Idle it is free to throw.
    if (now < visit.waitUntil) return visit.stage != Stage::Idle;
    // A visit that gets stuck gives up and closes the shop.
    if (visit.stage != Stage::Idle && visit.stage != Stage::Closing && now - visit.stageStart > 6.0) {
        eng::Log::Info("autoplay: the shop visit got stuck; closing");
        if (shop->IsOpen()) shop->CloseShop();
        enter(Stage::Closing);
        return true;
    }
    switch (visit.stage) {
    case Stage::Idle: {
        // Only from the lobby, after the scene-start fade, with the shop's buttons up.
        if (ui->LobbyDeactivated() || eng::Time::TimeSinceSceneLoad() < 1.3f || shop->IsOpen()) return false;
        eng::Object* open = nullptr;
        if (!choose(*shop, *logic)) {
            // Done holds for the rest of the scene, so coins earned later do not start another
            // visit.
            visit.stage = Stage::Done;
            return false;
        }
        open = visit.weapons ? shop->weaponOpenButton : shop->characterOpenButton;
        if (!open || !open->ActiveInHierarchy()) {
            visit.stage = Stage::Done;
            return false;
        }
        eng::Trace::Event("autoplay_shop", {{"kind", visit.weapons ? "weapon" : "character"},
                                            {"action", visit.upgrade ? "upgrade" : "purchase"}});
        tapAt(script, open);
        enter(Stage::Opening, 0.6);
        return true;
    }
    case Stage::Opening:
        if (!shop->IsOpen() || shop->PageChanging()) return true;
        enter(Stage::Paging, 0.0);
        return true;
    case Stage::Paging: {
        if (shop->PageChanging()) return true;
        // A page's three columns sit at -85, 0 and 85 around its centre, 255 units a page.
        const int want = ShopPicks::NearestPage(visit.card->LocalPosition().x / ShopPicks::PageWidth);
        const int at = ShopPicks::NearestPage(shop->SliderValue());
        if (want == at) {
            tapAt(script, visit.card);
            enter(Stage::Selecting);
            return true;
        }
        // The button lists hold the character shop's button at 0 and the weapon shop's at 1.
        const size_t panel = visit.weapons ? 1 : 0;
        const auto& buttons = want > at ? shop->pageForwardButtons : shop->pageBackButtons;
        if (panel < buttons.size() && buttons[panel]) tapAt(script, &buttons[panel]->object());
        // One page per tap: the stage stays the same and compares the pages again after the pause.
        // Since stageStart is left alone, all the paging together has to fit into the six seconds.
        visit.waitUntil = now + 0.4;
        return true;
    }
    case Stage::Selecting: {
        const bool selected = visit.weapons ? shop->SelectedWeaponCard() && &shop->SelectedWeaponCard()->object() == visit.card
                                            : shop->SelectedCharacterCard() &&
                                                  &shop->SelectedCharacterCard()->object() == visit.card;
        if (!selected) {
            // The tap may have fallen between frames of a page change: try again.
            tapAt(script, visit.card);
            visit.waitUntil = now + 0.4;
            return true;
        }
        eng::Object* buy = visit.weapons ? (visit.upgrade ? shop->upgradeWeaponCoins : shop->purchaseWeaponCoins)
                                         : shop->purchaseCharacterCoins;
        // With the coin button hidden nothing is tapped, and the visit still goes on to close the
        // shop.
        if (buy && buy->ActiveInHierarchy()) tapAt(script, buy);
        enter(Stage::Buying, 0.5);
        return true;
    }
    case Stage::Buying:
        if (shop->WeaponBusy() || shop->CharacterBusy() || shop->PageChanging()) return true;
        // The upgrade effect plays for a moment before the shop closes.
        if (now - visit.stageStart < 1.2) return true;
        tapAt(script, visit.weapons ? &shop->closeButtons[1]->object() : &shop->closeButtons[0]->object());
        enter(Stage::Closing, 0.5);
        return true;
    case Stage::Closing:
        if (shop->IsOpen()) {
            // When the tap has not closed the shop in three seconds it is closed directly; the
            // stage ends only once the shop reports itself closed.
            if (now - visit.stageStart > 3.0) shop->CloseShop();
            return true;
        }
        visit.stage = Stage::Done;
        return false;
    case Stage::Done:
        return false;
    }
    return false;
}
