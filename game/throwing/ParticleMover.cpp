#include "game/throwing/ParticleMover.h"

#include "engine/scene/Object.h"

void ParticleMover::Reflect(eng::Fields<ParticleMover>& f) { f.Field("parent", &ParticleMover::parent); }

void ParticleMover::OnStart() {
    if (!parent) return;
    offset = object().Position() - parent->Position();
    Start(follow());
}

eng::Sequence ParticleMover::follow() {
    // Runs while the effect's object is shown; hiding it stops the sequence with it.
    for (;;) {
        object().SetPosition(parent->Position() + offset);
        co_await eng::NextFrame();
    }
}
