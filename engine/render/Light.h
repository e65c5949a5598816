#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

namespace eng {

// The room's directional light: it shines along its object's +Z. Also carries the ambient
// light, a sky colour from above blended into a ground colour from below, which keeps the
// sides of objects facing away from the sun soft instead of black.
class Light : public Component {
    SH_COMPONENT(Light)
public:
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 0.9f;
    bool shadows = true;
    float shadowStrength = 0.75f;  // 0: no darkening, 1: the direct light is fully blocked
    float shadowSoftness = 2.0f;   // filter spread in shadow-map texels
    float shadowDistance = 30.0f;  // metres from the camera that get shadows
    Color ambientSky{0.72f, 0.77f, 0.86f, 1.0f};
    Color ambientGround{0.52f, 0.47f, 0.43f, 1.0f};
    float ambientIntensity = 1.0f;

    static void Reflect(Fields<Light>& f) {
        f.Field("color", &Light::color)
            .Field("intensity", &Light::intensity)
            .Field("shadows", &Light::shadows)
            .Field("shadowStrength", &Light::shadowStrength)
            .Field("shadowSoftness", &Light::shadowSoftness)
            .Field("shadowDistance", &Light::shadowDistance)
            .Field("ambientSky", &Light::ambientSky)
            .Field("ambientGround", &Light::ambientGround)
            .Field("ambientIntensity", &Light::ambientIntensity);
    }

    // The direction the light travels, in world space.
    glm::vec3 Direction() const;
};

}  // namespace eng
