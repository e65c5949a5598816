/*
 * Runs a reward chest from tap to prize: a key is spent, the lid swings open, the prize is filled
 * in, then it grows while the chest shrinks away, and particles and a coin burst finish the show.
 * The steps are sequences awaited one after another, sharing rewardTransform and
 * rewardScaleFactor, which must be settled before the growing starts. The coin burst is a separate
 * component that throws its child nodes outwards and hides them again.
 */
#include "game/ui/Chest.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/Text.h"
#include "game/core/S.h"
#include "game/ui/InGameUI.h"
#include "game/ui/PreviewStand.h"

namespace {
glm::quat aboutZ(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)); }
glm::quat aboutY(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)); }
}  // namespace

void Chest::Reflect(eng::Fields<Chest>& f) {
    f.Field("lid", &Chest::lid)
        .Field("rewardTransform", &Chest::rewardTransform)
        .Field("coinText", &Chest::coinText)
        .Field("openingParticles", &Chest::openingParticles)
        .Field("rewardScaleFactor", &Chest::rewardScaleFactor)
        .Field("bestRewardTemplate", &Chest::bestRewardTemplate);
}

void Chest::OnCreate() {
    // Only x is kept, and scaleReward() applies it to all three axes, so the chest is expected to
    // be scaled uniformly.
    restScale = object().LocalScale().x;
    // The chest's tap control is the button on its own object.
    if (auto* b = object().Get<eng::Button>()) b->AddListener([this] { Open(); });
}

void Chest::OnStart() {
    // Hidden by zero scale rather than deactivated; scaleReward() grows it from there.
    if (rewardTransform) rewardTransform->SetLocalScale(glm::vec3(0.0f));
}

void Chest::Open() { Start(open()); }

eng::Sequence Chest::open() {
    InGameUI* ui = S::InGameUI();
    // With no key left the chest stays unspent, so a later tap can still open it.
    if (spent || !ui || ui->RemainingKeyCount() <= 0) co_return;
    // Set before the first wait, so a second tap during the animation cannot spend another key.
    spent = true;
    ui->SpendChestKey();
    // Read at once: the room's values belong to this chest's key only until the next key is spent.
    const bool spawn = ui->SpawnChestRoomSkinReward();
    const std::string coins = std::to_string(ui->CurrentChestRoomGoldReward());
    co_await openLid();

    if (spawn) {
        eng::Object* parent = object().Parent();
        eng::Object* copy = nullptr;
        if (bestRewardTemplate) copy = scene().Instantiate(*bestRewardTemplate, parent);
        if (copy) {
            // Redirects scaleReward() to the new copy. It is a sibling of the chest, so the
            // chest's shrinking does not shrink it.
            rewardTransform = copy;
            copy->SetLocalScale(glm::vec3(0.0f));
            const glm::vec3 at = object().LocalPosition();
            eng::Object* coinsPart = copy->Find("Coins");
            eng::Object* characterPart = copy->Find("Character");
            if (ui->outOfSkinFillRewards) {
                if (coinsPart) coinsPart->SetActive(true);
                if (characterPart) characterPart->SetActive(false);
                if (coinsPart)
                    if (auto* t = coinsPart->GetInChildren<eng::Text>(true))
                        t->SetText(std::to_string(ui->ChestRoomLargeCoinReward()));
                copy->SetLocalPose(at, glm::quat(1, 0, 0, 0));
                rewardScaleFactor = 0.75f;
            } else {
                if (coinsPart) coinsPart->SetActive(false);
                if (characterPart) characterPart->SetActive(true);
                if (auto* stand = copy->GetInChildren<PreviewStand>(true)) {
                    stand->ShowCharacter(ui->currentChestRoomSkinReward);
                    stand->SetLocked(false);
                }
                // The character stands a little below the chest's centre, facing the player.
                copy->SetLocalPose(at + glm::vec3(0, -90, 0), aboutY(180.0f));
                copy->SetLayerRecursively(5);
                rewardScaleFactor = 1.0f;
            }
            if (auto* r = copy->Get<eng::RectNode>()) r->SetAnchoredPosition(glm::vec2(copy->LocalPosition()));
        }
    } else if (coinText) {
        coinText->SetText(coins);
    }
    co_await scaleReward();
}

