#pragma once
// A scene and a physics world for the physics tests, with builders for the usual bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Scene.h"

namespace physics_test {

// Records what a scene object is told about contacts and trigger entries.
class EventLog : public eng::Component {
    SH_COMPONENT(EventLog)
public:
    std::vector<eng::Contact> contacts;
    std::vector<eng::Collider*> triggers;
    std::function<void(const eng::Contact&)> onContact;
    std::function<void(eng::Collider&)> onTrigger;

    void OnContact(const eng::Contact& c) override {
        contacts.push_back(c);
        if (onContact) onContact(c);
    }
    void OnTrigger(eng::Collider& other) override {
        triggers.push_back(&other);
        if (onTrigger) onTrigger(other);
    }
    int ContactsWith(const eng::Collider* other) const {
        int n = 0;
        for (const eng::Contact& c : contacts)
            if (c.other == other) ++n;
        return n;
    }
    int TriggersWith(const eng::Collider* other) const {
        int n = 0;
        for (eng::Collider* c : triggers)
            if (c == other) ++n;
        return n;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    // Declared first, destroyed last: the scene's components leave the world before it goes.
    eng::PhysicsWorld world;
    eng::Scene scene;

    PhysicsTest() { eng::PhysicsWorld::SetCurrent(&world); }
    ~PhysicsTest() override { scene.RunDeferred(); }

    static float Dt() { return 1.0f / 60.0f; }

    void Run(float seconds) {
        const int steps = int(std::lround(seconds / world.FixedDeltaTime()));
        for (int i = 0; i < steps; ++i) world.Step();
    }

    // A box; mass 0 makes it static.
    eng::Object* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size, float mass,
                     int layer = 0, eng::Object* parent = nullptr) {
        eng::Object* o = scene.Create(name, parent);
        o->SetLayer(layer);
        o->SetPosition(position);
        if (mass > 0) o->Add<eng::RigidBody>()->mass = mass;
        auto* c = o->Add<eng::BoxCollider>();
        c->size = size;
        return o;
    }

    eng::Object* Sphere(const std::string& name, const glm::vec3& position, float radius, float mass, int layer = 0) {
        eng::Object* o = scene.Create(name);
        o->SetLayer(layer);
        o->SetPosition(position);
        if (mass > 0) o->Add<eng::RigidBody>()->mass = mass;
        o->Add<eng::SphereCollider>()->radius = radius;
        return o;
    }

    // The usual ground: a static slab whose top is at y = 0.
    eng::Object* Floor(int layer = 0) { return Box("Floor", {0, -0.5f, 0}, {40, 1, 40}, 0, layer); }
};

}  // namespace physics_test
