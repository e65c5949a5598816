#pragma once
#include <glm/vec2.hpp>

namespace eng {

class Canvas;
class Scene;
class UIMesh;

// Walks the UI trees and has every shown graphic add its quads: canvases by sort order, each
// depth first (parents under children, earlier siblings under later ones). Needs no GL, so
// what would be drawn can be checked headless.
class UIPainter {
public:
    // Lays every canvas out on a screen of that size and paints them into the mesh.
    static void Paint(Scene& scene, glm::vec2 screenSize, UIMesh& mesh);
    static void PaintCanvas(Canvas& canvas, UIMesh& mesh);
};

}  // namespace eng