eng::Sequence Chest::openLid() {
    float step = 0.0f;
    for (;;) {
        // Three per second opens the lid in about a third of a second; after 0.1 s the step is 0.3
        // and the angle 42 degrees.
        step += 3.0f * eng::Time::deltaTime;
        const float t = std::clamp(step, 0.0f, 1.0f);
        if (lid) lid->SetLocalRotation(aboutZ(140.0f * t));
        co_await eng::NextFrame();
        // Tested after the wait, so the fully open pose is held for a frame before the prize
        // appears.
        if (step >= 1.0f) co_return;
    }
}

eng::Sequence Chest::scaleReward() {
    float step = 0.0f;
    for (;;) {
        step += 4.0f * eng::Time::deltaTime;
        const float t = std::clamp(step, 0.0f, 1.0f);
        if (rewardTransform) {
            // A character prize keeps its half turn; the others grow flat.
            rewardTransform->SetLocalScale(glm::vec3(rewardScaleFactor * t));
        }
        // Runs opposite to the prize: at t = 0.25 the chest is at 75 % of its rest scale and the
        // prize at 25 % of its full size.
        object().SetLocalScale(glm::vec3(restScale * (1.0f - t)));
        co_await eng::NextFrame();
        // Leaves only the loop, because the particles still have to play once the chest has shrunk
        // to nothing.
        if (step >= 1.0f) break;
    }
    if (openingParticles) {
        if (auto* p = openingParticles->Get<eng::ParticleSystem>()) p->Play();
        if (auto* burst = openingParticles->Get<CoinBurst>()) burst->Play();
    }
}

// ----- coin burst -----

void CoinBurst::OnCreate() {
    // The coins stay hidden until play() switches them on.
    for (eng::Object* c : object().Children()) c->SetActive(false);
}

eng::Sequence CoinBurst::play() {
    struct Flight {
        eng::Object* coin;
        glm::vec2 dir;
        float spin;
    };
    std::vector<Flight> flights;
    const auto& coins = object().Children();
    for (size_t i = 0; i < coins.size(); ++i) {
        // Each coin gets its own slice of the circle plus a random shift of up to 0.6 of a slice.
        // With ten coins, coin 1 leaves between 36 and 57.6 degrees, so neighbours never swap
        // order.
        const float a = (float(i) + eng::Random::Range(0.0f, 0.6f)) / float(coins.size()) * 6.2831853f;
        flights.push_back({coins[i], {std::cos(a), std::sin(a)}, eng::Random::Range(-360.0f, 360.0f)});
        coins[i]->SetActive(true);
    }
    float t = 0.0f;
    while (t < duration) {
        t += eng::Time::deltaTime;
        const float u = std::clamp(t / duration, 0.0f, 1.0f);
        const float out = 1.0f - (1.0f - u) * (1.0f - u);  // fast out, slowing down
        for (Flight& f : flights) {
            glm::vec2 p = f.dir * (distance * out);
            // Halfway through (u = 0.5, out = 0.75) this adds 90 - 55 = 35 upwards; at the end it
            // is 120 - 220 = -100.
            p.y += 120.0f * out - 220.0f * u * u;  // a little hop, then a fall
            if (auto* r = f.coin->Get<eng::RectNode>()) r->SetAnchoredPosition(p);
            f.coin->SetLocalRotation(glm::angleAxis(glm::radians(f.spin * u), glm::vec3(0, 0, 1)));
            // Fades late: alpha is still 0.75 at half time and reaches 0 at the end.
            if (auto* img = f.coin->Get<eng::Image>()) img->color.a = 1.0f - u * u;
        }
        co_await eng::NextFrame();
    }
    // Also reached directly when duration is zero or less, in which case the coins are hidden
    // again without having moved.
    for (Flight& f : flights) f.coin->SetActive(false);
}
