/*
 * Shows the cross-promotion screen and the small promotion square, and passes taps and the closing
 * on to the promotion library. Each is instantiated from a template, registers itself in a static
 * pointer when created, and is then filled in for one game; that pointer keeps a second copy from
 * being made. The screen holds its close button back until a real-time countdown ends, and its
 * closing runs once, whichever way it goes away.
 */
#include "game/services/quarrow/PromotionWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/sdk/PromotionLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectNode.h"
#include "engine/ui/Text.h"
#include "game/services/quarrow/QuarrowLog.h"

using sdk::PromotionLibrary;

namespace {
// Returns null, after logging an error, when there is no current scene or the template is not
// found, so callers must check the result.
eng::Object* instantiate(const char* name) {
    eng::Scene* scene = eng::Scene::Current();
    eng::Template* t = eng::Assets::Find<eng::Template>(name);
    if (!scene || !t) {
        quarrow::Log(std::string("the promotion view ") + name + " cannot be shown", quarrow::LogLevel::ERROR);
        return nullptr;
    }
    eng::Object* o = scene->Instantiate(*t);
    o->SurviveLoads();
    return o;
}

// Shows the child "Game<game>" of `holder` and hides its other "Game<i>" children.
eng::Object* showVariant(eng::Object* holder, int game) {
    if (!holder) return nullptr;
    eng::Object* chosen = nullptr;
    for (int i = 0; i < PromotionLibrary::kPromotionCount; ++i) {
        eng::Object* v = holder->Find("Game" + std::to_string(i));
        // Children the template lacks are skipped; if the chosen one is missing, the result is
        // null and callers leave the texts alone.
        if (!v) continue;
        v->SetActive(i == game);
        if (i == game) chosen = v;
    }
    return chosen;
}

void setText(eng::Object* root, const char* path, const std::string& text) {
    if (eng::Object* o = root ? root->Find(path) : nullptr)
        if (auto* t = o->Get<eng::Text>()) t->SetText(text);
}
}  // namespace

// ----- the promotion screen -----

void PromotionWindow::Reflect(eng::Fields<PromotionWindow>& f) {
    f.Field("closeButton", &PromotionWindow::closeButton)
        .Field("closeRing", &PromotionWindow::closeRing)
        .Field("countdownText", &PromotionWindow::countdownText)
        .Field("posters", &PromotionWindow::posters)
        .Field("installButton", &PromotionWindow::installButton)
        .Field("tiles", &PromotionWindow::tiles);
}

void PromotionWindow::Open(int game) {
    if (open) return;
    if (eng::Object* o = instantiate(TemplateName))
        if (auto* w = o->Get<PromotionWindow>()) w->show(game);
}

// Starts just after the featured game and wraps round. With five games and game 3 featured, tiles
// 0, 1 and 2 show games 4, 0 and 1.
int PromotionWindow::TileGame(int k) const { return (featured + 1 + k) % PromotionLibrary::kPromotionCount; }

void PromotionWindow::OnCreate() {
    open = this;
    if (closeButton) closeButton->AddListener([this] { close(); });
    if (installButton) installButton->AddListener([this] { pick(featured); });
    // Tiles are numbered without gaps, as the first missing one ends the loop. The listener keeps
    // the tile index rather than a game, because the featured game is set only later, in show().
    for (int k = 0; tiles; ++k) {
        eng::Object* tile = tiles->Find("Tile" + std::to_string(k));
        if (!tile) break;
        if (auto* b = tile->Get<eng::Button>()) b->AddListener([this, k] { pick(TileGame(k)); });
    }
}

void PromotionWindow::show(int game) {
    // The second modulo brings negative numbers into range, as C++ keeps the sign of the dividend:
    // with five games, -1 becomes 4 and 7 becomes 2.
    featured = ((game % PromotionLibrary::kPromotionCount) + PromotionLibrary::kPromotionCount) %
               PromotionLibrary::kPromotionCount;
    elapsed = 0.0f;
    const PromotionLibrary::PromotedGame& g = PromotionLibrary::Promotion(featured);
    if (eng::Object* poster = showVariant(posters, featured)) {
        setText(poster, "Title", g.title);
        setText(poster, "Tagline", g.tagline);
    }
    for (int k = 0; tiles; ++k) {
        eng::Object* tile = tiles->Find("Tile" + std::to_string(k));
        if (!tile) break;
        if (eng::Object* v = showVariant(tile, TileGame(k))) setText(v, "Title", PromotionLibrary::Promotion(TileGame(k)).title);
    }
    // Sets the ring, the number and the close button now, so that the template's authored state is
    // not left showing until the next update.
    OnUpdate();
    eng::Trace::Event("screen", {{"name", "cross_promo"}, {"state", "open"}, {"game", g.id}});
}

