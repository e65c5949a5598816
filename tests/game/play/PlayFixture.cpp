/*
 * Gives each play test an engine with physics, a temporary data folder and small assets made in
 * memory, and puts the shared settings back afterwards. The constructor registers the component
 * types, hooks the physics world into the frame loop and remembers the sound and vibration
 * switches for the destructor. Tests then add what they need: BuildRegistry creates the object
 * that GameLogic works from, and BuildFeedback creates the managers with their sources and clips.
 * Work done per frame shows only after Run. Assets are handed to the asset store, and the fixture
 * keeps plain pointers to them.
 */
#include "tests/game/play/PlayFixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/files/DataFolder.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/render/Material.h"
#include "engine/render/RegisterRender.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/core/GameLogic.h"
#include "game/core/S.h"
#include "game/core/StaticMethods.h"
#include "game/destruction/DestructionComponents.h"
#include "game/destruction/OutlineEffect.h"
#include "game/level/LevelComponents.h"
#include "game/throwing/ThrowingComponents.h"
#include "game/ui/FeedbackManagerTypes.h"
#include "game/ui/HapticManager.h"
#include "game/ui/SoundManager.h"

namespace {
// A whole mono 16-bit WAV file of silence, long enough never to end during a test.
std::string silentWav(int frames) {
    // WAV numbers are little-endian. Writing byte by byte gives that order on any machine: 44100,
    // or 0xAC44, becomes 44 AC 00 00.
    auto put32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
    };
    auto put16 = [](std::string& s, uint16_t v) {
        s.push_back(char(v & 0xFF));
        s.push_back(char(v >> 8));
    };
    const uint32_t rate = 44100;
    // One channel of 16-bit samples takes two bytes per frame, so the 220500 frames of MakeClip
    // come to 441000 bytes.
    const uint32_t dataBytes = uint32_t(frames) * 2;
    std::string w = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, and the samples come on top.
    put32(w, 36 + dataBytes);
    w += "WAVEfmt ";
    // The format chunk's length: the six fields that follow add up to 16 bytes.
    put32(w, 16);
    put16(w, 1);  // PCM
    put16(w, 1);  // mono
    put32(w, rate);
    // Bytes per second, then bytes per frame, then bits per sample. They must agree with the rate
    // and the mono 16-bit layout above.
    put32(w, rate * 2);
    put16(w, 2);
    put16(w, 16);
    w += "data";
    put32(w, dataBytes);
    w.append(dataBytes, '\0');
    return w;
}
}  // namespace

// `scene` is a reference into `engine`, so the engine member must stay declared before it. The
// physics scope comes earlier still, which makes its world current before the engine is built and
// keeps it alive until the engine is gone.
PlayFixture::PlayFixture() : scene(engine.GetScene()) {
    eng::RegisterSceneAssets();
    eng::RegisterPhysicsComponents();
    eng::RegisterRenderComponents();
    eng::RegisterAudioComponents();
    RegisterLevelComponents();
    RegisterThrowingComponents();
    RegisterDestructionComponents();
    RegisterFeedbackComponents();
    // The engine does not step this world by itself; the hook ties it to RunFrame, so bodies move
    // only while a test runs frames.
    engine.systems.physics = [this](float dt) { physics.world.Simulate(dt); };

    // Every test starts from a first launch of its own.
    std::string pattern = (std::filesystem::temp_directory_path() / "play-test-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the
    // terminating zero has to be added by hand because the string's range leaves it out.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = mkdtemp(buffer.data());
    dataFolder = made ? made : ".";
    eng::SetDataFolderOverride(dataFolder);

    savedSound = SoundManager::SoundEnabled;
    savedHaptic = HapticManager::HapticEnabled;
}

PlayFixture::~PlayFixture() {
    // The switches are static and outlive the fixture, so a test that turns sound on would
    // otherwise change the ones after it.
    SoundManager::SoundEnabled = savedSound;
    HapticManager::HapticEnabled = savedHaptic;
    eng::SetDataFolderOverride("");
    // With an error code remove_all reports failure instead of throwing, which matters inside a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dataFolder, ignored);
}

void PlayFixture::Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(dt);
}

eng::Template* PlayFixture::MakeTemplate(const std::string& name, const nlohmann::json& root) {
    // Wraps the node under "root", the same shape a template file has on disk.
    return eng::Assets::Add(name, eng::Template::FromJson({{"root", root}}, name + ".json", false));
}

