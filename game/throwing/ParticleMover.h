#pragma once
#include <glm/vec3.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/sequence/Sequence.h"

// Keeps a particle effect at a fixed offset from another node without taking over its rotation
// (a trail that must not spin with a tumbling weapon).
class ParticleMover : public eng::Component {
    SH_COMPONENT(ParticleMover)
public:
    eng::Object* parent = nullptr;  // the node to follow
    glm::vec3 offset{0.0f};         // taken before the first frame

    static void Reflect(eng::Fields<ParticleMover>& f);

    void OnStart() override;

private:
    eng::Sequence follow();
};
