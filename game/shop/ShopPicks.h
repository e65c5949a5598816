#pragma once
#include <optional>
#include <vector>

#include "game/core/Enums.h"

// The pure rules of the shop: the random pick of a purchase and the page arithmetic of the grids.
namespace ShopPicks {

// The group a character purchase draws from (group 2 when the selected key is in it, else group 1),
// without the owned keys, in group order.
std::vector<CharacterKey> CharacterCandidates(CharacterKey selected, const std::vector<CharacterKey>& owned);

// One weapon card as the pick sees it, in layout order.
struct WeaponCardState {
    WeaponKey key;
    bool owned;
};
// The keys of the group a weapon purchase draws from (group 2 when the selected key is in it, else
// group 1), taken from the cards in layout order, without owned cards and the skin-fill target.
std::vector<WeaponKey> WeaponCandidates(WeaponKey selected, const std::vector<WeaponCardState>& cards,
                                        WeaponKey skinFillTarget);

// A uniform draw from the engine's generator; none when there is nothing to draw (never an
// out-of-range index).
template <class Key>
std::optional<Key> Draw(const std::vector<Key>& candidates);

// The nearest page, halves to the even one (0.5 -> 0, 1.5 -> 2, 2.5 -> 2).
int NearestPage(float sliderValue);
// The page a purchase scrolls to before it pays: from the selected card's x in its grid.
int ResetSwipePage(float cardX);
// Grid positions of the i-th card (local units of the grid; a page is 255 wide).
struct Position {
    float x, y;
};
std::vector<Position> CharacterLayout(int count);
std::vector<Position> WeaponLayout(int count);

constexpr float PageWidth = 255.0f;

}  // namespace ShopPicks
