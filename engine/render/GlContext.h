#pragma once

namespace eng {

// Whether a GL context is alive for the GPU copies of meshes and textures. Assets outlive the
// renderer (they are shared for the whole run), so a mesh freed after its context is gone must
// not call into GL; a new context (a new renderer) must upload everything again.
class GlContext {
public:
    // Called by the renderer when it starts and stops using a context.
    static void Begin() {
        alive = true;
        ++generation;
    }
    static void End() { alive = false; }
    static bool Alive() { return alive; }
    // Changes with every context; GPU handles made under an older one are void.
    static unsigned Generation() { return generation; }

private:
    static inline bool alive = false;
    static inline unsigned generation = 0;
};

}  // namespace eng
