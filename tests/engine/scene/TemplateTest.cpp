/*
 * Parses JSON templates from inline text and checks the objects built from them, the messages for
 * faulty input and the replacing of a scene's objects on load. Recorder is the component the JSON
 * names, so a test registers it before parsing; its fields then show whether values and references
 * came through. Recorder's static counters are compared as differences, since earlier tests in the
 * process may have changed them.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Template.h"

using namespace eng;

namespace {
// Parses but never instantiates, so the messages, dangling references included, must come from the
// load step. AssetError alone is caught.
std::string loadError(const std::string& text) {
    try {
        Template::FromJson(Json::parse(text), "templates/test.json", false);
    } catch (const AssetError& e) {
        return e.what();
    }
    return "";
}
}  // namespace

TEST(Template, InstantiatesFieldsAndReferencesByPath) {
    Types::Register<Recorder>();
    Engine engine;
    auto t = Template::FromJson(Json::parse(R"({"root": {"name": "Table", "layer": 9, "components": [
        {"type": "Recorder", "tag": "top", "hitPoints": 25, "speed": 1.5, "target": {"ref": "Legs/Leg2"},
         "buddy": {"ref": "Legs/Leg1"}, "parts": [{"ref": "Legs/Leg1"}, {"ref": ""}]}],
        "children": [{"name": "Legs", "position": [0, 0.5, 0], "children": [
            {"name": "Leg1", "components": [{"type": "Recorder", "tag": "leg1"}]},
            {"name": "Leg2", "active": false}]}]}})"),
                                "templates/table.json", false);
    Object* o = engine.GetScene().Instantiate(*t, {1, 0, 0}, glm::quat(1, 0, 0, 0));
    auto* r = o->Get<Recorder>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(o->Layer(), 9);
    EXPECT_EQ(r->hitPoints, 25);
    EXPECT_FLOAT_EQ(r->speed, 1.5f);
    EXPECT_EQ(r->target, o->Find("Legs/Leg2"));
    EXPECT_FALSE(r->target->ActiveSelf());
    // The same kind of path fills an Object pointer with the node and a Recorder pointer with that
    // node's component.
    EXPECT_EQ(r->buddy, o->Find("Legs/Leg1")->Get<Recorder>());
    ASSERT_EQ(r->parts.size(), 2u);
    EXPECT_EQ(r->parts[1], o);
    // Legs has a local x of 0 under a root placed at x = 1, so this reads the world position.
    EXPECT_FLOAT_EQ(o->Find("Legs")->Position().x, 1.0f);
}

TEST(Template, BrokenTemplatesNameFileNodeAndField) {
    Types::Register<Recorder>();
    struct Case {
        const char* json;
        const char* expected;
    };
    // Messages are matched in full, and the node named is the one holding the fault, such as B
    // rather than its parent A.
    const Case cases[] = {
        {R"({"root": {"name": "A", "children": [{"name": "B", "components": [{"type": "Recorder", "hitpoints": 3}]}]}})",
         "templates/test.json: node 'B': field 'hitpoints': unknown field of Recorder"},
        {R"({"root": {"name": "A", "components": [{"type": "Recorder", "target": {"ref": "Nope/X"}}]}})",
         "templates/test.json: node 'A': field 'target': dangling reference 'Nope/X'"},
        {R"({"root": {"name": "A", "components": [{"type": "Recorder", "hitPoints": "ten"}]}})",
         "templates/test.json: node 'A': field 'hitPoints': expected a number"},
        {R"({"root": {"name": "A", "components": [{"type": "Recorder", "hitPoints": 2.5}]}})",
         "templates/test.json: node 'A': field 'hitPoints': expected a whole number"},
        {R"({"root": {"name": "A", "components": [{"type": "Nothing"}]}})",
         "templates/test.json: node 'A': field 'components': unknown component type 'Nothing'"},
        {R"({"root": {"name": "A", "children": [{"name": "C", "layer": 40}]}})",
         "templates/test.json: node 'C': field 'layer': layer must be 0-31"},
    };
    for (const Case& c : cases) EXPECT_EQ(loadError(c.json), c.expected) << c.json;
}

TEST(Template, SceneLoadReplacesObjectsWhileClassWideStateSurvives) {
    Types::Register<Recorder>();
    Engine engine;
    Scene& scene = engine.GetScene();
    auto t = Template::FromJson(Json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder", "target": {"ref": "B/Child"}}]},
        {"name": "B", "children": [{"name": "Child", "components": [{"type": "Recorder"}]}]}]})"),
                                "scenes/test.json", true);
    // LoadNow and RequestLoad are given "test" and find the template under this key, with "scene:"
    // in front. t is moved from here and must not be used again.
    Assets::Add<Template>("scene:test", std::move(t));
    int before = Recorder::liveCount;
    scene.LoadNow("test");
    EXPECT_EQ(Recorder::liveCount, before + 2);
    Object* a = scene.FindObject("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Get<Recorder>()->target, scene.FindObject("Child"));
    Object* survivor = scene.Create("survivor");
    survivor->SurviveLoads();
    int made = Recorder::createdTotal;
    scene.RequestLoad("test");
    engine.RunFrame(1 / 60.f);
    // Two destroyed and two made; the class-wide counters kept their values across the load.
    EXPECT_EQ(Recorder::createdTotal, made + 2);
    // Two new Recorders replace the two destroyed ones, so the live count is the same as after the
    // first load.
    EXPECT_EQ(Recorder::liveCount, before + 2);
    // A and B from the second load plus the survivor; roots left over from the first load would
    // raise this.
    EXPECT_EQ(scene.Roots().size(), 3u);
    EXPECT_NE(scene.FindObject("survivor"), nullptr);
}
