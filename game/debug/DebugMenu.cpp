/*
 * Keeps a saved record of developer choices (room, layout, texture set, zoom, grey-out) and sets
 * up the scene from it. Begin fills empty references, reads and checks the file, dresses the
 * materials, builds a layout room or a showcase room and then sets the view. The widgets of
 * BuildPanel edit the same record: textures, zoom and grey-out show at once, while a new room
 * needs LoadScene, which writes the file and reloads the scene so that a later Begin finds the
 * choice there. Without SH_DEV_FEATURES nothing but the include below is left.
 */
#include "game/debug/DebugMenu.h"
#if SH_DEV_FEATURES
#include <imgui.h>

#include <algorithm>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/files/DataFolder.h"
#include "engine/render/Material.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/destruction/Breakable.h"
#include "game/level/ObjectSpawner.h"
#include "game/throwing/Player.h"
#include "game/ui/InGameUI.h"

namespace {
// The showcase rooms by the name the file stores, the main room each stands in (-1: none), and
// the generated template a slot left empty in the scene takes.
struct Showcase {
    // The save file holds this string, so renaming an entry leaves older files naming a room that
    // is not found. The button's text is in label and can change freely.
    const char* name;
    // An index into the room list of the spawner's tier, not a RoomType.
    int mainRoom;
    // A pointer to member lets one constant table serve the menu object's own slots; it is read as
    // this->*(s.room).
    eng::Template* DebugMenu::*room;
    const char* asset;
    const char* label;  // on the menu's button
};
// The order here is the order of the buttons on the panel.
constexpr Showcase kShowcases[] = {
    {"Ragdolls", 2, &DebugMenu::ragdollRoom, "rooms/showcase/ragdolls", "Ragdolls"},
    {"Office", 2, &DebugMenu::office, "rooms/showcase/office", "Office"},
    {"School", -1, &DebugMenu::school, "rooms/showcase/school", "School"},
    {"Simpsons", -1, &DebugMenu::simpsonsRoom, "rooms/showcase/family_room", "Family room"},
    {"Chandelier", 2, &DebugMenu::chandelierRoom, "rooms/showcase/chandeliers", "Chandelier"},
    {"Thief", 2, &DebugMenu::thiefRoom, "rooms/showcase/thief", "Thief"},
    {"Sleeping", 0, &DebugMenu::sleepingRoom, "rooms/showcase/sleepers", "Sleeping"},
};
float mix(float a, float b, float v) { return a + (b - a) * v; }
void separator(const char* title) {
    ImGui::Separator();
    ImGui::TextUnformatted(title);
}
}  // namespace

void DebugMenu::Reflect(eng::Fields<DebugMenu>& f) {
    f.Field("zoomSlider", &DebugMenu::zoomSlider)
        .Field("grayscaleSlider", &DebugMenu::grayscaleSlider)
        .Field("spawnPointClose", &DebugMenu::spawnPointClose)
        .Field("spawnPointFar", &DebugMenu::spawnPointFar)
        .Field("spawnPoint", &DebugMenu::spawnPoint)
        .Field("spawnPointOriginal", &DebugMenu::spawnPointOriginal)
        .Field("mainCamera", &DebugMenu::mainCamera)
        .Field("triplanar", &DebugMenu::triplanar)
        .Field("ceiling", &DebugMenu::ceiling)
        .Field("ragdollRoom", &DebugMenu::ragdollRoom)
        .Field("office", &DebugMenu::office)
        .Field("school", &DebugMenu::school)
        .Field("simpsonsRoom", &DebugMenu::simpsonsRoom)
        .Field("chandelierRoom", &DebugMenu::chandelierRoom)
        .Field("thiefRoom", &DebugMenu::thiefRoom)
        .Field("sleepingRoom", &DebugMenu::sleepingRoom)
        .Field("leftTurnIndicator", &DebugMenu::leftTurnIndicator)
        .Field("rightTurnIndicator", &DebugMenu::rightTurnIndicator);
}

std::string DebugMenu::FilePath() { return DebugSaveFilePath(eng::DataFolder()); }

// Null when there is no menu or it is inactive, so a caller must test the result.
DebugMenu* DebugMenu::Shown() {
    DebugMenu* m = S::DebugMenu();
    return m && m->object().ActiveInHierarchy() ? m : nullptr;
}

