/*
 * Builds the tweens as coroutines. The finite ones wrap their write in a lambda and pass it to
 * interpolate, which turns speed and frame time into a fraction from 0 to 1; ScalePingPong and
 * RotateElement loop by themselves until stopped. Elements are held as raw pointers and used
 * without a null test, so they must be valid for as long as their sequence runs.
 */
#include "game/ui/UI.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
// The shared loop of every interpolating tween: apply, wait a frame, end once the fraction reached 1.
eng::Sequence interpolate(float speed, std::function<void(float t)> apply) {
    // `apply` is taken by value so that the coroutine owns it; a reference would dangle once the
    // tween function that made the lambda has returned.
    float step = 0.0f;
    for (;;) {
        step += speed * eng::Time::deltaTime;
        // Only the applied value is clamped: at speed 4 with frames of 0.1 s, step runs 0.4, 0.8,
        // 1.2 and the last is applied as 1. A speed of zero or less never finishes.
        apply(std::clamp(step, 0.0f, 1.0f));
        co_await eng::NextFrame();
        if (step >= 1.0f) co_return;
    }
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

float UI::PingPong(float v, float length) {
    // Also keeps a zero length from reaching fmod, which would return NaN.
    if (length <= 0.0f) return 0.0f;
    float u = std::fmod(v, 2.0f * length);
    // fmod keeps the sign of v. For v = -0.1 and length 0.2 it gives -0.1, which becomes 0.3 here
    // and folds back to 0.1.
    if (u < 0) u += 2.0f * length;
    return u <= length ? u : 2.0f * length - u;
}

eng::Sequence UI::MoveElement(eng::Object* element, glm::vec3 startValue, glm::vec3 endValue, float speed) {
    return interpolate(speed, [=](float t) { element->SetLocalPosition(startValue + (endValue - startValue) * t); });
}

eng::Sequence UI::OpenClosePopup(eng::Object* popup, float startY, float endY, float startScale, float endScale,
                                 float speed) {
    return interpolate(speed, [=](float t) {
        // Overwrites x and z with 0, so any sideways offset of the popup is lost.
        popup->SetLocalPosition({0.0f, lerp(startY, endY, t), 0.0f});
        popup->SetLocalScale(glm::vec3(lerp(startScale, endScale, t)));
    });
}

eng::Sequence UI::ScaleUIElement(eng::Object* element, float startValue, float endValue, float speed) {
    return interpolate(speed, [=](float t) { element->SetLocalScale(glm::vec3(lerp(startValue, endValue, t))); });
}

eng::Sequence UI::FadeMaterial(eng::Material* material, float startValue, float endValue, float speed) {
    return interpolate(speed, [=](float t) { material->SetFloat("_Alpha", lerp(startValue, endValue, t)); });
}

eng::Sequence UI::FadeImage(eng::Image* element, float startValue, float endValue, float speed) {
    return interpolate(speed, [=](float t) { element->color.a = lerp(startValue, endValue, t); });
}

eng::Sequence UI::FadeImages(std::vector<eng::Image*> elements, float startValue, float endValue, float speed) {
    // The list moves into the closure because the parameter is gone once this function returns,
    // before the sequence has finished.
    return interpolate(speed, [elements = std::move(elements), startValue, endValue](float t) {
        for (eng::Image* image : elements) image->color.a = lerp(startValue, endValue, t);
    });
}

eng::Sequence UI::FadeText(eng::Text* text, float startValue, float endValue, float speed) {
    return interpolate(speed, [=](float t) { text->color.a = lerp(startValue, endValue, t); });
}

eng::Sequence UI::ScalePingPong(eng::Object* element) {
    for (;;) {
        float p = PingPong(float(eng::Time::time) * 0.35f, 0.2f);
        element->SetLocalScale(glm::vec3(1.0f + p));
        co_await eng::NextFrame();
    }
}

eng::Sequence UI::RotateElement(eng::Object* element, float speed) {
    for (;;) {
        glm::quat spin = glm::angleAxis(glm::radians(speed * eng::Time::deltaTime), glm::vec3(0, 0, 1));
        // Multiplying on the right turns the element in its own frame. At speed 90, a frame of
        // 0.02 s adds 1.8 degrees.
        element->SetLocalRotation(element->LocalRotation() * spin);
        co_await eng::NextFrame();
    }
}

void UI::SetImageAlpha(eng::Image* element, float alpha) { element->color.a = alpha; }
