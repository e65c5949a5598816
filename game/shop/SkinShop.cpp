/*
 * Runs the character shop and the weapon shop: it builds their card grids, opens and closes the
 * panels, pages the grids and carries out purchases. The begin sequence lays out and hides
 * everything; opening a shop then sets openedShop and activeContents, which paging and closing
 * rely on. Paging goes through one shared slider, whose listener moves the active grid. A purchase
 * scrolls to the selected card's page, checks the coins or the advertisement, draws a random card,
 * records it in ShopLedger, unlocks the card and selects it again to refresh preview and controls.
 * An upgrade works on the selected weapon directly.
 */
#include "game/shop/SkinShop.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModelImage.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/shop/CharacterCard.h"
#include "game/shop/CharacterInfo.h"
#include "game/shop/ShopLedger.h"
#include "game/shop/ShopPicks.h"
#include "game/shop/ShopSparkles.h"
#include "game/shop/WeaponCard.h"
#include "game/shop/WeaponInfo.h"
#include "game/ui/DisplayDress.h"
#include "game/ui/UI.h"

namespace {
// Rate of the open and close tweens and of every page animation (about 0.2 s).
constexpr float kRate = 5.0f;
// Finger travel (reference pixels of the 1080-wide canvas) that moves the grid by one page.
constexpr float kSwipePixelsPerPage = 500.0f;
// Finger travel is scaled to this width before it is divided by the page distance, so a swipe
// feels the same on any screen.
constexpr float kReferenceWidth = 1080.0f;
// The highest page is the maximum rounded: 2.25 gives page 2, so pages 0 to 2. The extra quarter
// lets a finger drag a little past the last page before the grid settles back.
constexpr float kCharacterSliderMax = 2.25f;
// Rounds to page 4, so the weapon grid has pages 0 to 4.
constexpr float kWeaponSliderMax = 4.25f;
// Where a grid rests while its shop is closed.
constexpr float kContentsRestY = 90.0f;

// The helpers from here on accept null, so a control left unbound in the scene is simply passed
// over.
void show(eng::Object* o, bool on) {
    if (o) o->SetActive(on);
}
// Switches the text's parent, so whatever else sits under that parent appears and disappears with
// the label.
void showParent(eng::Text* t, bool on) {
    if (t && t->object().Parent()) t->object().Parent()->SetActive(on);
}
void bind(eng::Object* o, std::function<void()> action) {
    if (!o) return;
    if (auto* b = o->Get<eng::Button>()) b->AddListener(std::move(action));
}
void setInteractable(eng::Object* o, bool on) {
    if (!o) return;
    if (auto* b = o->Get<eng::Button>()) b->interactable = on;
}
void writePrice(eng::Object* button, int price) {
    if (!button) return;
    if (auto* label = button->GetInChildren<eng::Text>(true)) label->SetText(std::to_string(price));
}
// Follows the first touch only. A finger resting still counts as held, since just Ended and
// Canceled mean it has gone.
bool pointerHeld() {
    if (eng::Input::TouchCount() == 0) return false;
    const eng::TouchPhase p = eng::Input::GetTouch(0).phase;
    return p != eng::TouchPhase::Ended && p != eng::TouchPhase::Canceled;
}
bool pointerWentDown() { return eng::Input::TouchCount() > 0 && eng::Input::GetTouch(0).phase == eng::TouchPhase::Began; }

// Places a node in its parent. A UI node keeps the place as its anchored position too, so the
// layout keeps it even when the node is first laid out later (cards built under a hidden panel).
void place(eng::Object* o, glm::vec3 p) {
    if (!o) return;
    o->SetLocalPosition(p);
    if (auto* r = o->Get<eng::RectNode>()) r->SetAnchoredPosition(glm::vec2(p));
}

// Where the object has a light component only that is switched and the object stays active;
// otherwise the whole object is switched.
void switchRoomLight(bool on) {
    eng::Object* light = S::RoomLight();
    if (!light) return;
    if (auto* l = light->Get<eng::Light>()) l->SetEnabled(on);
    else light->SetActive(on);
}

// Clears a busy flag when the purchase sequence that set it ends, however it ends.
struct BusyGuard {
    bool& flag;
    // Does not set the flag: the button handler has done so before it started the sequence. As a
    // local of the sequence, the guard also runs on an early co_return.
    explicit BusyGuard(bool& f) : flag(f) {}
    ~BusyGuard() { flag = false; }
};
}  // namespace