// The panel's node is laid out by the canvas (centred), so its position is left alone.
void DebugMenu::OnCreate() {
    resolve();
}

// Fills only slots that are still empty, so references set beforehand win and a repeated call
// replaces nothing. It runs at creation and again in Begin, which gives objects that were missing
// the first time a second chance.
void DebugMenu::resolve() {
    if (Player* p = S::Player()) {
        if (!spawnPoint) spawnPoint = p->object().Find("SpawnPoint");
        if (!spawnPointOriginal) spawnPointOriginal = p->object().Find("SpawnPointOriginal");
        if (!mainCamera) mainCamera = p->object().Find("Camera");
    }
    if (InGameUI* ui = S::InGameUI()) {
        auto image = [&](const char* path) -> eng::Image* {
            eng::Object* o = ui->object().Find(path);
            return o ? o->GetInChildren<eng::Image>(true) : nullptr;
        };
        if (!leftTurnIndicator) leftTurnIndicator = image("Hud/CameraSlider/ArrowLeft");
        if (!rightTurnIndicator) rightTurnIndicator = image("Hud/CameraSlider/ArrowRight");
    }
    if (::Materials* m = S::Materials()) {
        if (!triplanar) triplanar = m->roomMaterial;
        if (!ceiling) ceiling = m->ceilingMaterial;
    }
    // Read only when built; an assets folder without them leaves the slot empty.
    for (const Showcase& s : kShowcases) {
        // A reference, so that the assignment below fills the menu's own member.
        eng::Template*& slot = this->*(s.room);
        if (slot || !eng::Assets::Exists(std::string("templates/") + s.asset + ".json")) continue;
        slot = eng::Template::Deferred(s.asset);
    }
}

// The returned layoutsOf keeps a pointer into the spawner's room list, so use the result at once
// instead of storing it across a scene load.
DebugChoices DebugMenu::choices() const {
    DebugChoices c;
    const ObjectSpawner* spawner = S::ObjectSpawner();
    const RoomPrefabs* rooms = spawner && spawner->roomTierList ? &spawner->roomTierList->value : nullptr;
    c.layoutsOf = [rooms](RoomType kind) {
        if (!rooms) return 0;
        // The last entry of a kind is the one the spawner builds; its layouts are those of the
        // first shell (the menu builds tier 0).
        for (auto it = rooms->rooms.rbegin(); it != rooms->rooms.rend(); ++it)
            if (it->roomType == kind)
                return it->combinations.empty() ? 0 : int(it->combinations.front().itemCombinations.size());
        // A kind that has no room in the list offers no layouts, and the panel then shows no
        // layout buttons for it.
        return 0;
    };
    c.textureSets = S::TextureSets() ? int(S::TextureSets()->size()) : 0;
    return c;
}

void DebugMenu::deserialize() {
    saveData = LoadOrCreateDebugSave(FilePath());
    // The stored numbers are checked against the layouts and texture sets the current assets
    // offer, which may differ from those at the time of saving.
    CheckDebugSaveData(saveData, choices());
}

