#pragma once
// Reading glTF files: the parse, cached by file, and the accessor readers, shared by the mesh
// and template loader (engine/render) and the skeleton and clip readers (engine/anim).
#include <tiny_gltf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng::gltf {

using Model = tinygltf::Model;

// The parsed file, cached by name; throws AssetError naming the file. A .gltf with a binary form
// beside it (GltfBinary.h) is read from that.
std::shared_ptr<const Model> Parse(const std::string& file);
// The file's own JSON (or .glb) read by the glTF library, uncached: what the binary form is made from.
std::shared_ptr<Model> ParseJson(const std::string& file);
std::shared_ptr<Model> ParseJson(const std::string& file, const std::string& bytes);
void ClearCache();
// "file.gltf#part" -> file, part ("" when there is no '#').
void SplitName(const std::string& name, std::string& file, std::string& part);
bool AllDigits(const std::string& s);
// An accessor as floats (integers as their values, or scaled to [0, 1] / [-1, 1] when the
// accessor is normalised); components per element out. Throws AssetError naming the file and
// `what` when the data is not there.
std::vector<float> ReadFloats(const Model& m, int accessor, int& components, const std::string& file,
                              const std::string& what);
// An index accessor (unsigned 8, 16 or 32 bit) as 32-bit indices; throws like ReadFloats.
std::vector<uint32_t> ReadIndices(const Model& m, int accessor, const std::string& file, const std::string& what);

}  // namespace eng::gltf