// Names the members the engine can reach by name. Running state such as open, the busy flags and
// the selected cards is left out on purpose of this list, so a new scene reference must be added
// here while new state need not be.
void SkinShop::Reflect(eng::Fields<SkinShop>& f) {
    f.Field("shopAlphaValue", &SkinShop::shopAlphaValue)
        .Field("upgradeParticles", &SkinShop::upgradeParticles)
        .Field("particleBlocker", &SkinShop::particleBlocker)
        .Field("background", &SkinShop::background)
        .Field("boughtMaterial", &SkinShop::boughtMaterial)
        .Field("notBoughtMaterial", &SkinShop::notBoughtMaterial)
        .Field("characterCardPrefab", &SkinShop::characterCardPrefab)
        .Field("weaponCardPrefab", &SkinShop::weaponCardPrefab)
        .Field("contents", &SkinShop::contents)
        .Field("inGameUI", &SkinShop::inGameUI)
        .Field("purchaseWeaponCoins", &SkinShop::purchaseWeaponCoins)
        .Field("purchaseWeaponAD", &SkinShop::purchaseWeaponAD)
        .Field("upgradeWeaponCoins", &SkinShop::upgradeWeaponCoins)
        .Field("upgradeWeaponAD", &SkinShop::upgradeWeaponAD)
        .Field("purchaseCharacterCoins", &SkinShop::purchaseCharacterCoins)
        .Field("purchaseCharacterAD", &SkinShop::purchaseCharacterAD)
        .Field("characterOpenButton", &SkinShop::characterOpenButton)
        .Field("weaponOpenButton", &SkinShop::weaponOpenButton)
        .Field("playToUnlockCharacter", &SkinShop::playToUnlockCharacter)
        .Field("playToUnlockWeapon", &SkinShop::playToUnlockWeapon)
        .Field("randomCharacterSymbol", &SkinShop::randomCharacterSymbol)
        .Field("randomWeaponSymbol", &SkinShop::randomWeaponSymbol)
        .Field("purchaseStatusCharacter", &SkinShop::purchaseStatusCharacter)
        .Field("purchaseStatusWeapon", &SkinShop::purchaseStatusWeapon)
        .Field("coinText", &SkinShop::coinText)
        .Field("lobbyCoinText", &SkinShop::lobbyCoinText)
        .Field("largeCharacterHolder", &SkinShop::largeCharacterHolder)
        .Field("largeWeaponHolder", &SkinShop::largeWeaponHolder)
        .Field("characterShop", &SkinShop::characterShop)
        .Field("weaponShop", &SkinShop::weaponShop)
        .Field("characterContents", &SkinShop::characterContents)
        .Field("weaponContents", &SkinShop::weaponContents)
        .Field("characterOutline", &SkinShop::characterOutline)
        .Field("weaponOutline", &SkinShop::weaponOutline)
        .Field("contentSlider", &SkinShop::contentSlider)
        .Field("charPlayToUnlock", &SkinShop::charPlayToUnlock)
        .Field("closeButtons", &SkinShop::closeButtons)
        .Field("pageBackButtons", &SkinShop::pageBackButtons)
        .Field("pageForwardButtons", &SkinShop::pageForwardButtons)
        .Field("characterPageDots", &SkinShop::characterPageDots)
        .Field("weaponPageDots", &SkinShop::weaponPageDots);
}

void SkinShop::OnCreate() {
    // The scene's bindings of controls to operations.
    bind(characterOpenButton, [this] { OpenCharacterShop(); });
    bind(weaponOpenButton, [this] { OpenWeaponShop(); });
    for (eng::Button* b : closeButtons)
        if (b) b->AddListener([this] { CloseShop(); });
    for (eng::Button* b : pageBackButtons)
        if (b) b->AddListener([this] { SwitchPage(-1); });
    for (eng::Button* b : pageForwardButtons)
        if (b) b->AddListener([this] { SwitchPage(1); });
    // The argument tells how the purchase is paid: false with coins, true with a rewarded
    // advertisement.
    bind(purchaseCharacterCoins, [this] { PurchaseCharacter(false); });
    bind(purchaseCharacterAD, [this] { PurchaseCharacter(true); });
    bind(purchaseWeaponCoins, [this] { PurchaseWeapon(false); });
    bind(purchaseWeaponAD, [this] { PurchaseWeapon(true); });
    bind(upgradeWeaponCoins, [this] { UpgradeWeapon(false); });
    bind(upgradeWeaponAD, [this] { UpgradeWeapon(true); });
    // This listener is the link from slider to grid: setSlider only changes the value and moves
    // nothing itself.
    if (contentSlider) contentSlider->AddListener([this](float) { MoveContents(); });
}

void SkinShop::OnDestroy() {}

void SkinShop::OnUpdate() {
    // The purchase controls are dead while a purchase of their shop runs.
    // So are the advertisement buttons while any rewarded advertisement plays.
    const bool adPlaying = ShopLedger::AdvertisementPlaying();
    // The state is worked out afresh on each update from the flags, so the purchase sequences
    // never have to switch the buttons back on. Characters and weapons have separate flags, and a
    // running weapon purchase leaves the character buttons alive.
    setInteractable(purchaseCharacterCoins, !characterBusy);
    setInteractable(purchaseCharacterAD, !characterBusy && !adPlaying);
    for (eng::Object* o : {purchaseWeaponCoins, upgradeWeaponCoins}) setInteractable(o, !weaponBusy);
    for (eng::Object* o : {purchaseWeaponAD, upgradeWeaponAD}) setInteractable(o, !weaponBusy && !adPlaying);
}

