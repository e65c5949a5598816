#pragma once

namespace eng {

// Registers the render components (Camera, Light, MeshRenderer, SkinnedMeshRenderer,
// ParticleSystem), the loaders of meshes, materials and textures, and the glTF template
// importer. Call once at start-up, after RegisterSceneAssets.
void RegisterRenderComponents();

}  // namespace eng
