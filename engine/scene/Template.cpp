/*
 * Turns JSON templates and scenes into TemplateNode trees. Load maps a name to a file, parses it
 * and gives the JSON to FromJson, whose recursive readNode builds the tree, copying nested
 * templates in by value. Check then walks the finished tree and runs each field's reader just to
 * find errors. Deferred registers an empty, pending template that EnsureLoaded later fills in
 * place. The LoadContext handed down through a read says where a failure happened, so its node and
 * field are kept up to date.
 */
#include "engine/scene/Template.h"

#include "engine/core/JsonText.h"
#include "engine/scene/DataAsset.h"

#include <functional>

namespace eng {

namespace {

// Always sets isScene. "scene:game" loses its six-character prefix and gives "scenes/game.json";
// "furniture/chair" gives "templates/furniture/chair.json". Callers sort out glTF names first.
std::string fileOf(const std::string& name, bool& isScene) {
    isScene = name.rfind("scene:", 0) == 0;
    if (isScene) return "scenes/" + name.substr(6) + ".json";
    return "templates/" + name + ".json";
}

// Reads a node of a parsed file; component field values are moved out of `j`.
void readNode(Json& j, TemplateNode& out, LoadContext& ctx, const std::string& path, int depth);

// An override replaces the whole value of each key it lists and leaves the others alone, so
// {"hitPoints": 3} keeps the component's "shards". The code relies on ctx.Fail not returning:
// pointers it has tested are used right after.
void applyOverrides(TemplateNode& node, const Json& overrides, LoadContext& ctx) {
    if (!overrides.is_array()) ctx.Fail("'overrides' must be an array");
    for (const Json& o : overrides) {
        if (!o.is_object() || !o.contains("type") || !o["type"].is_string())
            ctx.Fail("each override needs \"path\", \"type\" and \"fields\"");
        std::string path = o.value("path", "");
        // Find is const but `node` is not, so the cast is legitimate. An empty path gives the
        // nested root itself.
        TemplateNode* target = const_cast<TemplateNode*>(node.Find(path));
        if (!target) ctx.Fail("override path '" + path + "' names no node of the nested template");
        std::string type = o["type"].get<std::string>();
        TemplateComponent* comp = nullptr;
        for (auto& c : target->components)
            if (c.type->name == type) comp = &c;
        if (!comp) ctx.Fail("override: node '" + path + "' has no component " + type);
        const Json& fields = o.value("fields", Json::object());
        if (!fields.is_object()) ctx.Fail("override 'fields' must be an object");
        for (auto& [k, v] : fields.items()) comp->fields[k] = v;
    }
}

// Absent keys leave `out` as it was, which keeps the pose copied from a nested template.
void readPose(const Json& j, TemplateNode& out, LoadContext& ctx) {
    if (j.contains("position")) {
        ctx.field = "position";
        Codec<glm::vec3>::Read(j["position"], out.position, ctx);
    }
    if (j.contains("rotation")) {
        ctx.field = "rotation";
        Codec<glm::quat>::Read(j["rotation"], out.rotation, ctx);
    }
    if (j.contains("scale")) {
        ctx.field = "scale";
        // A single number scales evenly: 2 becomes (2, 2, 2).
        if (j["scale"].is_number()) out.scale = glm::vec3(j["scale"].get<float>());
        else Codec<glm::vec3>::Read(j["scale"], out.scale, ctx);
    }
    ctx.field.clear();
}

void readNode(Json& j, TemplateNode& out, LoadContext& ctx, const std::string& path, int depth) {
    ctx.node = path.empty() && j.is_object() ? j.value("name", std::string()) : path;
    ctx.field.clear();
    if (depth > 64) ctx.Fail("nodes nested too deeply");
    if (!j.is_object()) ctx.Fail("a node must be an object");
    static const char* known[] = {"name", "layer", "active", "position", "rotation", "scale",
                                  "components", "children", "template", "overrides", "comment"};
    // Rejecting unknown keys turns a misspelt one into an error instead of a silently ignored
    // setting. A new key must be added to `known`; "comment" is accepted but not read.
    for (auto& [k, v] : j.items()) {
        bool ok = false;
        for (const char* n : known) ok = ok || k == n;
        if (!ok) {
            ctx.field = k;
            ctx.Fail("unknown node key");
        }
    }

    if (j.contains("template")) {
        ctx.field = "template";
        if (!j["template"].is_string()) ctx.Fail("expected a template name");
        std::string tn = j["template"].get<std::string>();
        Template* nested = nullptr;
        try {
            nested = Assets::Get<Template>(tn);
        } catch (const AssetError& e) {
            ctx.Fail(std::string("nested template: ") + e.what());
        }
        // Overwrites the whole of `out`, so it must come before the node's own keys are read:
        // those then replace the copied name, layer or pose, while components and children are
        // appended. Being a copy, it keeps overrides out of the shared template.
        out = nested->root;
        out.scopeRoot = true;
        if (j.contains("overrides")) {
            ctx.field = "overrides";
            // Runs before the node's own components are added, so overrides reach just those that
            // came with the nested template.
            applyOverrides(out, j["overrides"], ctx);
        }
    }
    if (j.contains("name")) {
        ctx.field = "name";
        if (!j["name"].is_string()) ctx.Fail("expected a string");
        out.name = j["name"].get<std::string>();
    }
    if (j.contains("layer")) {
        ctx.field = "layer";
        int layer = 0;
        Codec<int>::Read(j["layer"], layer, ctx);
        if (layer < 0 || layer > 31) ctx.Fail("layer must be 0-31");
        out.layer = layer;
    }
    if (j.contains("active")) {
        ctx.field = "active";
        Codec<bool>::Read(j["active"], out.active, ctx);
    }
    readPose(j, out, ctx);

    if (j.contains("components")) {
        ctx.field = "components";
        if (!j["components"].is_array()) ctx.Fail("expected an array");
        for (Json& c : j["components"]) {
            ctx.field = "components";
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                ctx.Fail("each component needs a \"type\"");
            std::string type = c["type"].get<std::string>();
            const TypeInfo* info = Types::Find(type);
            if (!info) ctx.Fail("unknown component type '" + type + "'");
            if (!info->create) ctx.Fail("component type '" + type + "' cannot be instantiated");
            TemplateComponent tc;
            tc.type = info;
            tc.fields = Json::object();
            for (auto& [k, v] : c.items()) {
                if (k == "type") continue;
                // Includes are expanded before the move, which leaves the key in `c` with a null
                // value; the source JSON cannot be read a second time.
                ExpandIncludesInPlace(v, ctx.file);
                tc.fields[k] = std::move(v);
            }
            out.components.push_back(std::move(tc));
        }
    }
    if (j.contains("children")) {
        ctx.field = "children";
        if (!j["children"].is_array()) ctx.Fail("expected an array");
        for (Json& c : j["children"]) {
            TemplateNode child;
            std::string childName = c.is_object() ? c.value("name", std::string("?")) : std::string("?");
            readNode(c, child, ctx, path.empty() ? childName : path + "/" + childName, depth + 1);
            // The child's call left its own path in ctx.node.
            ctx.node = path;
            out.children.push_back(std::move(child));
        }
    }
    ctx.field.clear();
}

// `scope` is the node from which reference paths count: the top of the tree or the root of the
// nearest nested instance. In a leg template nested in a chair, a reference "Foot" is looked up
// under the leg, not under the chair.
void checkTree(const TemplateNode& node, const TemplateNode* scope, const std::string& path, LoadContext& ctx,
               bool isSceneRoot) {
    const TemplateNode* myScope = node.scopeRoot || !scope ? &node : scope;
    if (isSceneRoot) myScope = &node;
    for (const TemplateComponent& tc : node.components) {
        ctx.node = path.empty() ? node.name : path;
        for (auto& [k, v] : tc.fields.items()) {
            ctx.field = k;
            const FieldInfo* fi = tc.type->FindField(k);
            if (!fi) ctx.Fail("unknown field of " + tc.type->name);
            ctx.pathExists = [myScope](const std::string& p) { return myScope->Find(p) != nullptr; };
            // With a null object and checkOnly set, the reader is run for its failures alone.
            fi->read(nullptr, v, ctx);
        }
    }
    for (const TemplateNode& c : node.children)
        checkTree(c, myScope, path.empty() ? c.name : path + "/" + c.name, ctx, false);
}

}  // namespace

// Goes down one name at a time: "Shards/A" finds the child "Shards", then its child "A". Empty
// parts and "." are skipped, so "" gives this node. Among children of the same name the first
// wins. The result points into the tree and goes stale when its vectors change.
const TemplateNode* TemplateNode::Find(std::string_view path) const {
    const TemplateNode* n = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const TemplateNode* next = nullptr;
        for (const TemplateNode& c : n->children)
            if (c.name == part) {
                next = &c;
                break;
            }
        if (!next) return nullptr;
        n = next;
    }
    return n;
}

