// Physics components set up from template data by field name.
#include "PhysicsFixture.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/scene/Template.h"

using namespace eng;

using DataTest = physics_test::PhysicsTest;

// A thrown weapon as a template would describe it: a body without gravity, a capsule collider,
// and a hat held to it by a fixed joint that refers to the body by path.
TEST_F(DataTest, TemplateFieldsReachTheSimulation) {
    RegisterPhysicsComponents();
    const Json j = Json::parse(R"({
        "root": {
            "name": "Weapon", "layer": 11,
            "components": [
                {"type": "RigidBody", "mass": 2.5, "useGravity": false, "continuous": true, "angularDrag": 0.0},
                {"type": "CapsuleCollider", "radius": 0.1, "height": 0.6, "direction": 2, "friction": 0.2}
            ],
            "children": [{
                "name": "Hat", "position": [0, 0.15, 0],
                "components": [
                    {"type": "RigidBody", "mass": 0.1, "useGravity": false},
                    {"type": "SphereCollider", "radius": 0.05, "isTrigger": false},
                    {"type": "FixedJoint", "connectedBody": {"ref": ""}, "breakForce": 1000}
                ]
            }]
        }
    })");
    std::unique_ptr<Template> t = Template::FromJson(j, "templates/weapon.json", false);
    Object* weapon = scene.Instantiate(*t, {0, 5, 0}, glm::quat(1, 0, 0, 0));
    auto* body = weapon->Get<RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->Mass(), 2.5f);
    EXPECT_FALSE(body->UseGravity());
    EXPECT_TRUE(body->Continuous());
    Object* hat = weapon->Find("Hat");
    auto* joint = hat->Get<FixedJoint>();
    EXPECT_EQ(joint->connectedBody, body);

    body->SetVelocity({0, 0, 12});
    hat->Get<RigidBody>()->SetVelocity({0, 0, 12});
    Run(0.5f);
    EXPECT_TRUE(joint->Holding());
    // No gravity: straight along Z, the hat on top of it.
    EXPECT_NEAR(weapon->Position().y, 5.0f, 0.01f);
    EXPECT_NEAR(weapon->Position().z, 6.0f, 0.02f);
    EXPECT_NEAR(hat->Position().y, 5.15f, 0.01f);
    RaycastHit hit;
    ASSERT_TRUE(world.Raycast({0, 5, 10}, {0, 0, -1}, 20.0f, 1u << 11, hit));
    EXPECT_EQ(hit.collider, weapon->Get<CapsuleCollider>());
    // The capsule lies along Z: its end is 0.3 m ahead of the centre.
    EXPECT_NEAR(hit.point.z, weapon->Position().z + 0.3f, 0.01f);
}
