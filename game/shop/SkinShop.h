#pragma once
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/sequence/Sequence.h"
#include "game/core/Enums.h"

namespace eng {
class Button;
class Collider;
class Image;
class Material;
class Slider;
class Template;
class Text;
}  // namespace eng
class CharacterCard;
class WeaponCard;
class ShopSparkles;

// The character shop and the weapon shop of the lobby: panels over the room with a grid of cards
// on pages that scroll sideways, a large turning preview of the selected card, a status line and
// the purchase and upgrade buttons. A purchase unlocks a skin drawn at random from the selected
// card's group; weapons are then upgraded tier by tier on the selected card. Payments, ownership
// and the save are the ledger's (GameLogic), rewarded advertisements are Ads'.
class SkinShop : public eng::Component {
    SH_COMPONENT(SkinShop)
public:
    // ----- authored -----
    float shopAlphaValue = 0.85f;
    ShopSparkles* upgradeParticles = nullptr;
    eng::Collider* particleBlocker = nullptr;
    eng::Image* background = nullptr;  // full-screen backdrop whose alpha fades on open and close
    eng::Material* boughtMaterial = nullptr;
    eng::Material* notBoughtMaterial = nullptr;
    eng::Template* characterCardPrefab = nullptr;
    eng::Template* weaponCardPrefab = nullptr;
    eng::Object* contents = nullptr;
    eng::Object* inGameUI = nullptr;
    eng::Object* purchaseWeaponCoins = nullptr;
    eng::Object* purchaseWeaponAD = nullptr;
    eng::Object* upgradeWeaponCoins = nullptr;
    eng::Object* upgradeWeaponAD = nullptr;
    eng::Object* purchaseCharacterCoins = nullptr;
    eng::Object* purchaseCharacterAD = nullptr;
    eng::Object* characterOpenButton = nullptr;
    eng::Object* weaponOpenButton = nullptr;
    eng::Object* playToUnlockCharacter = nullptr;
    eng::Object* playToUnlockWeapon = nullptr;
    eng::Object* randomCharacterSymbol = nullptr;
    eng::Object* randomWeaponSymbol = nullptr;
    eng::Text* purchaseStatusCharacter = nullptr;
    eng::Text* purchaseStatusWeapon = nullptr;
    eng::Text* coinText = nullptr;
    eng::Text* lobbyCoinText = nullptr;
    eng::Object* largeCharacterHolder = nullptr;
    eng::Object* largeWeaponHolder = nullptr;
    eng::Object* characterShop = nullptr;
    eng::Object* weaponShop = nullptr;
    eng::Object* characterContents = nullptr;
    eng::Object* weaponContents = nullptr;
    eng::Object* characterOutline = nullptr;
    eng::Object* weaponOutline = nullptr;
    eng::Slider* contentSlider = nullptr;
    eng::Text* charPlayToUnlock = nullptr;
    // Controls bound to the operations (the scene names them; wiring happens at creation).
    std::vector<eng::Button*> closeButtons;
    std::vector<eng::Button*> pageBackButtons;
    std::vector<eng::Button*> pageForwardButtons;
    // Page dots of each grid, lit for the page in view.
    std::vector<eng::Image*> characterPageDots;
    std::vector<eng::Image*> weaponPageDots;

    // Whether the cards' models are made with the cards when the lobby is laid out (so that a
    // window draws them into the atlas ahead of the first open), or only when a shop is opened:
    // a run without a picture (headless) has nobody to show them to before that.
    static inline bool cardModelsAhead = true;

    static void Reflect(eng::Fields<SkinShop>& f);
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // ----- navigation -----
    void Begin() { Start(begin()); }
    void OpenCharacterShop();
    void OpenWeaponShop();
    void CloseShop();
    void SwitchPage(int multiplier) { Start(fullSwipe(multiplier)); }
    void AfterPurchaseSwipe() { Start(fullResetSwipe()); }
    void MoveContents();
    eng::Sequence DetectSwipe() { return detectSwipe(); }
    void DeactivateShopButtons();
    void UpdateCoinText();

