// The ragdoll of the generated person template: mass, layers, and a 10 s settle after a knock
// in which no joint comes apart, nothing sinks into the floor and the body comes to rest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <glm/geometric.hpp>

#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/characters/Character.h"
#include "game/characters/CharacterCollision.h"
#include "game/destruction/ActionsAfterImpact.h"
#include "tests/game/people/PeopleFixture.h"

namespace {

// Spawns a person from a generated template, knocks it down and measures how well the body holds
// together. watch() notes, while the body is whole, where each joint's anchor lies in the space of
// the part it is tied to; separation() later maps that point and the anchor back into the world
// and returns the gap between them. So the notes have to be taken before the blow. One test checks
// the parts as built; the other follows four kinds of knock for 600 frames and compares peak
// values with those at the end.
class RagdollTest : public PeopleFixture {
protected:
    struct JointWatch {
        eng::Joint* joint;
        glm::vec3 inConnected;  // the anchor in the connected part's own space, at rest
    };
    // Bones without a joint are skipped, so the settling test expects 11 entries against 12
    // bodies. connectedBody is dereferenced here, so a watched joint has to be tied to a body. The
    // stored pointers are good only until the character is destroyed.
    std::vector<JointWatch> watch(Character& c) {
        std::vector<JointWatch> out;
        for (eng::Object* b : c.bones)
            if (eng::Joint* j = b->Get<eng::Joint>()) {
                const glm::vec3 anchor = b->TransformPoint(j->anchor);
                out.push_back({j, j->connectedBody->object().InverseTransformPoint(anchor)});
            }
        return out;
    }
    // Both ends are taken to world space with the parts' current poses, so turning about the joint
    // costs nothing and only a real gap counts: ends 2 cm apart give 0.02.
    static float separation(const JointWatch& w) {
        const glm::vec3 a = w.joint->object().TransformPoint(w.joint->anchor);
        const glm::vec3 b = w.joint->connectedBody->object().TransformPoint(w.inConnected);
        return glm::distance(a, b);
    }
};

TEST_F(RagdollTest, BodyPartsWeighSeventyKilogramsOnTheirLayerWithOneColliderEach) {
    Character* c = spawn(personTemplate("test/ragdollParts"));
    ASSERT_NE(c, nullptr);
    float mass = 0.0f;
    for (eng::RigidBody* rb : c->rigidbodies) {
        mass += rb->mass;
        eng::Object& o = rb->object();
        EXPECT_EQ(o.Layer(), 13) << o.name;
        EXPECT_NE(o.Get<CharacterCollision>(), nullptr) << o.name;
        std::vector<eng::Collider*> colliders;
        o.GetAll(colliders);
        EXPECT_EQ(colliders.size(), 1u) << o.name;
        // The root has no part above it, so a joint is asked only of the others; 12 bodies less
        // the root make the 11 joints the settling test expects.
        if (&o != c->armatureRoot) {
            EXPECT_NE(o.Get<eng::Joint>(), nullptr) << o.name << " is held to the part above";
        }
    }
    EXPECT_EQ(c->rigidbodies.size(), 12u);
    EXPECT_NEAR(mass, 70.0f, 0.5f);
    EXPECT_EQ(c->bones.size(), c->animatedBones.size());
    // Bones pair up by index, so both lists need the same order, not just the same names.
    for (size_t i = 0; i < c->bones.size(); ++i) EXPECT_EQ(c->bones[i]->name, c->animatedBones[i]->name);
    EXPECT_EQ(c->headTransform->name, "Head");
}

TEST_F(RagdollTest, SettlesWithinTenSecondsWithoutComingApartOrJittering) {
    struct Case {
        const char* what;
        int kind;  // 0 a dose of nothing, 1 a hit from the front (the x100 push), 2 a big blast, 3 a hit from above
    };
    const Case cases[] = {{"a gentle knock", 0}, {"a hard hit", 1}, {"a super bomb next to it", 2}, {"a blow on the head", 3}};
    for (const Case& k : cases) {
        Character* c = spawn(personTemplate(std::string("test/settle") + k.what), glm::vec3(0.0f), 30.0f);
        RunSeconds(1.2f);
        // Taken before the blow, or joints already stretched would count as closed.
        std::vector<JointWatch> joints = watch(*c);
        ASSERT_EQ(joints.size(), 11u);
        eng::Object* centre = scene.Create("Blast");
        switch (k.kind) {
            case 0:
                centre->SetPosition({0.0f, 1.0f, 1.0f});
                ActionsAfterImpact::Explode(*centre, 0.0f, 3.0f, 0.0f, 0.0f);
                break;
            case 1: hit(*c, "Chest", 20.0f, true, glm::vec3(0.1f, 0.05f, 0.35f)); break;
            case 2:
                centre->SetPosition({1.0f, 0.3f, 1.0f});
                ActionsAfterImpact::Explode(*centre, 200.0f, 50.0f, 1.0f, 100.0f);
                break;
            default: hit(*c, "Head", 30.0f, true, glm::vec3(0.0f, 0.3f, 0.1f)); break;
        }
        // Kept down for the whole 10 s (the countdown ends without getting up).
        c->hitPoints = 0.0f;
        float worstSeparation = 0.0f;
        // Starts well above the body, so the first height measured replaces it.
        float lowest = 10.0f;
        std::vector<glm::vec3> at8s;
        for (int f = 0; f < 600; ++f) {
            Run(1);
            for (const JointWatch& w : joints) {
                // Printing happens only with RAGDOLL_DEBUG set and changes no measured value.
                if (separation(w) > 0.03f && std::getenv("RAGDOLL_DEBUG"))
                    printf("%s f%d %s %.3f\n", k.what, f, w.joint->object().name.c_str(), separation(w));
                worstSeparation = std::max(worstSeparation, separation(w));
            }
            for (eng::RigidBody* rb : c->rigidbodies) lowest = std::min(lowest, rb->WorldCenterOfMass().y);
            if (std::getenv("RAGDOLL_DEBUG") && (f % 30 == 0 || f > 575)) {
                float v = 0;
                std::string who;
                for (eng::RigidBody* rb : c->rigidbodies)
                    if (glm::length(rb->Velocity()) > v) {
                        v = glm::length(rb->Velocity());
                        who = rb->object().name;
                    }
                printf("%s f%d fastest %s %.3f hips y %.3f\n", k.what, f, who.c_str(), v, c->armatureRoot->Position().y);
            }
            // Frame 480 is the 8 s mark at 60 frames a second. The drift check compares these
            // positions with those at the end, by index into rigidbodies.
            if (f == 480)
                for (eng::RigidBody* rb : c->rigidbodies) at8s.push_back(rb->object().Position());
        }
        EXPECT_FALSE(c->Animating()) << k.what;
        float restingSeparation = 0.0f;
        for (const JointWatch& w : joints) restingSeparation = std::max(restingSeparation, separation(w));
        float restingLowest = 10.0f;
        for (eng::RigidBody* rb : c->rigidbodies) restingLowest = std::min(restingLowest, rb->WorldCenterOfMass().y);
        float fastest = 0.0f;
        float drift = 0.0f;
        float spread = 0.0f;
        for (size_t i = 0; i < c->rigidbodies.size(); ++i) {
            eng::RigidBody* rb = c->rigidbodies[i];
            fastest = std::max(fastest, glm::length(rb->Velocity()));
            drift = std::max(drift, glm::distance(rb->object().Position(), at8s[i]));
            spread = std::max(spread, glm::distance(rb->object().Position(), c->armatureRoot->Position()));
            // std::max and std::min, called with the running value first, keep it when the new
            // value is not a number, so such a position would not show in the limits below. This
            // check catches it for x.
            EXPECT_TRUE(std::isfinite(rb->object().Position().x)) << k.what;
        }
        // The knock's push (x100 the distance to what hit) stretches the joints for a moment;
        // at rest they are closed and every part lies on the floor, not in it.
        EXPECT_LT(worstSeparation, 0.25f) << k.what << ": a part flew off";
        EXPECT_LT(restingSeparation, 0.02f) << k.what << ": a joint stayed open";
        EXPECT_GT(lowest, -0.06f) << k.what << ": a part went through the floor";
        EXPECT_GT(restingLowest, 0.035f) << k.what << ": a part rests inside the floor";
        EXPECT_LT(fastest, 0.05f) << k.what << ": still moving after 10 s";
        EXPECT_LT(drift, 0.01f) << k.what << ": jitter in the last 2 s";
        EXPECT_LT(spread, 1.2f) << k.what << ": a part far from the hips";
        // The next case spawns at the same origin, so this body and the blast object are taken
        // away first, with one frame run before the next spawn.
        scene.Destroy(&c->object());
        scene.Destroy(centre);
        Run(1);
    }
}

}  // namespace