// Used for the trace events. Any opened panel other than the character shop is reported as the
// weapon shop.
const char* SkinShop::kind() const { return openedShop == characterShop ? "character" : "weapon"; }

float SkinShop::SliderValue() const { return contentSlider ? contentSlider->Value() : 0.0f; }
// Zero without a slider, which makes page 0 the only target the swipes can reach.
float SkinShop::sliderMax() const { return contentSlider ? contentSlider->maxValue : 0.0f; }
void SkinShop::setSlider(float value) {
    if (contentSlider) contentSlider->SetValue(value);
}

// ----- building the shop -----

eng::Sequence SkinShop::begin() {
    // Laying out and preparing happen while contents is switched on; the hiding comes after. A
    // missing game logic is treated like the first level.
    GameLogic* logic = S::GameLogic();
    if (!logic || logic->LevelNumber() < 2) {
        // The first level has no shop and no cards.
        show(contents, false);
        show(characterOpenButton, false);
        show(weaponOpenButton, false);
        co_await eng::NextFrame();
        co_return;
    }
    show(contents, true);
    layOutCharacters();
    layOutWeapons();
    // The cards wait hidden for the first open; their models are drawn into the atlas ahead.
    for (eng::Object* grid : {characterContents, weaponContents}) {
        if (!grid) continue;
        std::vector<eng::ModelImage*> images;
        grid->GetAllInChildren(images, true);
        for (eng::ModelImage* image : images) image->Prepare();
    }
    UpdateCoinText();
    for (eng::Object* panel : {characterShop, weaponShop}) {
        if (!panel) continue;
        // Collapsed as well as inactive, so a panel has no size until openShop scales it up.
        panel->SetLocalScale(glm::vec3(0.0f));
        panel->SetActive(false);
    }
    // Laying out the cards has already selected the first card of each grid, which can switch on
    // several of these controls. They are put away here, so this part has to stay behind the two
    // layout calls.
    show(playToUnlockCharacter, false);
    show(playToUnlockWeapon, false);
    show(contents, false);
    show(characterOpenButton, true);
    show(weaponOpenButton, true);
    showParent(purchaseStatusCharacter, false);
    showParent(purchaseStatusWeapon, false);
    show(randomCharacterSymbol, false);
    show(randomWeaponSymbol, false);
}

void SkinShop::layOutCharacters() {
    characterCards.clear();
    if (!characterCardPrefab || !characterContents) return;
    const std::vector<CharacterKey> keys = CharacterInfo::RetrieveAllKeys();
    // Places and keys run in parallel: the card of keys[i] stands at places[i], whether or not it
    // can be used.
    const std::vector<ShopPicks::Position> places = ShopPicks::CharacterLayout(int(keys.size()));
    for (size_t i = 0; i < keys.size(); ++i) {
        eng::Object* o = scene().Instantiate(*characterCardPrefab, characterContents);
        place(o, glm::vec3(places[i].x, places[i].y, 0.0f));
        o->name = std::to_string(i);
        auto* card = o->Get<CharacterCard>();
        const CharacterInfo* record = CharacterInfo::RetrieveInfo(keys[i]);
        if (!card || !record) continue;
        if (record->notImplemented) {
            // The card keeps its place, shows no model and cannot be pressed.
            if (card->button) card->button->interactable = false;
            continue;
        }
        card->SpawnCharacter(*record);
        if (ShopLedger::OwnsCharacter(keys[i])) card->UnlockCharacter();
        // Only usable cards get into this list, so an index in it need not match the card's place
        // in the grid or its name. Find a card by its key instead.
        characterCards.push_back(card);
    }
    // Selecting a first card gives openCharacterCard a value, without which pickCharacterCard has
    // no group to draw from.
    if (!characterCards.empty()) setupCharacterPurchase(characterCards.front());
}

