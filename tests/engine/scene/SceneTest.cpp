#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <glm/gtc/epsilon.hpp>

#include "TestComponents.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Template.h"

using namespace eng;

namespace {
struct SceneFixture : ::testing::Test {
    std::vector<std::string> log;
    Engine engine;
    Scene& scene = engine.GetScene();
    void SetUp() override {
        Recorder::log = &log;
        Types::Register<Recorder>();
    }
    void TearDown() override { Recorder::log = nullptr; }
    Recorder* make(const std::string& tag, Object* parent = nullptr) {
        return scene.Create(tag, parent)->Add<Recorder>(tag);
    }
};
}  // namespace

TEST_F(SceneFixture, EventsOfObjectsMadeDuringAFrameComeInTheEngineOrder) {
    make("a");
    engine.RunFrame(1 / 60.f);
    log.clear();
    // Made between frames: created and enabled at once, started and updated in the next frame only.
    make("b");
    EXPECT_EQ(log, (std::vector<std::string>{"b:create", "b:enable"}));
    log.clear();
    engine.RunFrame(1 / 60.f);
    EXPECT_EQ(log, (std::vector<std::string>{"b:start", "a:update", "b:update"}));
}

// Objects are set up before physics can reach them: those made between frames (a loaded scene,
// objects made by per-frame steps) start before the frame's physics, objects a first-frame step
// makes start in the same pass, and an object made during physics starts before its first event.
TEST_F(SceneFixture, FirstFrameStepComesBeforePhysicsAndEveryEvent) {
    struct Spawner : Recorder {
        using Recorder::Recorder;
        void OnStart() override {
            Recorder::OnStart();
            object().scene().Create("child")->Add<Recorder>("child");
        }
    };
    Object* madeInPhysics = nullptr;
    int physicsFrames = 0;
    engine.systems.physics = [&](float) {
        log.push_back("physics");
        if (++physicsFrames == 2) {
            // A contact handler's object, hit again within the same frame.
            madeInPhysics = scene.Create("shard");
            madeInPhysics->Add<Recorder>("shard");
            eng::Contact c;
            madeInPhysics->SendContact(c);
        }
    };
    scene.Create("a")->Add<Spawner>("a");
    log.clear();
    engine.RunFrame(1 / 60.f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:start", "child:create", "child:enable", "child:start", "physics",
                                             "a:update", "child:update"}));
    log.clear();
    engine.RunFrame(1 / 60.f);
    EXPECT_EQ(log, (std::vector<std::string>{"physics", "shard:create", "shard:enable", "shard:start", "shard:contact",
                                             "a:update", "child:update", "shard:update"}));
}

TEST_F(SceneFixture, DisabledComponentOrHiddenObjectGetsNoPerFrameStep) {
    Recorder* a = make("a");
    Recorder* b = make("b");
    engine.RunFrame(1 / 60.f);
    a->SetEnabled(false);
    b->object().SetActive(false);
    log.clear();
    engine.RunFrame(1 / 60.f);
    EXPECT_TRUE(log.empty()) << log.front();
    b->object().SetActive(true);
    engine.RunFrame(1 / 60.f);
    EXPECT_EQ(log, (std::vector<std::string>{"b:enable", "b:update"}));
}

TEST_F(SceneFixture, ObjectCreatedHiddenIsCreatedAndStartedOnFirstShow) {
    Object* parent = scene.Create("p");
    parent->SetActive(false);
    Object* child = scene.Create("c", parent);
    child->Add<Recorder>("c");
    EXPECT_TRUE(log.empty());
    engine.RunFrame(1 / 60.f);
    EXPECT_TRUE(log.empty());
    parent->SetActive(true);
    engine.RunFrame(1 / 60.f);
    EXPECT_EQ(log, (std::vector<std::string>{"c:create", "c:enable", "c:start", "c:update"}));
}

