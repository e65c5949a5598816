#include "game/level/EndSequencePart.h"

#include <glm/vec3.hpp>

#include "engine/scene/Object.h"
#include "game/core/EndSequence.h"
#include "game/core/S.h"

namespace {
// The run's heights are fixed whatever the markers' own: it leaves the room at floor level and
// drops one unit to the ground outside, where the next door is.
constexpr float kWindowHeight = 0.0f;
constexpr float kDoorHeight = -1.0f;
}  // namespace

void EndSequencePart::Reflect(eng::Fields<EndSequencePart>& f) {
    f.Field("endSequencePiece", &EndSequencePart::endSequencePiece);
}

void EndSequencePart::OnStart() {
    ::EndSequence* record = S::EndSequence();
    if (!record) return;
    const glm::vec3 at = object().Position();
    // Several markers of one kind: the last to run wins.
    switch (endSequencePiece) {
        case EndSequencePiece::Door:
            record->doorPosition = glm::vec3(at.x, kDoorHeight, at.z);
            break;
        case EndSequencePiece::Window:
            record->windowPosition = glm::vec3(at.x, kWindowHeight, at.z);
            record->windowPositionSet = true;
            break;
        case EndSequencePiece::None:
            break;
    }
}
