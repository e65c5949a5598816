/*
 * Registers the UI component types with the type registry, and gives the asset system a loader
 * each for sprites and fonts that runs when such an asset is asked for by name.
 */
#include "engine/ui/RegisterUI.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModelImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextOutline.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIRaycaster.h"

namespace eng {

void RegisterUIComponents() {
    Types::Register<Canvas>();
    Types::Register<RectNode>();
    Types::Register<RectMask>();
    Types::Register<ModelImage>();
    Types::Register<Image>();
    Types::Register<Text>();
    Types::Register<TextOutline>();
    Types::Register<Shadow>();
    Types::Register<Button>();
    Types::Register<Toggle>();
    Types::Register<Slider>();
    Types::Register<Scrollbar>();
    Types::Register<CanvasGroup>();
    Types::Register<UIRaycaster>();
    Types::Register<UIEventSystem>();
    Assets::RegisterLoader<Sprite>([](const std::string& name) { return Sprite::Load(name); });
    // Faces by asset name ("fonts/x.ttf"), or by absolute path for system fonts; "#n" picks a
    // face of a collection.
    Assets::RegisterLoader<Font>([](const std::string& name) {
        std::string path = name;
        int face = 0;
        // The last '#' splits the name: "fonts/x.ttc#2" gives the path "fonts/x.ttc" and face 2,
        // and a name without one uses face 0. A suffix that does not start with a number makes
        // std::stoi throw.
        if (auto hash = path.rfind('#'); hash != std::string::npos) {
            // Read before the path is cut on the next line, which drops the suffix.
            face = std::stoi(path.substr(hash + 1));
            path = path.substr(0, hash);
        }
        return Font::Load(path.starts_with("/") ? path : Assets::Path(path), face);
    });
}

}  // namespace eng