eng::Material* PlayFixture::MakeMaterial(const std::string& name) {
    return eng::Assets::Add(name, std::make_unique<eng::Material>());
}

eng::AudioClip* PlayFixture::MakeClip(const std::string& name) {
    return eng::Assets::Add(name, eng::AudioClip::FromBytes(name, silentWav(44100 * 5)));
}

void PlayFixture::BuildRegistry(std::vector<WeaponInfo> catalogue) {
    registry = scene.Create("Registry");
    s = registry->Add<S>();
    s->shardParent = scene.Create("Shards");
    s->thrownParent = scene.Create("Thrown");
    s->particleParent = scene.Create("Particles");
    s->breakableParent = scene.Create("Broken");
    furnitureMaterial = MakeMaterial("test/furniture");
    furnitureGlowMaterial = MakeMaterial("test/furnitureGlow");
    objectMaterial = MakeMaterial("test/object");
    objectGlowMaterial = MakeMaterial("test/objectGlow");
    texturedObjectMaterial = MakeMaterial("test/texturedObject");
    texturedObjectGlowMaterial = MakeMaterial("test/texturedObjectGlow");
    outsideMaterial = MakeMaterial("test/outside");
    outsideGlowMaterial = MakeMaterial("test/outsideGlow");
    normalRoomMaterial = MakeMaterial("test/normalRoom");
    s->materials.furnitureMaterial = furnitureMaterial;
    s->materials.furnitureGlowMaterial = furnitureGlowMaterial;
    s->materials.objectMaterial = objectMaterial;
    s->materials.objectGlowMaterial = objectGlowMaterial;
    s->materials.texturedObjectMaterial = texturedObjectMaterial;
    s->materials.texturedObjectGlowMaterial = texturedObjectGlowMaterial;
    s->materials.outsideMaterial = outsideMaterial;
    s->materials.outsideGlowMaterial = outsideGlowMaterial;
    s->materials.normalRoomMaterial = normalRoomMaterial;
    s->weapons = std::move(catalogue);
    statics = registry->Add<StaticMethods>();
    outlinePattern = registry->Add<OutlineEffect>();
    outlinePattern->color = eng::Color(1.0f, 0.5f, 0.0f, 1.0f);
    outlinePattern->width = 9.0f;
    // Added last: its creation step uses the holders, materials and weapons set above, so anything
    // assigned to S later would come too late for it.
    logic = registry->Add<GameLogic>();
}

void PlayFixture::BuildFeedback(float minVolume, float maxVolume) {
    eng::Object* speakers = scene.Create("Speakers");
    auto source = [&](const char* name) {
        eng::AudioSource* a = scene.Create(name, speakers)->Add<eng::AudioSource>();
        // Neither of the default limits, so tests can tell an untouched source from one set to a
        // limit.
        a->volume = 0.6f;
        return a;
    };
    throwSource = source("Throw");
    impactSource = source("Impact");
    explosionSource = source("Explosion");
    breakingSource = source("Breaking");
    sound = speakers->Add<SoundManager>();
    sound->minVolume = minVolume;
    sound->maxVolume = maxVolume;
    sound->throwSource = throwSource;
    sound->impact = impactSource;
    sound->explosion = explosionSource;
    sound->breaking = breakingSource;
    // Ordered light, medium, heavy, to match the ThrowHeaviness that selects the clip.
    sound->throwSounds = {MakeClip("throw_light"), MakeClip("throw_medium"), MakeClip("throw_heavy")};
    sound->impactSounds = {MakeClip("impact_a"), MakeClip("impact_b")};
    sound->explosionSounds = {MakeClip("explosion_first"), MakeClip("explosion_second")};
    sound->furnitureBreakSounds = {MakeClip("furniture_a"), MakeClip("furniture_b")};
    sound->smallObjectBreakSounds = {MakeClip("small_a"), MakeClip("small_b")};
    haptic = speakers->Add<HapticManager>();
    // The managers register themselves on their first frame.
    Run(1);
}

std::vector<nlohmann::json> PlayFixture::Sounds(const std::string& prefix) const {
    std::vector<nlohmann::json> out;
    // Finding the prefix at position 0 means "starts with". An event without a kind counts as an
    // empty name.
    for (const auto& e : trace.Named("sound"))
        if (e.value("kind", "").rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}