void DebugMenu::Begin() {
    resolve();
    deserialize();
    // A room asked for by name replaces the stored one for this run only: the request is cleared
    // here, and it reaches the file only if LoadScene writes the record later.
    if (!roomOnLoad.empty()) {
        saveData.customRoomName = roomOnLoad;
        roomOnLoad.clear();
    }
    if (InGameUI* ui = S::InGameUI()) ui->UpdateLevelIndexes();
    // Comes before the room is built, so the materials are already dressed when its objects are
    // made.
    ReassignMaterials(saveData.colorSet);

    // A name that was never set and the word None mean the same: build the layout room from kind
    // and index.
    const std::string name = saveData.customRoomName.value_or("None");
    if (name == "None") {
        if (ObjectSpawner* spawner = S::ObjectSpawner()) spawner->Begin(saveData.roomType, 0, saveData.roomIndex);
        eng::Trace::Event("debug_menu", {{"action", "begin"},
                                         {"room", "None"},
                                         {"kind", eng::EnumName(saveData.roomType)},
                                         {"index", saveData.roomIndex}});
    } else {
        const Showcase* show = nullptr;
        for (const Showcase& s : kShowcases)
            if (name == s.name) show = &s;
        bool mainBuilt = false;
        // A main room that cannot be built is logged, and the showcase is still placed without it.
        if (show && show->mainRoom >= 0) mainBuilt = buildMainRoom(show->mainRoom);
        if (show) buildShowcase(this->*(show->room), show->name);
        else eng::Log::Warn("debug menu: no showcase room is called '" + name + "'; nothing built");
        eng::Trace::Event("debug_menu", {{"action", "begin"},
                                         {"room", name},
                                         {"main_room", show ? show->mainRoom : -1},
                                         {"main_room_built", mainBuilt}});
    }

    if (saveData.gameLayoutEnabled) SetGameLayout();
    else {
        // Zoom reads the slider and writes the record, so the stored value has to be copied to the
        // slider first or it would be lost.
        zoomSlider = saveData.zoomValue;
        Zoom();
    }
    // Copied first for the same reason: SetGrayscale takes its value from the slider.
    grayscaleSlider = saveData.grayscaleValue;
    SetGrayscale();
}

// Places the first combination of the room at this index, with its outside part, if it has one,
// one unit lower. The result is true only if the combination has an inner prefab to place.
bool DebugMenu::buildMainRoom(int index) {
    const ObjectSpawner* spawner = S::ObjectSpawner();
    const RoomPrefabs* rooms = spawner && spawner->roomTierList ? &spawner->roomTierList->value : nullptr;
    // Without a room list the count is 0, so every index fails the range test below and the null
    // pointer is not followed.
    const int count = rooms ? int(rooms->rooms.size()) : 0;
    if (index < 0 || index >= count || rooms->rooms[size_t(index)].combinations.empty()) {
        eng::Log::Warn("debug menu: main room " + std::to_string(index) + " does not exist (" + std::to_string(count) +
                       " rooms); built without it");
        return false;
    }
    const ItemCombination& c = rooms->rooms[size_t(index)].combinations.front();
    // The identity rotation, as w comes first in this constructor.
    const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
    if (c.prefab) scene().Instantiate(*c.prefab, glm::vec3(0.0f), none);
    if (c.outsidePrefab) scene().Instantiate(*c.outsidePrefab, glm::vec3(0.0f, -1.0f, 0.0f), none);
    return c.prefab != nullptr;
}

