#pragma once
// The developer menu: builds a chosen layout of a room kind or a showcase room, dresses it with a
// texture set, slides the spawn point and the camera between a close and a far position and greys
// the room out. Its choices live in DebugSaveData until LoadScene writes them and reloads the
// scene; Begin then applies them. Development builds only: the HUD's corner control shows it, and
// it is drawn with Dear ImGui over the game (BuildPanel, called by the app's menu host).
#if SH_DEV_FEATURES
#include <glm/vec3.hpp>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Reflect.h"
#include "game/debug/DebugSaveData.h"

namespace eng {
class Material;
class Object;
class Template;
class Image;
}  // namespace eng

class DebugMenu : public eng::Component {
    SH_COMPONENT(DebugMenu)
public:
    // The slider positions the panel shows (0-1).
    float zoomSlider = 0.5f;
    float grayscaleSlider = 0.0f;
    // Where the spawn point goes at zoom 0 and 1 (local to the player's node).
    glm::vec3 spawnPointClose{0.3f, 0.93f, -0.75f};
    glm::vec3 spawnPointFar{0.3f, 0.93f, -3.25f};
    eng::Object* spawnPoint = nullptr;
    eng::Object* spawnPointOriginal = nullptr;
    eng::Object* mainCamera = nullptr;
    eng::Material* triplanar = nullptr;  // the room shell's material
    eng::Material* ceiling = nullptr;
    // Showcase rooms (left empty in the scene: the generated rooms/showcase/... templates; a
    // missing one builds only its main room).
    eng::Template* ragdollRoom = nullptr;
    eng::Template* office = nullptr;
    eng::Template* school = nullptr;
    eng::Template* simpsonsRoom = nullptr;
    eng::Template* chandelierRoom = nullptr;
    eng::Template* thiefRoom = nullptr;
    eng::Template* sleepingRoom = nullptr;
    eng::Image* leftTurnIndicator = nullptr;  // the view slider's arrows, dimmed by the zoom
    eng::Image* rightTurnIndicator = nullptr;
    DebugSaveData saveData;

    static void Reflect(eng::Fields<DebugMenu>& f);

    void OnCreate() override;

    void Begin();
    void Zoom();
    void SetGameLayout();
    void SetGrayscale();
    void SpawnCustomRoom(const std::string& name);
    void ManualLoad(const std::string& type);
    void ManualAssign(int index);
    void ReassignMaterials(int index);
    void LoadScene();

    // The panel's widgets, built between ImGui::NewFrame and ImGui::Render.
    void BuildPanel();
    // The menu of the current scene, if it is shown.
    static DebugMenu* Shown();

    // dataFolder + "/DebugSaveData.dat"
    static std::string FilePath();
    // The next scene's start builds the menu's room instead of the level's (set by LoadScene and
    // by --dev-menu), and with openOnLoad shows the menu; both are used once.
    static inline bool beginOnLoad = false;
    static inline bool openOnLoad = false;
    // A showcase room (or "None") the next Begin builds instead of the stored one (--dev-menu-room).
    static inline std::string roomOnLoad;

private:
    // Scene references left empty are taken from the player, the canvas and the registry.
    void resolve();
    // Moves the ready weapon to the spawn point once the frame is drawn.
    void repositionAfterFrame();
    // Entry `index` of the spawner's rooms, its first layout; false when there is no such entry.
    bool buildMainRoom(int index);
    void buildShowcase(eng::Template* t, const char* name);
    void deserialize();
    DebugChoices choices() const;
};
#endif
