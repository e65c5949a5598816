#pragma once
#include <vector>

#include "engine/scene/Reflect.h"
#include "engine/ui/Graphic.h"

// A burst of sparks in the UI: the shop's unlock and upgrade effects. Sparks fly out from the
// centre of the rect, slow down and fade; they are plain rounded quads, so they join whatever UI
// batch is open and cost no draw call of their own.
class ShopSparkles : public eng::Graphic {
    SH_COMPONENT(ShopSparkles)
public:
    ShopSparkles() { raycastTarget = false; }

    int count = 18;
    float duration = 0.9f;   // seconds of one burst
    float reach = 1.0f;      // how far the sparks fly, in half sizes of the rect
    float sparkSize = 14.0f; // reference pixels
    eng::Color secondColor{1.0f, 1.0f, 1.0f, 1.0f};

    static void Reflect(eng::Fields<ShopSparkles>& f) {
        f.Base<eng::Graphic>()
            .Field("count", &ShopSparkles::count)
            .Field("duration", &ShopSparkles::duration)
            .Field("reach", &ShopSparkles::reach)
            .Field("sparkSize", &ShopSparkles::sparkSize)
            .Field("secondColor", &ShopSparkles::secondColor);
    }

    // Starts a burst (a running one starts over).
    void Play();
    bool Playing() const { return age >= 0.0f && age < duration; }
    // How many bursts were started (tests).
    int Plays() const { return plays; }

    void OnUpdate() override;
    void Paint(eng::UIMesh& mesh, const eng::UIPaintContext& context) override;

private:
    struct Spark {
        float angle, speed, size, spin;
        bool second;
    };
    std::vector<Spark> sparks;
    float age = -1.0f;
    int plays = 0;
};
