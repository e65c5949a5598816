/*
 * Prepares the engine's global sound state before a test and puts it back afterwards, and makes
 * the clips and sources the tests play. SetUp registers the component types and sets the asset
 * root, so it has to run before StartAudio, ToneClip or NewSource. TearDown closes the device,
 * unmutes and sets the frame clock to 0, which keeps one test's state from reaching the next.
 */
#include "tests/engine/audio/AudioFixture.h"

#include <cstdlib>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/core/Time.h"

void AudioFixture::SetUp() {
    eng::RegisterAudioComponents();
    eng::Assets::SetRoot(SH_SOURCE_DIR "/assets");
    eng::Time::unscaledTime = 0.0;
}

void AudioFixture::TearDown() {
    eng::Audio::Shutdown();
    eng::Audio::SetMuted(false);
    eng::Time::unscaledTime = 0.0;
}

bool AudioFixture::StartAudio(const char* driver) {
    // SDL picks its driver from the environment when audio is initialised, so the old device is
    // closed and the variable set before Init.
    eng::Audio::Shutdown();
    setenv("SDL_AUDIODRIVER", driver, 1);
    bool opened = eng::Audio::Init();
    // Only the made-up driver may fail: otherwise a test meant for a device would quietly run silent.
    EXPECT_EQ(opened, std::string(driver) != noSuchDriver) << "SDL_AUDIODRIVER=" << driver;
    return opened;
}

eng::AudioClip* AudioFixture::ToneClip(const std::string& name, const ToneFormat& tone) {
    return eng::Assets::Add(name, eng::AudioClip::FromBytes(name, MakeWav(tone)));
}

eng::AudioSource* AudioFixture::NewSource(eng::AudioClip* clip, float volume, const std::string& group, bool loop) {
    auto* source = scene.Create("speaker")->Add<eng::AudioSource>();
    source->clip = clip;
    source->volume = volume;
    source->group = group;
    source->loop = loop;
    return source;
}

std::string AudioFixture::DriverName(const ::testing::TestParamInfo<const char*>& info) {
    return std::string(info.param) == noSuchDriver ? "Silent" : "Device";
}