void Template::Check(const TemplateNode& root, const std::string& file) {
    LoadContext ctx;
    ctx.file = file;
    ctx.checkOnly = true;
    checkTree(root, nullptr, "", ctx, true);
}

std::unique_ptr<Template> Template::FromJson(Json j, const std::string& file, bool isScene) {
    auto t = std::make_unique<Template>();
    t->file = file;
    t->isScene = isScene;
    LoadContext ctx;
    ctx.file = file;
    if (!j.is_object()) ctx.Fail("the file must hold an object");
    if (isScene) {
        if (!j.contains("objects") || !j["objects"].is_array()) ctx.Fail("a scene needs an \"objects\" array");
        t->root.name = "";
        t->root.scopeRoot = true;
        for (Json& o : j["objects"]) {
            TemplateNode n;
            std::string nm = o.is_object() ? o.value("name", std::string("?")) : std::string("?");
            readNode(o, n, ctx, nm, 1);
            t->root.children.push_back(std::move(n));
        }
    } else {
        if (!j.contains("root")) ctx.Fail("a template needs a \"root\" node");
        readNode(j["root"], t->root, ctx, "", 0);
        t->root.scopeRoot = true;
    }
    // Comes last because reference paths can only be resolved in the complete tree.
    if (checkOnLoad) Check(t->root, file);
    return t;
}

