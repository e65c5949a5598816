/*
 * Runs three sequences side by side: pulsing captions, a sliding swipe icon and a stepping tap
 * icon. begin starts them and keeps their handles; OnUpdate polls the input and, on a touch or
 * press, stops them through those handles and deactivates the object.
 */
#include "game/ui/Tutorial.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "game/ui/UI.h"

void Tutorial::Reflect(eng::Fields<Tutorial>& f) {
    f.Field("tapIcon", &Tutorial::tapIcon)
        .Field("tapText", &Tutorial::tapText)
        .Field("tapTarget", &Tutorial::tapTarget)
        .Field("swipeIcon", &Tutorial::swipeIcon)
        .Field("swipeText", &Tutorial::swipeText);
}

void Tutorial::begin() {
    textsHandle = Start(scaleTexts());
    swipeHandle = Start(displaySwiping());
    tapHandle = Start(displayTapping());
}

void Tutorial::OnUpdate() {
    if (eng::Input::TouchCount() > 0 || eng::Input::PrimaryButton()) deactivate();
}

void Tutorial::deactivate() {
    textsHandle.Stop();
    swipeHandle.Stop();
    tapHandle.Stop();
    object().SetActive(false);
}

eng::Sequence Tutorial::scaleTexts() {
    for (;;) {
        // The clock drives the pulse, so both captions stay in step: 0.2 / 0.35 is about 0.57 s
        // from scale 1.0 to 1.2, and as long back.
        float p = UI::PingPong(float(eng::Time::time) * 0.35f, 0.2f);
        if (tapText) tapText->SetLocalScale(glm::vec3(1.0f + p));
        if (swipeText) swipeText->SetLocalScale(glm::vec3(1.0f + p));
        co_await eng::NextFrame();
    }
}

eng::Sequence Tutorial::displaySwiping() {
    for (;;) {
        float q = UI::PingPong(float(eng::Time::time) * 0.9f, 1.0f);
        // The icon crosses from x -95 to 95 in about 1.1 s (1 / 0.9) and slides back; q = 0.5 puts
        // it at 0.
        if (swipeIcon) swipeIcon->SetLocalPosition({-95.0f + 190.0f * q, -90.0f, 0.0f});
        co_await eng::NextFrame();
    }
}

eng::Sequence Tutorial::displayTapping() {
    if (!tapIcon) co_return;
    // Both places are fixed once from the icon's starting position, so the steps cannot drift. The
    // icon alternates every 0.7 s, and the target shows only while it is at p.
    const glm::vec3 p = tapIcon->LocalPosition();
    const glm::vec3 r = p + glm::vec3(0.0f, -10.0f, 0.0f);
    for (;;) {
        tapIcon->SetLocalPosition(r);
        if (tapTarget) tapTarget->SetActive(false);
        co_await eng::Seconds(0.7f);
        tapIcon->SetLocalPosition(p);
        if (tapTarget) tapTarget->SetActive(true);
        co_await eng::Seconds(0.7f);
    }
}
