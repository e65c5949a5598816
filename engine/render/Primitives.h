#pragma once
#include <memory>
#include <string>

namespace eng {

class Mesh;

// Built-in meshes, all centred on the origin and one unit across:
//   cube      1x1x1, one flat face per side (24 vertices)
//   sphere    diameter 1, smooth
//   quad      1x1 in the XY plane, facing -Z (towards a camera looking along +Z)
//   cylinder  diameter 1, height 1 along Y, flat caps
class Primitives {
public:
    // The mesh for "primitive:<kind>", or nullptr for an unknown kind.
    static std::unique_ptr<Mesh> Make(const std::string& kind);
    static std::unique_ptr<Mesh> Cube();
    static std::unique_ptr<Mesh> Sphere(int segments = 24, int rings = 16);
    static std::unique_ptr<Mesh> Quad();
    static std::unique_ptr<Mesh> Cylinder(int segments = 16);
};

}  // namespace eng
