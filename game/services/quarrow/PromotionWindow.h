#pragma once
#include <glm/vec2.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace eng {
class Button;
class Image;
class Object;
class RectNode;
class Text;
}  // namespace eng

// The promotion screen of the studio's other games (template "Quarrow/CrossPromotion"), drawn for
// the promotion library: the featured game large with its download button, the other games as
// tiles, and the close control, which can be pressed after a short countdown. The library is told
// when it closes and reports the closing from its own thread. It survives scene loads until closed.
class PromotionWindow : public eng::Component {
    SH_COMPONENT(PromotionWindow)
public:
    static constexpr const char* TemplateName = "Quarrow/CrossPromotion";
    static constexpr const char* RootName = "CrossPromotion";
    // Seconds before the close control can be pressed.
    static constexpr float CloseDelay = 2.0f;

    // ----- authored -----
    eng::Button* closeButton = nullptr;
    eng::Image* closeRing = nullptr;  // fills over the countdown
    eng::Text* countdownText = nullptr;
    eng::Object* posters = nullptr;  // one child per promoted game, "Game<i>"
    eng::Button* installButton = nullptr;
    eng::Object* tiles = nullptr;  // children "Tile<k>", each with one child per promoted game
    static void Reflect(eng::Fields<PromotionWindow>& f);

    // Opens the window featuring game `featured` unless one is open already.
    static void Open(int featured);
    static bool IsOpen() { return open != nullptr; }
    static PromotionWindow* Current() { return open; }
    // A run with nobody to look at it (headless, no bot): the window closes as soon as it opens.
    static inline bool closeAtOnce = false;

    int Featured() const { return featured; }
    // The games on the tiles, in order.
    int TileGame(int k) const;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void show(int game);
    void pick(int game);
    void close();
    static inline PromotionWindow* open = nullptr;
    int featured = 0;
    float elapsed = 0.0f;
    bool closed = false;
};

// The square: a small tile of the featured game at a point of the screen (template
// "Quarrow/CrossPromoSquare"). A tap on it picks the game.
class PromotionSquare : public eng::Component {
    SH_COMPONENT(PromotionSquare)
public:
    static constexpr const char* TemplateName = "Quarrow/CrossPromoSquare";
    static constexpr const char* RootName = "CrossPromoSquare";

    eng::RectNode* square = nullptr;
    eng::Button* button = nullptr;
    static void Reflect(eng::Fields<PromotionSquare>& f);

    // Shows the square of game `game` centred on a screen point (pixels, bottom-left origin),
    // moving the one on screen if there is one.
    static void Show(glm::vec2 screenPx, int game);
    static void Hide();
    static PromotionSquare* Current() { return shown; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void place(glm::vec2 screenPx, int game);
    static inline PromotionSquare* shown = nullptr;
    int game = 0;
};
