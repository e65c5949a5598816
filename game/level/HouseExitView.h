#pragma once
#include <glm/vec3.hpp>
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

// Turns the view to look where the run out of the house goes. In play the view hangs under the
// player's node turned round into the room; the run turns that node towards the window and the
// next door, so the view, left as it is, would watch the room recede. Placed on the house-exit
// volume, which is shown when the run starts: from then on the view turns, over `turnSeconds`,
// to face along its node with the pitch `pitchDegrees`.
class HouseExitView : public eng::Component {
    SH_COMPONENT(HouseExitView)
public:
    eng::Object* view = nullptr;  // the camera's node, under the player's node
    float turnSeconds = 1.0f;
    float pitchDegrees = 8.0f;
    // Where the view glides to under its node during the turn (the framing of play may hold it
    // elsewhere, ahead in the room); used when `glidesToEye` is set.
    glm::vec3 eyePosition{0.0f, 1.55f, 0.0f};
    bool glidesToEye = false;

    static void Reflect(eng::Fields<HouseExitView>& f);
    void OnEnable() override;

private:
    eng::Sequence turnView();
};