void SkinShop::layOutWeapons() {
    cards.clear();
    const std::vector<WeaponInfo>* catalogue = S::Weapons();
    if (!weaponCardPrefab || !weaponContents || !catalogue) return;
    // Everything that can be bought or upgraded first, the boss prizes after, each in catalogue order.
    std::vector<const WeaponInfo*> order;
    // With a catalogue of A, B (a prize) and C, the two passes give the order A, C, B. The entries
    // are pointers into the catalogue, not copies.
    for (const WeaponInfo& w : *catalogue)
        if (!w.prize) order.push_back(&w);
    for (const WeaponInfo& w : *catalogue)
        if (w.prize) order.push_back(&w);
    const std::vector<ShopPicks::Position> places = ShopPicks::WeaponLayout(int(order.size()));
    const WeaponKey fillTarget = ShopLedger::SkinFillTarget();
    for (size_t i = 0; i < order.size(); ++i) {
        const WeaponInfo& w = *order[i];
        eng::Object* o = scene().Instantiate(*weaponCardPrefab, weaponContents);
        place(o, glm::vec3(places[i].x, places[i].y, 0.0f));
        o->name = std::to_string(i);
        auto* card = o->Get<WeaponCard>();
        if (!card) continue;
        const OwnedWeapon* entry = ShopLedger::OwnedWeaponEntry(w.key);
        const bool owned = entry != nullptr;
        // Clamped to the three tiers the shop knows: a saved tier of 3 counts as 2, and a weapon
        // not owned counts as 0.
        const int tier = owned ? std::clamp(int(entry->tier), 0, 2) : 0;
        // The skin-fill target is shown with its tier 0 model whatever its real tier, but the card
        // is still told the real one.
        const size_t shown = w.key == fillTarget ? 0 : size_t(tier);
        // A weapon with too few models for its tier gets a null display; its card is made all the
        // same and keeps its place.
        eng::Template* display = shown < w.shopPrefabsByTier.size() ? w.shopPrefabsByTier[shown] : nullptr;
        card->SpawnWeapon(display, owned, w.key, tier, w.prize, w.skinFillReward);
        cards.push_back(card);
    }
    if (!cards.empty()) setupWeaponPurchase(cards.front());
}

// ----- opening and closing -----

void SkinShop::OpenCharacterShop() {
    if (open) return;
    // These three are set before the sequence starts, since openShop, MoveContents and the swipes
    // read them to know which grid and how many pages they work on.
    openedShop = characterShop;
    activeContents = characterContents;
    if (contentSlider) contentSlider->maxValue = kCharacterSliderMax;
    Start(openShop());
}

void SkinShop::OpenWeaponShop() {
    if (open) return;
    openedShop = weaponShop;
    activeContents = weaponContents;
    if (contentSlider) contentSlider->maxValue = kWeaponSliderMax;
    Start(openShop());
}

// The open flag stays set until closeShop has finished its tween, so neither shop can be opened
// while one is still shrinking.
void SkinShop::CloseShop() {
    if (!open) return;
    Start(closeShop());
}

eng::Sequence SkinShop::openShop() {
    open = true;
    // The opened grid's models, if the cards were laid out without them.
    if (openedShop == characterShop) {
        for (CharacterCard* c : characterCards) c->MakeModel();
        // A bought character selected before the shop was open had its preview put off; it is made
        // now.
        if (characterPreviewDue) makeCharacterPreview();
    }
    if (openedShop == weaponShop)
        for (WeaponCard* c : cards) c->MakeModel();
    eng::Trace::Event("shop", {{"state", "open"}, {"kind", kind()}});
    show(characterOpenButton, false);
    show(weaponOpenButton, false);
    switchRoomLight(false);
    show(inGameUI, false);
    show(contents, true);
    // The active grid has just changed without the slider moving, so the grid and the page dots
    // are brought in line by hand before the panel appears.
    MoveContents();
    // Started without waiting, so the fade runs alongside the scaling below, which is the one
    // waited for.
    if (background) Start(UI::FadeImage(background, 0.0f, shopAlphaValue, kRate));
    show(openedShop, true);
    if (openedShop) co_await UI::ScaleUIElement(openedShop, 0.1f, 1.0f, kRate);
    if (charPlayToUnlock) {
        charPlayToUnlock->object().SetActive(true);
        charPlayToUnlock->SetEnabled(true);
    }
    // Swipes are listened for only once the panel has its full size. The handle is kept so that
    // closeShop can end the loop.
    swipeDetection = Start(detectSwipe());
}

eng::Sequence SkinShop::closeShop() {
    // Back to the first page while activeContents still names the closing grid, so that the next
    // opening begins at page 0.
    setSlider(0.0f);
    // The detection loop has no end of its own; stopping it keeps new touches from starting swipes
    // in a closed shop.
    swipeDetection.Stop();
    switchRoomLight(true);
    if (background) Start(UI::FadeImage(background, shopAlphaValue, 0.0f, kRate));
    if (openedShop) co_await UI::ScaleUIElement(openedShop, 1.0f, 0.1f, kRate);
    // MoveContents keeps whatever y the grid has, so the resting height is set here together with
    // x = 0.
    place(activeContents, glm::vec3(0.0f, kContentsRestY, 0.0f));
    show(openedShop, false);
    show(inGameUI, true);
    show(contents, false);
    show(characterOpenButton, true);
    show(weaponOpenButton, true);
    // Cleared last, after the tween and the switching, because the Open methods test it.
    open = false;
    eng::Trace::Event("shop", {{"state", "close"}, {"kind", kind()}});
}

// The buttons come back when begin finishes building the shop or when closeShop ends.
void SkinShop::DeactivateShopButtons() {
    show(characterOpenButton, false);
    show(weaponOpenButton, false);
}

void SkinShop::UpdateCoinText() {
    const std::string coins = std::to_string(ShopLedger::Coins());
    if (coinText) coinText->SetText(coins);
    if (lobbyCoinText) lobbyCoinText->SetText(coins);
}