void DebugMenu::buildShowcase(eng::Template* t, const char* name) {
    if (!t) {
        eng::Log::Warn(std::string("debug menu: the showcase room ") + name + " has no template");
        return;
    }
    scene().Instantiate(*t, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

// The panel is often hidden when these run (Begin), so the wait for the end of the frame is the
// player's sequence rather than the panel's.
namespace {
// The spawn point is read after the wait, so the player gets the place it has at the end of the
// frame, including moves made after the call. Both pointers must therefore stay valid until then.
eng::Sequence repositionAtEndOfFrame(Player* player, eng::Object* spawnPoint) {
    co_await eng::EndOfFrame{};
    player->RepositionObject(spawnPoint->LocalPosition());
}
}  // namespace

void DebugMenu::repositionAfterFrame() {
    if (Player* p = S::Player(); p && spawnPoint) p->Start(repositionAtEndOfFrame(p, spawnPoint));
}

void DebugMenu::SetGameLayout() {
    saveData.gameLayoutEnabled = true;
    eng::Trace::Event("debug_menu", {{"action", "game_layout"}});
    // Copies the world position, so the two points meet even if their parents differ.
    if (spawnPoint && spawnPointOriginal) spawnPoint->SetPosition(spawnPointOriginal->Position());
    if (mainCamera) mainCamera->SetLocalPosition({0.0f, mainCamera->Position().y, -1.0f});
    repositionAfterFrame();
}

void DebugMenu::Zoom() {
    // Touching the zoom leaves the game layout, and the checkbox on the panel, bound to this same
    // flag, follows.
    saveData.gameLayoutEnabled = false;
    const float v = zoomSlider;
    if (leftTurnIndicator) {
        eng::Color c = leftTurnIndicator->color;
        c.a = 0.25f;
        leftTurnIndicator->color = c;
        // The right arrow takes the left one's whole colour, not only its alpha; without a left
        // arrow neither changes.
        if (rightTurnIndicator) rightTurnIndicator->color = c;
    }
    // Slider 0 is the close point and 1 the far one.
    if (spawnPoint) spawnPoint->SetLocalPosition(glm::mix(spawnPointClose, spawnPointFar, v));
    // Depth runs from 1.5 at slider 0 to -3.5 at 1; the middle, 0.5, gives -1, the same depth as
    // the game layout.
    if (mainCamera) mainCamera->SetLocalPosition({0.0f, mainCamera->Position().y, mix(1.5f, -3.5f, v)});
    saveData.zoomValue = v;
    eng::Trace::Event("debug_menu", {{"action", "zoom"}, {"value", v}});
    repositionAfterFrame();
}

void DebugMenu::SetGrayscale() {
    const float g = grayscaleSlider;
    saveData.grayscaleValue = g;
    // The value goes into all four channels, so alpha follows the slider too.
    const eng::Color grey{g, g, g, g};
    if (triplanar) triplanar->SetColor("_Grayscale", grey);
    if (ceiling) ceiling->SetColor("_Grayscale", grey);
    eng::Trace::Event("debug_menu", {{"action", "grayscale"}, {"value", g}});
}

// Builds nothing itself: the name is stored and the scene reloaded, and Begin looks the name up in
// the showcase table.
void DebugMenu::SpawnCustomRoom(const std::string& name) {
    saveData.customRoomName = name;
    eng::Trace::Event("debug_menu", {{"action", "custom_room"}, {"name", name}});
    LoadScene();
}

void DebugMenu::ManualLoad(const std::string& type) {
    // Any text other than the first two means the kitchen.
    saveData.roomType = type == "bedroom" ? RoomType::Bedroom : type == "livingroom" ? RoomType::LivingRoom
                                                                                      : RoomType::Kitchen;
    eng::Trace::Event("debug_menu", {{"action", "manual_load"}, {"kind", eng::EnumName(saveData.roomType)}});
    LoadScene();
}

// Picking a layout also drops a chosen showcase, because Begin builds the layout room only when
// the name is None. Only the record changes here; the room appears after a reload.
void DebugMenu::ManualAssign(int index) {
    saveData.roomIndex = index;
    saveData.customRoomName = std::string("None");
    eng::Trace::Event("debug_menu", {{"action", "manual_assign"}, {"index", index}});
}

void DebugMenu::ReassignMaterials(int index) {
    saveData.colorSet = index;
    const auto* sets = S::TextureSets();
    ::Materials* m = S::Materials();
    if (!sets || !m || index < 0 || index >= int(sets->size())) {
        eng::Log::Warn("debug menu: texture set " + std::to_string(index) + " does not exist; textures kept");
        eng::Trace::Event("debug_menu", {{"action", "textures"}, {"set", index}, {"applied", false}});
        return;
    }
    DressMaterials(*m, (*sets)[size_t(index)], false);
    std::vector<Breakable*> breakables;
    scene().FindAll(breakables, true);
    // The shared materials are dressed first, and only then do the breakables already in the scene
    // set theirs again.
    for (Breakable* b : breakables) b->SetMaterials();
    eng::Trace::Event("debug_menu", {{"action", "textures"}, {"set", index}, {"applied", true}});
}

void DebugMenu::LoadScene() {
    // Written before the reload is requested, because Begin takes its choices from the file and
    // not from this object.
    WriteDebugSave(FilePath(), saveData);
    eng::Trace::Event("debug_menu", {{"action", "load_scene"}, {"scene", scene().Name()}});
    beginOnLoad = true;
    scene().RequestLoad(scene().Name());
}

// ImGui widgets are drawn and answered in the same call: Button returns true when it was pressed,
// and its action runs on the spot. What the panel shows is read anew from the record and the
// sliders, so nothing has to be kept in step by hand.
void DebugMenu::BuildPanel() {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    // Over the canvas's menu panel along the bottom of the screen (980 x 760 reference pixels of a
    // 1080 x 1920 canvas, 40 above the bottom), a little wider and taller so that it covers it, and
    // the room stays in view above.
    const float w = vp->Size.x * 0.93f;
    const float bottom = vp->Size.y * (1.0f - 40.0f / 1920.0f);
    // The pivot (0.5, 1) pins the middle of the lower edge, so the window grows upwards with its
    // content. On a view 1920 high that edge lies at 1880.
    ImGui::SetNextWindowPos(ImVec2(vp->Size.x * 0.5f, bottom), ImGuiCond_Always, ImVec2(0.5f, 1.0f));
    // Equal least and greatest widths fix the width, while the height may run from 900 to 1152 on
    // a view 1920 high.
    ImGui::SetNextWindowSizeConstraints(ImVec2(w, vp->Size.y * 900.0f / 1920.0f), ImVec2(w, vp->Size.y * 0.6f));
    ImGui::SetNextWindowBgAlpha(1.0f);
    ImGui::Begin("Developer menu", nullptr,
                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_AlwaysAutoResize);
    // Text grows with the view but does not shrink below its normal size: 1920 high gives a scale
    // of 3, and 480 stays at 1.
    ImGui::SetWindowFontScale(std::max(1.0f, vp->Size.y / 640.0f));

    const DebugChoices c = choices();
    ImGui::Text("Room: %s, layout %d", eng::EnumName(saveData.roomType), int(saveData.roomIndex));
    const std::string stored = saveData.customRoomName.value_or("None");
    const char* shown = stored.c_str();
    // The record holds the internal name, so it is turned into the button's label for display;
    // None or an unknown name is shown as stored.
    for (const Showcase& s : kShowcases)
        if (stored == s.name) shown = s.label;
    ImGui::Text("Showcase: %s", shown);
    separator("Layout room (reloads)");
    if (ImGui::Button("Bedroom")) ManualLoad("bedroom");
    ImGui::SameLine();
    if (ImGui::Button("Living room")) ManualLoad("livingroom");
    ImGui::SameLine();
    if (ImGui::Button("Kitchen")) ManualLoad("kitchen");
    const int layouts = c.layoutsOf ? c.layoutsOf(saveData.roomType) : 0;
    for (int i = 0; i < layouts; ++i) {
        // SameLine is skipped at 0, 8, 16 and so on, which starts a new row of eight.
        if (i % 8) ImGui::SameLine();
        const std::string label = std::to_string(i) + (i == saveData.roomIndex ? "*" : "");
        // ImGui tells widgets apart by their label, and the part after ## counts but is not shown.
        // Without it, layout 3 and texture set 3 would be one and the same button to it.
        if (ImGui::Button((label + "##layout" + std::to_string(i)).c_str())) ManualAssign(i);
    }
    if (ImGui::Button("Build layout")) LoadScene();

    separator("Showcase rooms (reloads)");
    int n = 0;
    for (const Showcase& s : kShowcases) {
        if (n++ % 4) ImGui::SameLine();
        if (ImGui::Button(s.label)) SpawnCustomRoom(s.name);
    }

    separator("Texture set");
    for (int i = 0; i < c.textureSets; ++i) {
        if (i % 8) ImGui::SameLine();
        const std::string label = std::to_string(i) + (i == saveData.colorSet ? "*" : "");
        if (ImGui::Button((label + "##set" + std::to_string(i)).c_str())) ReassignMaterials(i);
    }

    separator("View");
    // The slider writes zoomSlider itself and returns true only when the value changed, so the
    // camera is not moved again in idle frames.
    if (ImGui::SliderFloat("Zoom", &zoomSlider, 0.0f, 1.0f)) Zoom();
    // The flag has already flipped when this returns true. Clearing it goes back to the zoom still
    // held by the slider.
    if (ImGui::Checkbox("Game layout", &saveData.gameLayoutEnabled)) {
        if (saveData.gameLayoutEnabled) SetGameLayout();
        else Zoom();
    }
    if (ImGui::SliderFloat("Grey-out", &grayscaleSlider, 0.0f, 1.0f)) SetGrayscale();
    ImGui::Separator();
    // Textures, zoom and grey-out change only the record in memory until LoadScene writes it, so
    // this button is how to keep them without picking another room.
    if (ImGui::Button("Save and reload")) LoadScene();
    ImGui::End();
}
#endif
