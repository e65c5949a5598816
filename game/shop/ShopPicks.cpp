/*
 * Works out what a purchase may draw, which page a slider value or card belongs to, and where the
 * cards of a grid stand. The functions keep no state: a purchase builds a candidate list and
 * passes it to Draw, while the layouts and the page functions share the same 255-wide page.
 */
#include "game/shop/ShopPicks.h"

#include <algorithm>
#include <cfenv>
#include <cmath>

#include "engine/core/Random.h"
#include "game/shop/CharacterInfo.h"
#include "game/shop/WeaponInfo.h"

namespace ShopPicks {

namespace {
template <class Key, size_t N>
bool in(const Key (&group)[N], Key k) {
    return std::find(std::begin(group), std::end(group), k) != std::end(group);
}
}  // namespace

std::vector<CharacterKey> CharacterCandidates(CharacterKey selected, const std::vector<CharacterKey>& owned) {
    std::vector<CharacterKey> group;
    // A selected key that is in neither group also draws from group 1.
    if (in(CharacterGroups::Group2, selected)) group.assign(std::begin(CharacterGroups::Group2), std::end(CharacterGroups::Group2));
    else group.assign(std::begin(CharacterGroups::Group1), std::end(CharacterGroups::Group1));
    std::erase_if(group, [&](CharacterKey k) { return std::find(owned.begin(), owned.end(), k) != owned.end(); });
    return group;
}

std::vector<WeaponKey> WeaponCandidates(WeaponKey selected, const std::vector<WeaponCardState>& cards,
                                        WeaponKey skinFillTarget) {
    const bool second = in(WeaponGroups::Group2, selected);
    std::vector<WeaponKey> group;
    if (second) group.assign(std::begin(WeaponGroups::Group2), std::end(WeaponGroups::Group2));
    else group.assign(std::begin(WeaponGroups::Group1), std::end(WeaponGroups::Group1));
    // Keys are only erased from the group, so the result keeps the group's order, not that of the
    // cards.
    for (const WeaponCardState& c : cards) {
        if (std::find(group.begin(), group.end(), c.key) == group.end()) continue;
        if (c.owned || c.key == skinFillTarget) std::erase(group, c.key);
    }
    return group;
}

template <class Key>
std::optional<Key> Draw(const std::vector<Key>& candidates) {
    if (candidates.empty()) return std::nullopt;
    const int i = eng::Random::Range(0, int(candidates.size()));
    // The clamp keeps the index valid even if Range were to return its upper bound.
    return candidates[size_t(std::clamp(i, 0, int(candidates.size()) - 1))];
}
// The template body lives in this file, so both key types are instantiated here for other files to
// link.
template std::optional<CharacterKey> Draw(const std::vector<CharacterKey>&);
template std::optional<WeaponKey> Draw(const std::vector<WeaponKey>&);

int NearestPage(float v) {
    // Banker's rounding whatever the current rounding mode says.
    const float down = std::floor(v);
    // Because floor rounds down, frac is never negative: -0.5 gives down -1 and frac 0.5, and the
    // odd -1 goes up to 0.
    const float frac = v - down;
    if (frac > 0.5f) return int(down) + 1;
    if (frac < 0.5f) return int(down);
    return (int(down) % 2 == 0) ? int(down) : int(down) + 1;
}

int ResetSwipePage(float cardX) {
    // Columns stand 85 apart from x = -85. The third column, x = 85, gives 0.25 and page 0; the
    // fourth, x = 170, gives 0.375 and page 1; x = 425 gives 0.75 and page 2, as does anything
    // further right.
    const float t = std::clamp((cardX + 85.0f) / 680.0f, 0.0f, 1.0f);
    if (t < 0.33f) return 0;
    if (t < 0.67f) return 1;
    return 2;
}

std::vector<Position> CharacterLayout(int count) {
    std::vector<Position> out;
    Position p{-85.0f, -18.0f};
    for (int i = 0; i < count; ++i) {
        out.push_back(p);
        // Two rows of three fill a page: card 2 is at (85, -18), card 3 at (-85, -145), and card 6
        // opens the next page at (170, -18).
        if ((i + 1) % 3 != 0) p.x += 85.0f;
        else {
            p.x -= 170.0f;
            p.y -= 127.0f;
        }
        if ((i + 1) % 6 == 0) {
            p.y = -18.0f;
            p.x += 255.0f;
        }
    }
    return out;
}

std::vector<Position> WeaponLayout(int count) {
    std::vector<Position> out;
    Position p{-85.0f, 3.0f};
    for (int i = 0; i < count; ++i) {
        out.push_back(p);
        // Three rows of three fill a page. The row step goes back 255 because the else branch
        // below adds 85 again: card 3 lands at (-85, -82), card 9 at (170, 3).
        if ((i + 1) % 3 == 0) {
            p.x -= 255.0f;
            p.y -= 85.0f;
        }
        if ((i + 1) % 9 == 0) {
            p.y = 3.0f;
            p.x += 340.0f;
        } else {
            p.x += 85.0f;
        }
    }
    return out;
}

}  // namespace ShopPicks
