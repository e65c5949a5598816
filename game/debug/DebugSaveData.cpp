/*
 * Converts the developer menu's choices to and from an NRBF object graph, keeps them in a file,
 * and checks them against what the game offers. Loading reads the bytes, decodes them strictly by
 * member name and type, and on failure sets the file aside and starts from defaults. Decoding
 * checks only form, so a well-formed record can still hold a layout or texture set that does not
 * exist. CheckDebugSaveData is the separate step that repairs such values, and it needs the
 * caller's counts to do so.
 */
#include "game/debug/DebugSaveData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/files/Files.h"
#include "engine/files/NrbfReader.h"
#include "engine/files/NrbfWriter.h"
#include "game/core/SaveDataNrbf.h"
#include "game/core/SaveFile.h"

using eng::nrbf::Graph;
using eng::nrbf::Object;
using eng::nrbf::Prim;
using eng::nrbf::TypeSpec;
using eng::nrbf::Value;

std::string DebugSaveFilePath(const std::string& dataFolder) { return dataFolder + "/DebugSaveData.dat"; }

// Builds the class description first, then one instance whose members are filled by position. The
// names, the types and the m[0] to m[7] assignments must keep the same order, because nothing here
// ties a value to its name; a new field has to be added to all three and to
// DebugSaveDataFromBytes.
std::vector<uint8_t> DebugSaveDataToBytes(const DebugSaveData& d) {
    Graph g;
    auto* c = g.NewClass();
    c->name = "DebugSaveData";
    c->library = kGameLibrary;
    c->memberNames = {"roomType", "roomIndex", "zoomValue", "grayscaleValue", "colorSet",
                      "spawnCharacterRoom", "gameLayoutEnabled", "customRoomName"};
    c->memberTypes = {TypeSpec::Class("RoomType", kGameLibrary), TypeSpec::Primitive(Prim::Int32),
                      TypeSpec::Primitive(Prim::Single),          TypeSpec::Primitive(Prim::Single),
                      TypeSpec::Primitive(Prim::Int32),           TypeSpec::Primitive(Prim::Boolean),
                      TypeSpec::Primitive(Prim::Boolean),         TypeSpec::String()};
    Object* root = g.NewInstance(c);
    // The enum is stored as an object of its own class with a single Int32 member, value__, and
    // the root's roomType member refers to it.
    auto* enumClass = g.NewClass();
    enumClass->name = "RoomType";
    enumClass->library = kGameLibrary;
    enumClass->memberNames = {"value__"};
    enumClass->memberTypes = {TypeSpec::Primitive(Prim::Int32)};
    Object* kind = g.NewInstance(enumClass);
    kind->nested = true;
    kind->members[0] = Value::Int32(int32_t(d.roomType));
    auto& m = root->members;
    m[0] = Value::Ref(kind);
    m[1] = Value::Int32(d.roomIndex);
    m[2] = Value::Single(d.zoomValue);
    m[3] = Value::Single(d.grayscaleValue);
    m[4] = Value::Int32(d.colorSet);
    m[5] = Value::Bool(d.spawnCharacterRoom);
    m[6] = Value::Bool(d.gameLayoutEnabled);
    // An empty optional becomes a null reference rather than the text "None", so reading the
    // stream back gives the same record.
    m[7] = d.customRoomName ? Value::Ref(g.NewString(*d.customRoomName)) : Value::Null();
    g.root = root;
    return eng::nrbf::Writer::Write(g);
}

namespace {
// Being noreturn, this lets member() dereference its pointer after the check, and lets the readers
// below end a branch without a return value.
[[noreturn]] void bad(const std::string& member, const std::string& what) {
    throw SaveDataError(SaveDataError::Kind::BadMember, "DebugSaveData." + member + ": " + what);
}

const Value& member(const Object& o, const char* name) {
    const Value* v = o.Member(name);
    if (!v) bad(name, "missing");
    return *v;
}
}  // namespace

DebugSaveData DebugSaveDataFromBytes(std::span<const uint8_t> bytes) {
    std::unique_ptr<Graph> g;
    // Format errors are turned into SaveDataError here, so LoadOrCreateDebugSave needs just one
    // catch for malformed streams and wrong members alike.
    try {
        g = eng::nrbf::Reader::Read(bytes);
    } catch (const eng::nrbf::FormatError& e) {
        throw SaveDataError(SaveDataError::Kind::Unreadable, e.what());
    }
    if (!g->root || !g->root->IsClass("DebugSaveData"))
        throw SaveDataError(SaveDataError::Kind::NotSaveData, "the root object is not a DebugSaveData");
    const Object& o = *g->root;
    auto int32 = [&](const char* name) {
        const Value& v = member(o, name);
        if (!v.IsPrim(Prim::Int32)) bad(name, "expected an Int32");
        return int32_t(v.i);
    };
    auto single = [&](const char* name) {
        const Value& v = member(o, name);
        if (!v.IsPrim(Prim::Single)) bad(name, "expected a Single");
        return v.f;
    };
    auto boolean = [&](const char* name) {
        const Value& v = member(o, name);
        if (!v.IsPrim(Prim::Boolean)) bad(name, "expected a Boolean");
        return v.b;
    };
    DebugSaveData d;
    const Value& kind = member(o, "roomType");
    // Accepts a plain Int32 as well as the nested enum object that DebugSaveDataToBytes writes.
    // The number is not range-checked here; CheckDebugSaveData does that.
    if (kind.IsPrim(Prim::Int32)) {
        d.roomType = RoomType(int32_t(kind.i));
    } else if (kind.IsRef() && kind.obj->IsClass("RoomType") && kind.obj->Member("value__") &&
               kind.obj->Member("value__")->IsPrim(Prim::Int32)) {
        d.roomType = RoomType(int32_t(kind.obj->Member("value__")->i));
    } else {
        bad("roomType", "expected a RoomType");
    }
    d.roomIndex = int32("roomIndex");
    d.zoomValue = single("zoomValue");
    d.grayscaleValue = single("grayscaleValue");
    d.colorSet = int32("colorSet");
    d.spawnCharacterRoom = boolean("spawnCharacterRoom");
    d.gameLayoutEnabled = boolean("gameLayoutEnabled");
    const Value& name = member(o, "customRoomName");
    // A null name is valid and stays null, while any other non-string value rejects the whole
    // record.
    if (name.IsNull()) d.customRoomName.reset();
    else if (name.IsRef() && name.obj->kind == Object::Kind::String) d.customRoomName = name.obj->text;
    else bad("customRoomName", "expected a string");
    return d;
}