// ----- paging -----

void SkinShop::MoveContents() {
    // One unit of the slider is one page, and the grid moves left as the value grows: 1.5 puts it
    // at x = -382.5. The y position is read back and kept.
    const float v = SliderValue();
    if (activeContents) {
        // A grid not laid out yet still has its place as the anchored position only.
        const auto* r = activeContents->Get<eng::RectNode>();
        const float y = r ? r->AnchoredPosition().y : activeContents->LocalPosition().y;
        place(activeContents, glm::vec3(-ShopPicks::PageWidth * v, y, 0.0f));
    }
    // The dot of the page nearest to the view.
    const std::vector<eng::Image*>& dots = activeContents == characterContents ? characterPageDots : weaponPageDots;
    // Uses the same rounding as the swipes, so the bright dot is the page the grid would settle
    // on: at 1.5 that is page 2.
    const int page = ShopPicks::NearestPage(v);
    for (size_t i = 0; i < dots.size(); ++i)
        if (dots[i]) dots[i]->color.a = int(i) == page ? 1.0f : 0.35f;
}

eng::Sequence SkinShop::detectSwipe() {
    for (;;) {
        // A touch that begins during a swipe or a page animation is ignored, so it cannot start
        // another sequence moving the same slider.
        if (!swipeStarted && !fullSwipeStarted && pointerWentDown()) Start(swipe());
        co_await eng::NextFrame();
    }
}

eng::Sequence SkinShop::animateSlider(float start, float target) {
    float s = 0.0f;
    for (;;) {
        // At a rate of 5 per second s reaches 1 after 0.2 s. From 0.4 to 1.0 with frames of 0.1 s,
        // the slider goes to 0.7 and then to 1.0.
        s += eng::Time::deltaTime * kRate;
        // Capping s at 1 makes the last step land exactly on the target, however long the frame
        // was.
        setSlider(start + (target - start) * std::min(s, 1.0f));
        co_await eng::NextFrame();
        // Tested after the wait, so the target value stands for a frame before the caller goes on.
        if (s >= 1.0f) co_return;
    }
}

eng::Sequence SkinShop::swipe() {
    swipeStarted = true;
    // On a screen 540 wide the factor is 2, so a finger moving 100 pixels counts as 200 and shifts
    // the grid by 0.4 of a page. The lower bound of 1 avoids a division by zero.
    const float toReference = kReferenceWidth / std::max(1.0f, eng::Input::ScreenSize().x);
    float last = eng::Input::GetTouch(0).position.x;
    // Ends when the finger lifts, or when a page button or a purchase takes over the slider by
    // setting fullSwipeStarted.
    while (pointerHeld() && !fullSwipeStarted) {
        const float x = eng::Input::GetTouch(0).position.x;
        // Each step adds the travel since the previous frame. The divisor is negative because a
        // finger moving left must raise the slider towards later pages.
        setSlider(SliderValue() + (x - last) * toReference / -kSwipePixelsPerPage);
        last = x;
        co_await eng::NextFrame();
    }
    const float start = SliderValue();
    const float target = std::clamp(float(ShopPicks::NearestPage(start)), 0.0f, sliderMax());
    // The other animation now owns the slider, so this one leaves without settling on a page.
    if (fullSwipeStarted) {
        swipeStarted = false;
        co_return;
    }
    co_await animateSlider(start, target);
    // Cleared only after the grid has settled, so detectSwipe starts no new swipe during the
    // settling.
    swipeStarted = false;
}

eng::Sequence SkinShop::fullSwipe(int multiplier) {
    // A further press during a page animation is dropped, not queued.
    if (fullSwipeStarted) co_return;
    fullSwipeStarted = true;
    const float start = SliderValue();
    const float last = float(ShopPicks::NearestPage(sliderMax()));
    // The multiplier is the number of pages to move, negative for back. From page 2 of the
    // characters, one forward gives 3, which is held at the last page, 2; from page 0, one back
    // stays at 0.
    const float target = std::clamp(float(ShopPicks::NearestPage(start + float(multiplier))), 0.0f, last);
    co_await animateSlider(start, target);
    fullSwipeStarted = false;
}

eng::Sequence SkinShop::fullResetSwipe() {
    // Setting the flag also makes a finger swipe in progress give up the slider.
    fullSwipeStarted = true;
    eng::Object* frame = openedShop == characterShop ? characterOutline : weaponOutline;
    // The outline is a child of the selected card, so its parent's x is the card's x in the grid.
    // A card at x = 255 gives page 1. Without an outline x is 0, which gives page 0.
    const float x = frame && frame->Parent() ? frame->Parent()->LocalPosition().x : 0.0f;
    const float target = float(ShopPicks::ResetSwipePage(x));
    co_await animateSlider(SliderValue(), target);
    fullSwipeStarted = false;
}

// ----- selection -----

