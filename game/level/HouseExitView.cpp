/*
 * Moves the camera's node, one step per frame, from the pose it has when the component is enabled
 * to a fixed pitch. The start pose is read once, so the whole move blends between two fixed ends.
 */
#include "game/level/HouseExitView.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"
#include "engine/scene/Object.h"

void HouseExitView::Reflect(eng::Fields<HouseExitView>& f) {
    f.Field("view", &HouseExitView::view)
        .Field("turnSeconds", &HouseExitView::turnSeconds)
        .Field("pitchDegrees", &HouseExitView::pitchDegrees)
        .Field("eyePosition", &HouseExitView::eyePosition)
        .Field("glidesToEye", &HouseExitView::glidesToEye);
}

void HouseExitView::OnEnable() {
    if (view) Start(turnView());
}

eng::Sequence HouseExitView::turnView() {
    const glm::quat from = view->LocalRotation();
    const glm::quat to = glm::quat(glm::radians(glm::vec3(pitchDegrees, 0.0f, 0.0f)));
    const glm::vec3 start = view->LocalPosition();
    const glm::vec3 end = glidesToEye ? eyePosition : start;
    float t = 0.0f;
    while (t < 1.0f) {
        // A turnSeconds of zero or less goes straight to 1, which avoids the division. With 1
        // second and frames of 0.25, t runs 0.25, 0.5, 0.75, 1.
        t = turnSeconds > 0.0f ? std::min(1.0f, t + eng::Time::deltaTime / turnSeconds) : 1.0f;
        // Eased at both ends, so the turn starts and settles gently.
        const float eased = t * t * (3.0f - 2.0f * t);
        view->SetLocalRotation(glm::normalize(glm::slerp(from, to, eased)));
        view->SetLocalPosition(glm::mix(start, end, eased));
        co_await eng::NextFrame();
    }
}
