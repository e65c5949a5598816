#pragma once

namespace eng {
class Scene;
}

namespace testing_scene {

// The golden image's fixed scene: a room corner (floor and walls with the room shader), the
// palette-textured test chair with its outlined seat, an outlined ball, a box in its white hit
// flash, a heap of batched shards, a faded glass, a grey pillar and a puff of particles, under
// a slanted sun with soft shadows. Needs the render test assets.
void BuildGoldenScene(eng::Scene& scene);

}  // namespace testing_scene