void SkinShop::setCharacterStatus(const char* status) {
    if (purchaseStatusCharacter) purchaseStatusCharacter->SetText(status);
}
void SkinShop::setWeaponStatus(const char* status) {
    if (purchaseStatusWeapon) purchaseStatusWeapon->SetText(status);
}

void SkinShop::setupCharacterPurchase(CharacterCard* card) {
    if (!card) return;
    // Pressing the selected card again changes nothing, except right after a purchase, when the
    // same card has to be shown anew in its owned look.
    if (openCharacterCard && openCharacterCard == card && !characterPurchasedRecently) return;
    show(playToUnlockCharacter, false);
    show(purchaseCharacterCoins, false);
    show(purchaseCharacterAD, false);
    // A first value only; showCharacterControls at the end writes the status that fits the card.
    setCharacterStatus(StatusOwned);
    openCharacterCard = card;
    // The old preview goes before a new one is made, so the holder never shows two characters from
    // here.
    if (instantiatedCharacterSkin) scene().Destroy(instantiatedCharacterSkin);
    instantiatedCharacterSkin = nullptr;
    // Marks the preview as owed. makeCharacterPreview clears the mark, and openShop makes the
    // preview if it is still owed then.
    characterPreviewDue = card->Bought();
    if (card->Bought()) {
        show(randomCharacterSymbol, false);
        // Without a picture the preview waits for the character shop to open, as the cards do.
        if (cardModelsAhead || CharacterShopOpen()) makeCharacterPreview();
    } else {
        show(randomCharacterSymbol, true);
    }
    if (characterOutline) {
        // Hanging the outline under the card marks the selection and also tells fullResetSwipe
        // which page to scroll to.
        characterOutline->SetParent(&card->object(), false);
        place(characterOutline, glm::vec3(0.0f));
    }
    // The purchase has now been shown, so the next press on this card is ignored again.
    characterPurchasedRecently = false;
    if (card->Info()) eng::Trace::Event("select", {{"card", eng::EnumName(card->Info()->key)}});
    showCharacterControls();
}