bool WriteDebugSave(const std::string& path, const DebugSaveData& data) {
    std::string error;
    if (!eng::Files::WriteAtomically(path, DebugSaveDataToBytes(data), true, &error)) {
        eng::Log::Error("debug save file not written: " + error);
        return false;
    }
    eng::Trace::Event("debug_menu", {{"action", "saved"}});
    return true;
}

// Read and decode failures both leave their reason in `error` and fall through to the same
// quarantine step; only a successful decode returns early.
DebugSaveData LoadOrCreateDebugSave(const std::string& path) {
    eng::Files::RemoveStaleTemporaries(path);
    if (eng::Files::Exists(path)) {
        std::string error;
        if (auto bytes = eng::Files::ReadAll(path, &error, kMaxSaveFileBytes)) {
            try {
                return DebugSaveDataFromBytes(*bytes);
            } catch (const SaveDataError& e) {
                error = e.what();
            }
        }
        std::string asideError;
        std::optional<std::string> aside = eng::Files::KeepAside(path, "corrupt", &asideError);
        // If the file cannot be moved, return before the write below, which would otherwise
        // replace the only copy of the unreadable data.
        if (!aside) {
            eng::Log::Error("debug save file cannot be loaded (" + error + ") nor moved aside (" + asideError +
                            "); using the defaults without saving over it");
            return DebugSaveData{};
        }
        eng::Log::Warn("debug save file cannot be loaded (" + error + "); kept aside as '" + *aside + "'");
        eng::Trace::Event("save_quarantined", {{"path", *aside}});
    }
    // Reached when there was no file or the bad one has been moved away. The defaults are returned
    // even if writing them fails.
    DebugSaveData fresh;
    WriteDebugSave(path, fresh);
    return fresh;
}

// Repairs the record in place. The room kind must be settled first, since the layout count is
// looked up for the corrected kind.
std::vector<std::string> CheckDebugSaveData(DebugSaveData& d, const DebugChoices& choices) {
    std::vector<std::string> lines;
    auto note = [&](const std::string& line) {
        eng::Log::Warn("debug menu: " + line);
        lines.push_back(line);
    };
    const DebugSaveData defaults;
    const auto kind = int32_t(d.roomType);
    if (kind < 0 || uint64_t(kind) >= eng::EnumCount<RoomType>()) {
        note("room kind " + std::to_string(kind) + " does not exist; Bedroom instead");
        d.roomType = defaults.roomType;
    }
    const int layouts = choices.layoutsOf ? choices.layoutsOf(d.roomType) : 0;
    // The limit is at least 1, so index 0 passes without a log line even for a kind with no
    // layouts. With 3 layouts, 0 to 2 are kept and 3 becomes 0.
    if (d.roomIndex < 0 || d.roomIndex >= std::max(layouts, 1)) {
        note("layout " + std::to_string(d.roomIndex) + " of " + eng::EnumName(d.roomType) + " does not exist (" +
             std::to_string(layouts) + "); layout 0 instead");
        d.roomIndex = defaults.roomIndex;
    }
    if (d.colorSet < 0 || d.colorSet >= std::max(choices.textureSets, 1)) {
        note("texture set " + std::to_string(d.colorSet) + " does not exist (" + std::to_string(choices.textureSets) +
             "); set 0 instead");
        d.colorSet = defaults.colorSet;
    }
    // The finite test has to come first: NaN compares false with both limits and would slip
    // through the range check. Infinities also take the fallback instead of being clamped, whereas
    // 1.4 becomes 1.
    auto slider = [&](float& v, float fallback, const char* what) {
        if (!std::isfinite(v)) {
            note(std::string(what) + " is no number; " + std::to_string(fallback) + " instead");
            v = fallback;
        } else if (v < 0.0f || v > 1.0f) {
            note(std::string(what) + " " + std::to_string(v) + " is outside 0-1; clamped");
            v = std::clamp(v, 0.0f, 1.0f);
        }
    };
    slider(d.zoomValue, defaults.zoomValue, "zoom");
    slider(d.grayscaleValue, defaults.grayscaleValue, "grey-out");
    if (!d.customRoomName) {
        note("no showcase room name; None instead");
        d.customRoomName = "None";
    }
    return lines;
}
