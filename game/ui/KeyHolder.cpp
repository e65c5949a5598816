/*
 * Shows a row of key icons by scale, plus a timed pop-up that announces one newly collected key.
 * displayKey drives the pop-up as a sequence: it shows the holder, lights the icons already
 * earned, grows the new one, then shrinks the holder and hides it. The shared state is the icons'
 * scale, so lighting a smaller count needs the reset in SetZeroTransforms first.
 */
#include "game/ui/KeyHolder.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/Object.h"

void KeyHolder::SetZeroTransforms() {
    for (eng::Object* key : coloredKeys)
        if (key) key->SetLocalScale(glm::vec3(0.0f));
}

void KeyHolder::ActivateGraphicKeys(int number) {
    SetZeroTransforms();
    activateGraphicKeys(number);
}

void KeyHolder::activateGraphicKeys(int number) {
    // Counts above the number of icons light every icon there is.
    const int n = std::clamp(number, 0, int(coloredKeys.size()));
    for (int i = 0; i < n; ++i)
        if (coloredKeys[size_t(i)]) coloredKeys[size_t(i)]->SetLocalScale(glm::vec3(1.0f));
}

void KeyHolder::setHolderState(bool state) {
    if (holder) holder->SetActive(state);
}

void ChestKeyHolder::OnStart() {
    SetZeroTransforms();
    setHolderState(false);
}

eng::Sequence ChestKeyHolder::scaleElement(float startValue, float endValue, float multiplier, eng::Object* node) {
    float v = startValue;
    for (;;) {
        if ((startValue < endValue && v >= 1.0f) || (startValue >= endValue && v <= 0.0f)) co_return;
        v += eng::Time::deltaTime * multiplier;
        if (node) node->SetLocalScale(glm::vec3(v));
        co_await eng::NextFrame();
    }
}

eng::Sequence ChestKeyHolder::displayKey(int number) {
    co_await eng::Seconds(2.0f);
    setHolderState(true);
    activateGraphicKeys(number - 1);
    co_await scaleElement(0.0f, 1.0f, 2.0f, holder);
    // The new key grows in; a count past the icons grows the last one.
    const int index = std::clamp(number - 1, 0, int(coloredKeys.size()) - 1);
    if (!coloredKeys.empty()) co_await scaleElement(0.0f, 1.0f, 2.0f, coloredKeys[size_t(index)]);
    co_await eng::Seconds(2.0f);
    co_await scaleElement(1.0f, 0.0f, -2.0f, holder);
    setHolderState(false);
}