void PromotionWindow::OnStart() {
    if (closeAtOnce) close();
}

void PromotionWindow::OnUpdate() {
    if (closed) return;
    // Real time: the countdown runs whatever the game's time scale is.
    elapsed += eng::Time::unscaledDeltaTime;
    const float left = std::max(0.0f, CloseDelay - elapsed);
    if (closeRing) closeRing->SetFillAmount(std::min(1.0f, elapsed / CloseDelay));
    // Rounded up, so the number stays above zero while the button is locked: at 0.5 of 2 seconds
    // the text is "2" and the ring a quarter full.
    if (countdownText) countdownText->SetText(left > 0.0f ? std::to_string(int(std::ceil(left))) : "");
    if (closeButton) {
        closeButton->interactable = left <= 0.0f;
        if (eng::Object* icon = closeButton->object().Find("Icon")) icon->SetActive(left <= 0.0f);
    }
}

// Opening a game does not close the window, so the player can pick again.
void PromotionWindow::pick(int game) {
    eng::Trace::Event("promo", {{"action", "open_game"}, {"game", PromotionLibrary::Promotion(game).id}});
    PromotionLibrary::OpenPromotedGame(game);
}

void PromotionWindow::close() {
    if (closed) return;
    // Set before the destroy, because OnDestroy calls close() again; the flag keeps the library
    // from being told twice.
    closed = true;
    eng::Trace::Event("screen", {{"name", "cross_promo"}, {"state", "closed"}});
    PromotionLibrary::ClosePromotion();
    if (!object().Destroyed()) scene().Destroy(&object());
}

void PromotionWindow::OnDestroy() {
    // Gone without its close control (the program ends): the library still hears of it.
    close();
    if (open == this) open = nullptr;
}

// ----- the square -----

void PromotionSquare::Reflect(eng::Fields<PromotionSquare>& f) {
    f.Field("square", &PromotionSquare::square).Field("button", &PromotionSquare::button);
}

void PromotionSquare::Show(glm::vec2 screenPx, int game) {
    if (!shown) {
        eng::Object* o = instantiate(TemplateName);
        if (!o || !o->Get<PromotionSquare>()) return;
    }
    // OnCreate sets this pointer, so a new square and one already on screen are placed by the same
    // call.
    if (shown) shown->place(screenPx, game);
}

void PromotionSquare::Hide() {
    if (!shown) return;
    PromotionSquare* s = shown;
    // Cleared before the destroy, so a Show() that follows makes a new square instead of moving
    // the one going away.
    shown = nullptr;
    eng::Trace::Event("screen", {{"name", "cross_promo_square"}, {"state", "closed"}});
    s->scene().Destroy(&s->object());
}

void PromotionSquare::OnCreate() {
    shown = this;
    if (button) button->AddListener([this] {
        eng::Trace::Event("promo", {{"action", "open_game"}, {"game", PromotionLibrary::Promotion(game).id}});
        // Reads the member at the time of the tap, so a square moved to another game opens the
        // current one.
        PromotionLibrary::OpenPromotedGame(game);
    });
}

void PromotionSquare::place(glm::vec2 screenPx, int g) {
    game = ((g % PromotionLibrary::kPromotionCount) + PromotionLibrary::kPromotionCount) % PromotionLibrary::kPromotionCount;
    if (square) {
        showVariant(&square->object(), game);
        // The square's anchor is the canvas's bottom-left corner: screen pixels over the canvas scale.
        const eng::Canvas* canvas = object().Get<eng::Canvas>();
        // At a scale of 2, pixel (400, 300) becomes canvas point (200, 150). A missing canvas or a
        // zero scale counts as 1, which avoids a division by zero.
        const float scale = canvas && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
        square->SetAnchoredPosition(screenPx / scale);
    }
    eng::Trace::Event("screen", {{"name", "cross_promo_square"}, {"state", "open"},
                                 {"game", PromotionLibrary::Promotion(game).id},
                                 {"x", screenPx.x}, {"y", screenPx.y}});
}

void PromotionSquare::OnDestroy() {
    // Compared first, so an old square destroyed late does not unregister its successor.
    if (shown == this) shown = nullptr;
}
