/*
 * Registers the engine's assets, components and animation by calling each subsystem's own
 * function, then sets two callbacks on MeshCollider through which colliders get the geometry and
 * revision of a mesh asset by name.
 */
#include "engine/runtime/RegisterEngine.h"

#include "engine/anim/RegisterAnim.h"
#include "engine/assets/Asset.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/render/Mesh.h"
#include "engine/render/RegisterRender.h"
#include "engine/runtime/TriggerTrace.h"
#include "engine/scene/Template.h"
#include "engine/ui/RegisterUI.h"

namespace eng {

void RegisterEngine() {
    RegisterSceneAssets();
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterUIComponents();
    RegisterAudioComponents();
    RegisterAnimation();
    Types::Register<TriggerTrace>();
    MeshCollider::meshProvider = [](const std::string& name, CollisionMesh& out) {
        Mesh* mesh = Assets::Find<Mesh>(name);
        // An unknown name returns false and leaves out untouched; otherwise the geometry is
        // copied, so later changes to the mesh do not reach it.
        if (!mesh) return false;
        out.points = mesh->positions;
        out.indices.assign(mesh->indices.begin(), mesh->indices.end());
        return true;
    };
    MeshCollider::meshRevision = [](const std::string& name) -> uint64_t {
        Mesh* mesh = Assets::Find<Mesh>(name);
        return mesh ? mesh->Revision() : 0;
    };
}

}  // namespace eng
