#pragma once
#include <glm/vec3.hpp>

// Where the player leaves a finished house and where the next one's door is; one per scene,
// filled by the window and door markers before the first frame and read after the win.
struct EndSequence {
    bool windowPositionSet = false;
    glm::vec3 windowPosition{0.0f};
    glm::vec3 doorPosition{0.0f};
};
