/*
 * Takes the light's direction from its object's forward axis on demand.
 */
#include "engine/render/Light.h"

#include "engine/scene/Object.h"

namespace eng {

glm::vec3 Light::Direction() const { return object().Forward(); }

}  // namespace eng
