#pragma once
// The binary form of a glTF file's JSON part: "x.gltf" is read from "x.gltfbin" beside it when
// that exists, which spares the start of a level the JSON parse of every mesh file. The content
// tools write it from the .gltf (tools/gltfbin), which stays the source; the buffers stay in the
// .bin files the .gltf names. The binary form holds the hash of the .gltf text it was made from,
// so a .gltf changed since fails at load (naming both files) instead of showing old content.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/gltf/GltfFile.h"

namespace eng::gltf {

// "meshes/x.gltf" -> "meshes/x.gltfbin".
std::string BinaryName(const std::string& gltfFile);
// Hash of a .gltf file's text, as the binary form records it.
uint64_t SourceHash(std::string_view text);
// The binary form of a parsed model. Buffers in files of their own are named, not copied; a buffer
// inside the .gltf (a data URI) has its bytes in it. Throws AssetError naming `file` when the model
// uses what the binary form does not keep (extras, extensions, cameras, lights, sparse accessors ...).
std::string WriteBinary(const Model& m, uint64_t sourceHash, const std::string& file);
// Whether two models hold the same content, as far as the binary form keeps it: everything but
// the legacy parameter maps of materials (values, additionalValues), which the glTF library fills
// beside the material's own fields and nothing here reads.
bool SameContent(const Model& a, const Model& b);
// Reads a binary form into `out`, loading the buffers through Assets from `folder` (the folder
// of the .gltf, with its slash). Throws AssetError naming `binaryFile` when the bytes are broken
// or of another version, and naming both files when `sourceHash` is not the recorded one.
void ReadBinary(std::string_view bytes, uint64_t sourceHash, const std::string& binaryFile,
                const std::string& gltfFile, const std::string& folder, Model& out);

}  // namespace eng::gltf
