#pragma once

namespace eng {
class Script;
}

// The bot in the shop: in the lobby, when the coins pay for a purchase or an upgrade, it opens a
// shop, pages to a card, selects it, buys and closes, all through taps on the screen (the choice
// of shop and card from the engine's seeded generator). One visit per level scene.
class AutoPlayShop {
public:
    // One step of the visit; true while the bot is busy in the shop (the throwing waits then).
    static bool Step(eng::Script& script);
};