    // ----- purchases -----
    void PurchaseCharacter(bool purchaseWithAD);
    void PurchaseWeapon(bool purchaseWithAD);
    void UpgradeWeapon(bool purchaseWithAD);
    void SetupCharacterPurchase(CharacterCard* card) { setupCharacterPurchase(card); }
    void SetupWeaponPurchase(WeaponCard* card) { setupWeaponPurchase(card); }
    void PlayUpgrade();

    // ----- what the screen shows (tests, the bot, tools) -----
    bool IsOpen() const { return open; }
    bool CharacterShopOpen() const { return open && openedShop == characterShop; }
    bool WeaponShopOpen() const { return open && openedShop == weaponShop; }
    bool CharacterBusy() const { return characterBusy; }
    bool WeaponBusy() const { return weaponBusy; }
    bool PageChanging() const { return swipeStarted || fullSwipeStarted; }
    float SliderValue() const;
    const std::vector<CharacterCard*>& CharacterCards() const { return characterCards; }
    const std::vector<WeaponCard*>& WeaponCards() const { return cards; }
    CharacterCard* SelectedCharacterCard() const { return openCharacterCard; }
    WeaponCard* SelectedWeaponCard() const { return openWeaponCard; }
    eng::Object* CharacterPreview() const { return instantiatedCharacterSkin; }
    eng::Object* WeaponPreview() const { return instantiatedSkin; }

    // Status lines (player-facing text).
    static constexpr const char* StatusOwned = "已拥有";
    static constexpr const char* StatusReward = "通关奖励解锁";
    static constexpr const char* StatusRandom = "随机解锁";
    static constexpr const char* StatusUpgrade = "升级所选武器";

private:
    // The large preview of the selected character card (owned cards only).
    void makeCharacterPreview();
    bool characterPreviewDue = false;
    eng::Sequence begin();
    void layOutCharacters();
    void layOutWeapons();
    eng::Sequence openShop();
    eng::Sequence closeShop();
    eng::Sequence detectSwipe();
    eng::Sequence swipe();
    eng::Sequence fullSwipe(int multiplier);
    eng::Sequence fullResetSwipe();
    eng::Sequence animateSlider(float start, float target);
    void setupCharacterPurchase(CharacterCard* card);
    void setupWeaponPurchase(WeaponCard* card);
    void showCharacterControls();
    void showWeaponControls();
    void hideWeaponControls();
    void setWeaponStatus(const char* status);
    void setCharacterStatus(const char* status);
    void refreshPurchaseControls();
    eng::Sequence purchaseCharacter(bool purchaseWithAD);
    eng::Sequence purchaseWeapon(bool purchaseWithAD);
    eng::Sequence upgradeWeapon(bool purchaseWithAD);
    CharacterCard* pickCharacterCard() const;
    WeaponCard* pickWeaponCard() const;
    void setSlider(float value);
    float sliderMax() const;
    const char* kind() const;

    // Navigation state.
    eng::Object* openedShop = nullptr;
    eng::Object* activeContents = nullptr;
    bool swipeStarted = false;
    bool fullSwipeStarted = false;
    bool open = false;
    eng::SequenceHandle swipeDetection;
    // Selection state.
    eng::Object* instantiatedSkin = nullptr;
    WeaponCard* openWeaponCard = nullptr;
    CharacterCard* openCharacterCard = nullptr;
    eng::Object* instantiatedCharacterSkin = nullptr;
    std::vector<CharacterCard*> characterCards;
    std::vector<WeaponCard*> cards;
    int oldCardTier = 0;
    bool characterPurchasedRecently = false;
    bool weaponPurchasedRecently = false;
    // One purchase at a time per shop: set on the press, cleared when its sequence ends.
    bool characterBusy = false;
    bool weaponBusy = false;
};