void SkinShop::makeCharacterPreview() {
    // Cleared before the checks, so a card without a model or a missing holder is not tried again
    // at the next opening.
    characterPreviewDue = false;
    CharacterCard* card = openCharacterCard;
    if (!card) return;
    // A copy of the card's model, built the way the card built it, in the owned look.
    const CharacterInfo* info = card->Info();
    // A respawnable character is built from the prefab in its record, any other from the card's
    // own normalSkin.
    eng::Template* t = info && info->respawnable ? info->shopPrefab : card->normalSkin;
    if (!t || !largeCharacterHolder) return;
    eng::Object* copy = scene().Instantiate(*t, largeCharacterHolder);
    // Zero position and no rotation: the copy stands exactly as its holder does.
    copy->SetLocalPose(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    copy->SetLocalScale(glm::vec3(1.0f));
    // Dressing comes before the material check below, because the fallback fills in only a
    // material that is still missing.
    if (DressDisplayModel && info) DressDisplayModel(*copy, info->key);
    // The dressed skin's own look; the authored owned material for a body without one.
    if (auto* r = copy->GetInChildren<eng::SkinnedMeshRenderer>(true); r && !r->material && card->boughtMaterial)
        r->material = card->boughtMaterial;
    instantiatedCharacterSkin = copy;
}

void SkinShop::showCharacterControls() {
    CharacterCard* card = openCharacterCard;
    showParent(purchaseStatusCharacter, true);
    show(playToUnlockCharacter, false);
    show(purchaseCharacterCoins, false);
    show(purchaseCharacterAD, false);
    // Without a usable card the buttons stay hidden and the status keeps its last text.
    if (!card || !card->Info()) return;
    // Ownership is asked first and from the ledger, so a prize already won shows as owned and not
    // as a reward still to earn.
    if (ShopLedger::OwnsCharacter(card->Info()->key)) {
        setCharacterStatus(StatusOwned);
    } else if (card->Info()->prize) {
        setCharacterStatus(StatusReward);
        show(playToUnlockCharacter, true);
    } else {
        setCharacterStatus(StatusRandom);
        show(purchaseCharacterCoins, true);
        show(purchaseCharacterAD, true);
    }
    // Written on each refresh, even when the coin button is hidden, so the label is right whenever
    // it appears.
    writePrice(purchaseCharacterCoins, ShopLedger::CharacterPrice());
}

void SkinShop::hideWeaponControls() {
    for (eng::Object* o : {playToUnlockWeapon, purchaseWeaponCoins, purchaseWeaponAD, upgradeWeaponCoins, upgradeWeaponAD})
        show(o, false);
}

void SkinShop::setupWeaponPurchase(WeaponCard* card) {
    if (!card) return;
    // The tier is compared too: after an upgrade the card is the same but its model has changed,
    // so a press must rebuild the preview.
    if (openWeaponCard && openWeaponCard == card && card->Tier() == oldCardTier && !weaponPurchasedRecently) return;
    openWeaponCard = card;
    oldCardTier = card->Tier();
    hideWeaponControls();
    setWeaponStatus(StatusOwned);
    if (instantiatedSkin) scene().Destroy(instantiatedSkin);
    instantiatedSkin = nullptr;
    // A weapon not bought shows the random symbol in place of a preview, since a purchase may give
    // a different weapon from the one selected.
    if (card->IsBought()) {
        show(randomWeaponSymbol, false);
        if (card->Prefab() && largeWeaponHolder) {
            instantiatedSkin = scene().Instantiate(*card->Prefab(), largeWeaponHolder);
            // Position and rotation are reset but the scale is left as the prefab has it, unlike
            // the character preview.
            instantiatedSkin->SetLocalPose(glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        }
    } else {
        show(randomWeaponSymbol, true);
    }
    if (weaponOutline) {
        // As with the characters, fullResetSwipe reads the selected card's x through this parent.
        weaponOutline->SetParent(&card->object(), false);
        place(weaponOutline, glm::vec3(0.0f));
    }
    weaponPurchasedRecently = false;
    eng::Trace::Event("select", {{"card", eng::EnumName(card->Key())}, {"tier", card->Tier()}});
    hideWeaponControls();
    showWeaponControls();
}

void SkinShop::showWeaponControls() {
    WeaponCard* card = openWeaponCard;
    showParent(purchaseStatusWeapon, true);
    hideWeaponControls();
    if (!card) return;
    const int price = ShopLedger::WeaponPrice();
    // Rewards are sorted out first, so a prize or skin reward is never offered for purchase or
    // upgrade, even when owned below the top tier.
    if (card->IsPrize() || card->SkinReward()) {
        if (!card->IsBought()) {
            setWeaponStatus(StatusReward);
            show(playToUnlockWeapon, true);
        } else {
            setWeaponStatus(StatusOwned);
        }
    } else if (!card->IsBought()) {
        setWeaponStatus(StatusRandom);
        show(purchaseWeaponCoins, true);
        // Past this case the weapon is owned and sold by the shop: tiers 0 and 1 can still go up,
        // tier 2 is the end.
        show(purchaseWeaponAD, true);
    } else if (card->Tier() <= 1) {
        setWeaponStatus(StatusUpgrade);
        show(upgradeWeaponCoins, true);
        show(upgradeWeaponAD, true);
    } else {
        setWeaponStatus(StatusOwned);
    }
    // Buying and upgrading cost the same, so one price goes on both buttons.
    writePrice(purchaseWeaponCoins, price);
    writePrice(upgradeWeaponCoins, price);
}

// ----- purchases -----

void SkinShop::PurchaseCharacter(bool purchaseWithAD) {
    if (characterBusy) return;
    // Set before the sequence starts, so a second press finds it set at once. The BusyGuard in the
    // sequence clears it.
    characterBusy = true;
    Start(purchaseCharacter(purchaseWithAD));
}

void SkinShop::PurchaseWeapon(bool purchaseWithAD) {
    if (weaponBusy) return;
    weaponBusy = true;
    Start(purchaseWeapon(purchaseWithAD));
}

// Shares its flag with PurchaseWeapon, so buying and upgrading cannot overlap.
void SkinShop::UpgradeWeapon(bool purchaseWithAD) {
    if (weaponBusy) return;
    weaponBusy = true;
    Start(upgradeWeapon(purchaseWithAD));
}

void SkinShop::PlayUpgrade() {
    if (upgradeParticles) upgradeParticles->Play();
}

CharacterCard* SkinShop::pickCharacterCard() const {
    if (!openCharacterCard || !openCharacterCard->Info()) return nullptr;
    // The selected card only decides the group; the character drawn is usually another one. Owned
    // keys come from the ledger, not from the cards.
    const auto k = ShopPicks::Draw(ShopPicks::CharacterCandidates(openCharacterCard->Info()->key, ShopLedger::OwnedCharacters()));
    if (!k) return nullptr;
    for (CharacterCard* c : characterCards)
        if (c->Info() && c->Info()->key == *k) return c;
    // Reached when the drawn key has no usable card; the caller treats it like an empty draw.
    return nullptr;
}

WeaponCard* SkinShop::pickWeaponCard() const {
    if (!openWeaponCard) return nullptr;
    std::vector<ShopPicks::WeaponCardState> states;
    // Ownership is taken from the cards here, so a bought weapon's card must be unlocked before
    // the next draw, or its key could come up again.
    for (WeaponCard* c : cards) states.push_back({c->Key(), c->IsBought()});
    const auto k = ShopPicks::Draw(ShopPicks::WeaponCandidates(openWeaponCard->Key(), states, ShopLedger::SkinFillTarget()));
    if (!k) return nullptr;
    for (WeaponCard* c : cards)
        if (c->Key() == *k) return c;
    return nullptr;
}

eng::Sequence SkinShop::purchaseCharacter(bool purchaseWithAD) {
    BusyGuard busy(characterBusy);
    // Scrolls first, while the outline still hangs on the card that was selected before the
    // purchase.
    co_await fullResetSwipe();
    int price = 0;
    if (purchaseWithAD) {
        co_await ShopLedger::ShowRewardedAd();
        // Nothing has been hidden or changed yet, so leaving here needs no clean-up beyond the
        // guard. A price of 0 is kept for a purchase by advertisement.
        if (!ShopLedger::RewardGranted()) co_return;
    } else {
        price = ShopLedger::CharacterPrice();
        if (ShopLedger::Coins() < price) co_return;
    }
    // Drawn before anything is paid, so that an empty group costs no coins.
    CharacterCard* card = pickCharacterCard();
    if (!card) {
        // Nothing left to draw in the group: nothing is paid or granted.
        showCharacterControls();
        co_return;
    }
    eng::Log::Info(purchaseWithAD ? "bought character with ad" : "bought character with coins");
    const CharacterKey key = card->Info()->key;
    openCharacterCard = card;
    // The ledger is charged and told of the skin first; the card's look follows.
    ShopLedger::AddCharacterSkin(key, price);
    // Must come before setupCharacterPurchase, which asks the card whether it is bought to decide
    // on the preview.
    card->UnlockCharacter();
    show(purchaseCharacterCoins, false);
    show(purchaseCharacterAD, false);
    setCharacterStatus(StatusOwned);
    // openCharacterCard already is the new card, so without this flag setupCharacterPurchase would
    // return at once and show nothing new.
    characterPurchasedRecently = true;
    eng::Trace::Event("purchase", {{"kind", "character"}, {"key", eng::EnumName(key)}, {"price", price},
                                   {"by", purchaseWithAD ? "ad" : "coins"}});
    setupCharacterPurchase(card);
}

eng::Sequence SkinShop::purchaseWeapon(bool purchaseWithAD) {
    BusyGuard busy(weaponBusy);
    // Needed by setupWeaponPurchase at the end: the selected card is set before that call, and
    // without the flag an unchanged tier would make it return early.
    weaponPurchasedRecently = true;
    co_await fullResetSwipe();
    // The controls stay away during the advertisement. Both ways out bring them back, through
    // showWeaponControls or setupWeaponPurchase.
    hideWeaponControls();
    setWeaponStatus(StatusOwned);
    bool goAhead = false;
    int price = 0;
    if (purchaseWithAD) {
        co_await ShopLedger::ShowRewardedAd();
        goAhead = ShopLedger::RewardGranted();
    } else {
        price = ShopLedger::WeaponPrice();
        goAhead = ShopLedger::Coins() >= price;
    }
    // Too few coins, no reward and an empty draw all end in the same null card, before anything is
    // paid.
    WeaponCard* card = goAhead ? pickWeaponCard() : nullptr;
    if (!card) {
        showWeaponControls();
        co_return;
    }
    openWeaponCard = card;
    ShopLedger::AddWeaponSkin(card->Key(), price);
    // Unlocked before the setup below, which builds the preview only for a bought card.
    card->UnlockWeapon();
    eng::Trace::Event("purchase", {{"kind", "weapon"}, {"key", eng::EnumName(card->Key())}, {"price", price},
                                   {"by", purchaseWithAD ? "ad" : "coins"}});
    setupWeaponPurchase(card);
}

eng::Sequence SkinShop::upgradeWeapon(bool purchaseWithAD) {
    BusyGuard busy(weaponBusy);
    // Held in a local, so choosing another card during the advertisement does not change which
    // weapon is upgraded.
    WeaponCard* card = openWeaponCard;
    weaponPurchasedRecently = true;
    hideWeaponControls();
    setWeaponStatus(StatusOwned);
    // Only an owned weapon the shop sells, below the top tier, goes up.
    const bool upgradable = card && card->IsBought() && !card->IsPrize() && !card->SkinReward() && card->Tier() <= 1;
    // -1 means no upgrade, 0 one paid by advertisement, and any other value the coins to take.
    // Only the first stops the grant below.
    int price = -1;
    if (upgradable && purchaseWithAD) {
        co_await ShopLedger::ShowRewardedAd();
        if (ShopLedger::RewardGranted()) price = 0;
    } else if (upgradable && ShopLedger::Coins() >= ShopLedger::WeaponPrice()) {
        price = ShopLedger::WeaponPrice();
    }
    if (price >= 0 && card) {
        eng::Log::Info(price == 0 ? "upgraded with ad" : "upgraded with coins");
        ShopLedger::AddWeaponUpgrade(card->Key(), price);
        // Done before the trace event, which reads the tier from the card again.
        card->UpgradeWeapon();
        eng::Trace::Event("upgrade", {{"key", eng::EnumName(card->Key())}, {"tier", card->Tier()}, {"price", price},
                                      {"by", purchaseWithAD ? "ad" : "coins"}});
    }
    // Runs whether or not the upgrade went through, since the controls were hidden above. A card
    // now at tier 1 offers the next upgrade, one at tier 2 shows as owned.
    showWeaponControls();
}