// A component that waits for its first-frame step (hidden or disabled) gets it exactly once, in
// the first frame after it is shown and enabled, however that comes about, and never while it is
// still hidden or disabled at the frame.
TEST_F(SceneFixture, WaitingComponentStartsOnceWhenShownAndEnabled) {
    struct Case {
        const char* name;
        std::function<void(Recorder&, Object& hiddenParent)> wait;  // before the first frames
        std::function<void(Recorder&, Object& hiddenParent)> release;
    };
    const Case cases[] = {
        {"parent shown", [](Recorder&, Object&) {}, [](Recorder&, Object& p) { p.SetActive(true); }},
        {"own object shown", [](Recorder& r, Object&) { r.object().SetActive(false); },
         [](Recorder& r, Object& p) {
             p.SetActive(true);
             r.object().SetActive(true);
         }},
        {"enabled",
         [](Recorder& r, Object& p) {
             r.SetEnabled(false);
             p.SetActive(true);
         },
         [](Recorder& r, Object&) { r.SetEnabled(true); }},
        {"moved under a shown parent", [](Recorder&, Object&) {},
         [](Recorder& r, Object&) { r.object().SetParent(nullptr); }},
        {"shown, hidden, shown again", [](Recorder&, Object&) {},
         [](Recorder& r, Object& p) {
             p.SetActive(true);
             r.SetEnabled(false);
             p.SetActive(false);
             r.SetEnabled(true);
             p.SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* parent = scene.Create("hidden");
        parent->SetActive(false);
        Recorder* r = make("r", parent);
        c.wait(*r, *parent);
        for (int i = 0; i < 3; ++i) engine.RunFrame(1 / 60.f);
        log.clear();
        c.release(*r, *parent);
        // Hidden or disabled again before the frame: no start yet.
        r->SetEnabled(false);
        engine.RunFrame(1 / 60.f);
        EXPECT_EQ(std::count(log.begin(), log.end(), "r:start"), 0);
        r->SetEnabled(true);
        engine.RunFrame(1 / 60.f);
        engine.RunFrame(1 / 60.f);
        EXPECT_EQ(std::count(log.begin(), log.end(), "r:start"), 1);
        EXPECT_EQ(std::count(log.begin(), log.end(), "r:update"), 2);
        scene.Destroy(parent);
        scene.Destroy(&r->object());
        engine.RunFrame(1 / 60.f);
    }
}

TEST_F(SceneFixture, LookUpsInChildrenAncestorsAndScene) {
    Object* root = scene.Create("root");
    Object* mid = scene.Create("mid", root);
    Object* leaf = scene.Create("leaf", mid);
    auto* r = mid->Add<Recorder>();
    EXPECT_EQ(root->GetInChildren<Recorder>(), r);
    EXPECT_EQ(leaf->GetInParent<Recorder>(), r);
    EXPECT_EQ(leaf->Get<Recorder>(), nullptr);
    EXPECT_EQ(root->Find("mid/leaf"), leaf);
    EXPECT_EQ(scene.FindFirst<Recorder>(), r);
    mid->SetActive(false);
    EXPECT_EQ(root->GetInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetInChildren<Recorder>(true), r);
    EXPECT_EQ(scene.FindFirst<Recorder>(), nullptr);
}

TEST_F(SceneFixture, ReparentKeepsWorldPoseAndDestroyIsDeferredToFrameEnd) {
    Object* a = scene.Create("a");
    a->SetPosition({1, 2, 3});
    a->SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    a->SetLocalScale(glm::vec3(2.0f));
    Object* b = scene.Create("b");
    b->SetPosition({5, 0, 0});
    b->SetRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)));
    glm::vec3 p = b->Position();
    b->SetParent(a);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(b->Position(), p, 1e-4f)));
    EXPECT_NEAR(b->LossyScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(std::abs(glm::dot(b->Rotation(), glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)))), 1.0f, 1e-5f);

    b->Add<Recorder>("b");
    scene.Destroy(a);
    EXPECT_TRUE(a->Destroyed());
    size_t before = scene.ObjectCount();
    log.clear();
    engine.RunFrame(1 / 60.f);
    EXPECT_EQ(scene.ObjectCount(), before - 2);
    EXPECT_EQ(log, (std::vector<std::string>{"b:disable", "b:destroy"}));
}

TEST_F(SceneFixture, LookAtAndRotateTowards) {
    Object* o = scene.Create("o");
    o->SetPosition({0, 0, 0});
    o->LookAt({10, 0, 0});
    EXPECT_TRUE(glm::all(glm::epsilonEqual(o->Forward(), glm::vec3(1, 0, 0), 1e-5f)));
    o->SetRotation(glm::quat(1, 0, 0, 0));
    glm::quat target = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    o->RotateTowards(target, 30.0f);
    EXPECT_NEAR(glm::degrees(glm::angle(o->Rotation())), 30.0f, 1e-3f);
    o->RotateTowards(target, 100.0f);
    EXPECT_NEAR(std::abs(glm::dot(o->Rotation(), target)), 1.0f, 1e-6f);
}

