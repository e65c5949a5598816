/*
 * Appends the chest position of people in view to the caller's target list, or the armature root's
 * where no bone bears that name.
 */
#include "game/debug/AutoPlayPeople.h"

#include "engine/render/Camera.h"
#include "engine/scene/Object.h"
#include "game/characters/Character.h"

void AddPeopleTargets(const eng::Camera& camera, glm::vec2 screen, std::vector<glm::vec2>& targets) {
    constexpr int kWeight = 2;
    for (Character* c : Character::All()) {
        if (!c || c->KnockedOut() || !c->object().ActiveInHierarchy() || !c->armatureRoot) continue;
        // The chest: a big part that moves with the body.
        const eng::Object* aim = c->armatureRoot;
        for (const eng::Object* b : c->bones)
            if (b->name == "Chest") aim = b;
        const glm::vec3 p = camera.WorldToScreenPoint(aim->Position());
        if (p.z <= 0.0f || p.x < 0 || p.y < 0 || p.x > screen.x || p.y > screen.y) continue;
        // Repeated entries act as weight: beside three objects, one person holds two of five
        // entries.
        for (int i = 0; i < kWeight; ++i) targets.push_back({p.x, p.y});
    }
}
