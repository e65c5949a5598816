/*
 * Gets the bot past the popups between rooms by reading which one is up and tapping one of its
 * buttons. Step drops old decisions when the scene changes, leaves the frame to an open
 * advertisement panel, waits out the reading time and then handles the screen by its name. A
 * choice between advertisement and decline is drawn once and kept in decidedFor and takeAd, so
 * that later frames wait for the same button instead of drawing again. All taps share one clock,
 * nextTap, which keeps them apart.
 */
#include "game/debug/AutoPlayScreens.h"

#include "game/debug/AutoPlayAds.h"

#include <algorithm>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/runtime/Script.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectNode.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/ui/Chest.h"
#include "game/ui/InGameUI.h"

namespace {
// Between two taps of the bot on a screen (a person reads, then presses).
constexpr double kTapGap = 0.4;
constexpr double kReadTime = 0.8;

// A button the player can press now: shown, grown in, interactable.
eng::Button* pressable(eng::Object* o) {
    if (!o || !o->ActiveInHierarchy()) return nullptr;
    auto* b = o->Get<eng::Button>();
    if (!b || !b->IsInteractable()) return nullptr;
    // Buttons grow in by scale, so one below nine tenths of its parent's scale is still growing:
    // under a parent at 0.5 it counts from 0.45 on.
    if (o->LossyScale().x < 0.9f * (o->Parent() ? o->Parent()->LossyScale().x : 1.0f)) return nullptr;
    return b;
}

}  // namespace

std::string AutoPlayScreens::VisibleScreen() {
    InGameUI* ui = S::InGameUI();
    if (!ui) return "";
    // Asked first, so the rating popup wins over a screen that is open at the same time.
    if (ui->ratingsPopup && ui->ratingsPopup->ActiveInHierarchy()) return "rating";
    return ui->OpenScreen();
}

bool AutoPlayScreens::choose(const std::string& screen) {
    // A second call with the same screen name gives the stored answer; a new draw needs another
    // name or a cleared decidedFor.
    if (decidedFor != screen) {
        decidedFor = screen;
        takeAd = eng::Random::Range(0, 2) == 1;
        eng::Trace::Event("bot_choice", {{"screen", screen}, {"choice", takeAd ? "advertisement" : "decline"}});
    }
    return takeAd;
}

bool AutoPlayScreens::tap(eng::Script& script, double now, eng::Object* button, const char* screen, const char* action) {
    if (!button) return false;
    auto* rect = button->Get<eng::RectNode>();
    if (!rect) return false;
    const eng::UIRect r = rect->Rect();
    const glm::vec2 c = 0.5f * (r.min + r.max);
    script.AddTap(now, {c.x, script.screen.y - c.y});
    eng::Trace::Event("bot_tap", {{"screen", screen}, {"action", action}});
    // Moves only when a tap was sent, so a missing button costs no waiting time.
    nextTap = now + kTapGap;
    return true;
}

bool AutoPlayScreens::Step(eng::Script& script, double now) {
    InGameUI* ui = S::InGameUI();
    GameLogic* logic = S::GameLogic();
    if (!ui || !logic) return false;
    // A new scene: every decision starts afresh.
    const long serial = long(reinterpret_cast<intptr_t>(logic));
    if (serial != sceneSerial) {
        sceneSerial = serial;
        decidedFor.clear();
        chestRoomBatch = -1;
    }
    // An advertisement panel over the screens is the advertisement bot's to close.
    if (AutoPlayAds::PanelOpen(ui->scene())) return false;
    const std::string screen = VisibleScreen();
    if (screen != lastScreen) {
        // A screen that just opened is read before anything on it is pressed.
        lastScreen = screen;
        if (!screen.empty()) nextTap = std::max(nextTap, now + kReadTime);
    }
    // Once the level is won the bot counts as busy even with no screen up, so it throws nothing
    // before the popup comes.
    if (screen.empty()) return logic->Won();
    if (now < nextTap) return true;

    if (screen == "rating") {
        tap(script, now, ui->ratingsCloseButton ? &ui->ratingsCloseButton->object() : nullptr, "rating", "close");
        return true;
    }
    if (screen == "earnings") {
        const bool ad = choose("earnings");
        // Nothing is tapped until the chosen button can be pressed; the next frames try again with
        // the same choice.
        if (ad && pressable(ui->earningsRewardX3)) tap(script, now, ui->earningsRewardX3, "earnings", "advertisement");
        else if (!ad && pressable(ui->earningsNoThanks)) tap(script, now, ui->earningsNoThanks, "earnings", "decline");
        return true;
    }
    if (screen == "chest_room") {
        if (ui->RemainingKeyCount() > 0) {
            // A closed chest, any of them.
            std::vector<Chest*> chests;
            if (ui->chestRoomPopup) ui->chestRoomPopup->GetAllInChildren(chests);
            std::vector<Chest*> closed;
            for (Chest* c : chests)
                if (!c->spent && pressable(&c->object())) closed.push_back(c);
            if (!closed.empty())
                tap(script, now, &closed[size_t(eng::Random::Range(0, int(closed.size())))]->object(), "chest_room",
                    "chest");
            return true;
        }
        // A refill watched since the last decision calls for a new draw.
        if (chestRoomBatch != ui->KeyRewardsWatched()) {
            chestRoomBatch = ui->KeyRewardsWatched();
            decidedFor.clear();
        }
        const bool ad = choose("chest_room");
        if (ad && pressable(ui->keysRewardX3)) tap(script, now, ui->keysRewardX3, "chest_room", "advertisement");
        else if (pressable(ui->keysRewardNoThanks) && (!ad || !ui->keysRewardX3 || !ui->keysRewardX3->ActiveInHierarchy()))
            tap(script, now, ui->keysRewardNoThanks, "chest_room", "decline");
        return true;
    }
    if (screen == "boss_reward") {
        const bool ad = choose("boss_reward");
        if (ad && pressable(ui->bossReward)) tap(script, now, ui->bossReward, "boss_reward", "advertisement");
        else if (!ad && pressable(ui->bossRewardNoThanks)) tap(script, now, ui->bossRewardNoThanks, "boss_reward", "decline");
        return true;
    }
    if (screen == "skin_fill") {
        eng::Object* no = ui->skinReward.noThanksButton ? &ui->skinReward.noThanksButton->object() : nullptr;
        eng::Object* claim = ui->skinReward.claimButton ? &ui->skinReward.claimButton->object() : nullptr;
        // The decline grows in last: until then the window is still filling.
        if (!pressable(no)) return true;
        // The claim button is tested before the draw, so no decision is made while there is
        // nothing to claim.
        if (pressable(claim) && choose("skin_fill")) tap(script, now, claim, "skin_fill", "advertisement");
        else tap(script, now, no, "skin_fill", "decline");
        return true;
    }
    // A screen name not handled above still holds the throwing back.
    return true;
}
