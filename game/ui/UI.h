#pragma once
#include <glm/vec3.hpp>
#include <vector>

#include "engine/sequence/Sequence.h"

namespace eng {
class Object;
class Material;
class Image;
class Text;
}  // namespace eng

// Timed tweens of screen elements. Each returns a sequence for the caller to start (and often wait
// for). `speed` is a rate: the tween's fraction grows by speed × frame time per frame, so a tween
// lasts about 1 / speed seconds; the end value is applied exactly in the frame the fraction
// reaches 1 and the sequence ends on the next frame.
class UI {
public:
    static eng::Sequence MoveElement(eng::Object* element, glm::vec3 startValue, glm::vec3 endValue, float speed);
    static eng::Sequence OpenClosePopup(eng::Object* popup, float startYValue, float endYValue, float startScaleFactor,
                                        float endScaleFactor, float speed);
    static eng::Sequence ScaleUIElement(eng::Object* element, float startValue, float endValue, float speed);
    static eng::Sequence FadeMaterial(eng::Material* material, float startValue, float endValue, float speed);
    static eng::Sequence FadeImage(eng::Image* element, float startValue, float endValue, float speed);
    static eng::Sequence FadeImages(std::vector<eng::Image*> elements, float startValue, float endValue, float speed);
    static eng::Sequence FadeText(eng::Text* text, float startValue, float endValue, float speed);
    // Endless: the scale swings between 1.0 and 1.2 (period about 1.14 s) until stopped.
    static eng::Sequence ScalePingPong(eng::Object* element);
    // Endless: spins about the element's own forward axis at `speed` degrees per second.
    static eng::Sequence RotateElement(eng::Object* element, float speed);
    static void SetImageAlpha(eng::Image* element, float alpha);

    // Rises from 0 to length and falls back to 0 as v grows (period 2 × length).
    static float PingPong(float v, float length);
};
