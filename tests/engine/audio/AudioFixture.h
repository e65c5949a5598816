#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"
#include "tests/engine/audio/WavBytes.h"

// Opens the sound system with a chosen SDL driver ("dummy" opens a device that plays nowhere; a
// name SDL does not know leaves the game silent) and closes it again after each test.
class AudioFixture : public ::testing::Test {
public:
    static constexpr const char* noSuchDriver = "no_such_driver";
    // Test names for a driver parameter.
    static std::string DriverName(const ::testing::TestParamInfo<const char*>& info);

protected:
    void SetUp() override;
    void TearDown() override;

    // Sets SDL_AUDIODRIVER and opens the device; returns whether one opened.
    bool StartAudio(const char* driver);
    // A clip made from a test tone and registered under `name`.
    eng::AudioClip* ToneClip(const std::string& name, const ToneFormat& tone = {});
    eng::AudioSource* NewSource(eng::AudioClip* clip, float volume, const std::string& group = {}, bool loop = true);

    eng::Scene scene;
};
