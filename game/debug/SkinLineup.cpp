/*
 * Lays out one dressed model per implemented character skin in centred rows, each row further
 * along negative z. The registry on the same object must begin before any skin does, because the
 * skins look up their catalogue entries through it.
 */
#include "game/debug/SkinLineup.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/assets/Asset.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/characters/CharacterSkin.h"
#include "game/core/S.h"
#include "game/shop/CharacterInfo.h"

void SkinLineup::OnStart() {
    // The registry on this object serves the catalogue look-ups of the skins.
    if (S* registry = Get<S>()) registry->Begin();
    const eng::Template* t = eng::Assets::Get<eng::Template>(model);
    const std::vector<CharacterKey> keys = CharacterInfo::RetrieveAllImplementedKeys();
    const int count = int(keys.size());
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow;
        const int col = i % perRow;
        // The last row may be short and is centred on its own count. With 20 skins, 9 per row and
        // 0.62 spacing, row 2 holds two models at x -0.31 and 0.31.
        const int inRow = std::min(perRow, count - row * perRow);
        const float x = (float(col) - float(inRow - 1) * 0.5f) * spacing;
        eng::Object* o = scene().Instantiate(*t, glm::vec3(x, 0.0f, -float(row) * rowDepth),
                                             glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (CharacterSkin* skin = o ? o->Get<CharacterSkin>() : nullptr) skin->Begin(keys[size_t(i)]);
    }
}