// The per-frame walk holds only components of classes with a per-frame step; what happens to a
// component during another's step decides, as before, which frames it is updated in.
TEST_F(SceneFixture, PerFrameStepsFollowChangesMadeDuringTheWalk) {
    // Acts on the target from inside its own per-frame step, in the frames asked.
    struct Actor : Recorder {
        using Recorder::Recorder;
        std::function<void(int frame)> act;
        int frame = 0;
        void OnUpdate() override {
            Recorder::OnUpdate();
            if (act) act(++frame);
        }
    };
    struct Case {
        const char* name;
        bool targetFirst;  // the target comes before the actor in creation order
        std::function<void(int frame, Scene&, Recorder*& target)> act;
        std::vector<int> updates;  // the target's per-frame steps in frames 1, 2, 3
    };
    const Case cases[] = {
        {"added during a step", false,
         [](int f, Scene& s, Recorder*& t) {
             if (f == 1) t = s.Create("late")->Add<Recorder>("t");
         },
         {0, 1, 1}},
        {"disabled, later in the walk", false,
         [](int f, Scene&, Recorder*& t) {
             if (f == 1) t->SetEnabled(false);
         },
         {0, 0, 0}},
        {"disabled, earlier in the walk", true,
         [](int f, Scene&, Recorder*& t) {
             if (f == 1) t->SetEnabled(false);
         },
         {1, 0, 0}},
        {"disabled and enabled again in the next frame", false,
         [](int f, Scene&, Recorder*& t) { t->SetEnabled(f != 1); }, {0, 1, 1}},
        {"disabled and enabled again in the same step", false,
         [](int f, Scene&, Recorder*& t) {
             if (f != 1) return;
             t->SetEnabled(false);
             t->SetEnabled(true);
         },
         {1, 1, 1}},
        {"hidden, shown in the next frame", false,
         [](int f, Scene&, Recorder*& t) { t->object().SetActive(f != 1); }, {0, 1, 1}},
        {"object destroyed", false,
         [](int f, Scene& s, Recorder*& t) {
             if (f == 1) s.Destroy(&t->object());
         },
         {0, 0, 0}},
        {"object destroyed, earlier in the walk", true,
         [](int f, Scene& s, Recorder*& t) {
             if (f == 1) s.Destroy(&t->object());
         },
         {1, 0, 0}},
        {"component removed", false,
         [](int f, Scene&, Recorder*& t) {
             if (f == 1) t->object().RemoveComponent(t);
         },
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder* target = nullptr;
        if (c.targetFirst) target = make("t");
        Actor* actor = scene.Create("actor")->Add<Actor>("actor");
        if (!c.targetFirst && std::string(c.name) != "added during a step") target = make("t");
        engine.RunFrame(1 / 60.f);  // everything starts (and steps once) before the acts
        actor->frame = 0;
        actor->act = [&](int f) { c.act(f, scene, target); };
        std::vector<int> seen;
        for (int frame = 1; frame <= 3; ++frame) {
            log.clear();
            engine.RunFrame(1 / 60.f);
            seen.push_back(int(std::count(log.begin(), log.end(), "t:update")));
        }
        EXPECT_EQ(seen, c.updates);
        actor->act = nullptr;
        const std::vector<Object*> roots = scene.Roots();
        for (Object* r : roots) scene.Destroy(r);
        engine.RunFrame(1 / 60.f);
    }
}

// Classes with no per-frame step of their own are left out of the walk, but one that gets a step
// from a class between it and the component base, or adds one to a class that has none, keeps it,
// whether it is added in code or made from a template.
TEST_F(SceneFixture, ClassesWithAStepOfTheirOwnAreUpdated) {
    struct Silent : eng::Component {
        SH_COMPONENT(Silent)
    };
    struct Loud : Silent {
        void OnUpdate() override { log->push_back("loud:update"); }
        std::vector<std::string>* log = nullptr;
    };
    struct Inherited : Recorder {
        using Recorder::Recorder;
    };
    static_assert(!HasOwnUpdate<Silent>);
    static_assert(HasOwnUpdate<Loud>);
    static_assert(HasOwnUpdate<Inherited>);
    scene.Create("silent")->Add<Silent>();
    scene.Create("loud")->Add<Loud>()->log = &log;
    scene.Create("inherited")->Add<Inherited>("inherited");
    auto t = Template::FromJson(Json::parse(R"({"root": {"name": "FromData",
        "components": [{"type": "Recorder", "tag": "fromData"}]}})"),
                                "templates/test.json", false);
    scene.Instantiate(*t);
    engine.RunFrame(1 / 60.f);
    log.clear();
    engine.RunFrame(1 / 60.f);
    EXPECT_EQ(log, (std::vector<std::string>{"loud:update", "inherited:update", "fromData:update"}));
}

// A kind's kept list answers as the walk over every component does, in the same order, however
// components of the kind (and of others, between them) come and go.
TEST_F(SceneFixture, KeptLookUpsAnswerAsTheFullWalk) {
    struct Other : eng::Component {
        SH_COMPONENT(Other)
    };
    struct Special : Recorder {
        using Recorder::Recorder;
    };
    std::vector<Recorder*> made;
    auto add = [&](const char* tag) {
        made.push_back(scene.Create(tag)->Add<Recorder>(tag));
        scene.Create("other")->Add<Other>();
    };
    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"nothing yet", [] {}},
        {"three made", [&] { add("a"), add("b"), add("c"); }},
        {"one more, of a derived class, on an object that has one", [&] {
             made.push_back(made[0]->object().Add<Special>("s"));
         }},
        {"one hidden, one disabled", [&] {
             made[1]->object().SetActive(false);
             made[2]->SetEnabled(false);
         }},
        {"one destroyed (not yet removed)", [&] { scene.Destroy(&made[0]->object()); }},
        {"removed at the frame's end, then one made", [&] {
             engine.RunFrame(1 / 60.f);
             add("d");
         }},
        {"shown and enabled again", [&] {
             made[1]->object().SetActive(true);
             made[2]->SetEnabled(true);
         }},
        {"a component removed from its object", [&] { made[1]->object().RemoveComponent(made[1]); }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        std::vector<Recorder*> walked, kept;
        scene.FindAll(walked);
        scene.FindAllKept(kept);
        EXPECT_EQ(kept, walked);
        // Asked again with nothing changed, from the list as it stands.
        kept.clear();
        scene.FindAllKept(kept);
        EXPECT_EQ(kept, walked);
    }
}
