#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"

// A trigger volume that tidies loose shards away: a shard (layer 10) that enters it is hidden,
// which also takes its body out of the simulation. Anything else passes through untouched.
class ChunkRemover : public eng::Component {
    SH_COMPONENT(ChunkRemover)
public:
    static constexpr int ShardLayer = 10;

    void OnTrigger(eng::Collider& other) override;
};
