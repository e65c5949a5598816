#pragma once
// Reading glTF files for skeletons and clips (the renderer reads meshes on its own).
#include <tiny_gltf.h>

#include <memory>
#include <string>
#include <vector>

namespace eng::gltf {

using Model = tinygltf::Model;

// The parsed file, cached by name; throws AssetError naming the file.
std::shared_ptr<const Model> Parse(const std::string& file);
void ClearCache();
// "file.gltf#part" -> file, part ("" when there is no '#').
void SplitName(const std::string& name, std::string& file, std::string& part);
bool AllDigits(const std::string& s);
// An accessor as floats (normalised integers scaled as glTF says); components per element out.
std::vector<float> ReadFloats(const Model& m, int accessor, int& components, const std::string& file,
                              const std::string& what);

}  // namespace eng::gltf
