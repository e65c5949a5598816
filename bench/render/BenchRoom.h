#pragma once

namespace eng {
class Scene;
}

namespace bench_render {

// A smashed living room as the game would show it: walls and floor with the room shader, a
// dozen pieces of furniture built from boxes, and `shards` loose shards (each its own small
// convex mesh of 12-36 vertices) in heaps, sharing four materials; one sun with shadows.
void BuildRoom(eng::Scene& scene, int shards);

}  // namespace bench_render
