/*
 * Hides shards entering a trigger, going by the layer of the collider's own object.
 */
#include "game/destruction/ChunkRemover.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"

void ChunkRemover::OnTrigger(eng::Collider& other) {
    eng::Object& entering = other.object();
    if (entering.Layer() == ShardLayer) entering.SetActive(false);
}