Template* Template::Deferred(const std::string& name) {
    if (Template* loaded = Assets::Loaded<Template>(name)) return loaded;
    bool isScene = false;
    const bool gltf = name.ends_with(".gltf") || name.ends_with(".glb");
    // Tested before Assets::Add, so a wrong name fails here and leaves nothing registered.
    if (!Assets::Exists(gltf ? name : fileOf(name, isScene))) throw AssetError("no template '" + name + "'");
    auto t = std::make_unique<Template>();
    t->pending = true;
    t->pendingRoot = Assets::Root();
    return Assets::Add(name, std::move(t));
}

// Fills this same object, so pointers handed out by Deferred stay valid. `pending` is cleared
// last: if Load throws, the template stays pending and the next call tries again.
void Template::EnsureLoaded() {
    if (!pending) return;
    // Read from the assets folder the template was named in, should the folder have changed since.
    struct RootScope {
        // Initialised before the constructor body runs, so it holds the old root; the destructor
        // puts that back even when Load throws.
        std::string saved = Assets::Root();
        explicit RootScope(const std::string& root) { Assets::SetRoot(root); }
        ~RootScope() { Assets::SetRoot(saved); }
    } scope(pendingRoot);
    std::unique_ptr<Template> read = Load(name);
    root = std::move(read->root);
    file = std::move(read->file);
    isScene = read->isScene;
    pending = false;
}

std::unique_ptr<Template> Template::Load(const std::string& name) {
    if (name.size() > 5 && (name.ends_with(".gltf") || name.ends_with(".glb"))) {
        if (!gltfImporter) throw AssetError(name + ": no glTF importer registered");
        return gltfImporter(name);
    }
    bool isScene = false;
    std::string file = fileOf(name, isScene);
    std::string text = Assets::ReadFile(file);
    Json j;
    try {
        j = ParseJsonText(text);
    } catch (const std::exception& e) {
        throw AssetError(file + ": not valid JSON: " + e.what());
    }
    return FromJson(std::move(j), file, isScene);
}

void Codec<Template*>::Read(const Json& v, Template*& out, LoadContext& ctx) {
    if (v.is_null()) {
        out = nullptr;
        return;
    }
    if (!v.is_string()) ctx.Fail("expected a template name");
    std::string n = v.get<std::string>();
    // A check asks just whether the file exists: it registers nothing and leaves `out` alone.
    if (ctx.checkOnly) {
        bool isScene = false;
        bool gltf = n.ends_with(".gltf") || n.ends_with(".glb");
        if (!Assets::Exists(gltf ? n : fileOf(n, isScene))) ctx.Fail("no template '" + n + "'");
        return;
    }
    try {
        // Does not read the file, so two templates whose fields name each other do not load in a
        // circle.
        out = Template::Deferred(n);
    } catch (const AssetError& e) {
        ctx.Fail(e.what());
    }
}

void RegisterSceneAssets() {
    Assets::RegisterLoader<Template>([](const std::string& n) { return Template::Load(n); });
}

}  // namespace eng
