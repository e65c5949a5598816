/*
 * Checks what playing, stopping and muting do, both to the sound that comes out and to the
 * engine's own account of it. One group records the mix to a file through SDL's disk driver and
 * measures its loudness. The others ask the source, the playing count and the trace events, with
 * the frame clock set by hand where time matters. The AudioSources tests run once on the dummy
 * device and once with no device, so both must give the same answers.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "tests/engine/audio/AudioFixture.h"
#include "tests/engine/audio/TraceRecorder.h"

using eng::Audio;
using eng::AudioClip;
using eng::AudioSource;

namespace {

// A file that cannot be opened gives an empty vector, which the caller's size check turns into a
// failure. An odd last byte is dropped: 7 bytes give 3 samples.
std::vector<int16_t> readSamples(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::copy_n(bytes.data(), samples.size() * 2, reinterpret_cast<char*>(samples.data()));
    return samples;
}

// The loudest stretch of the recording: the disk driver writes silence before the first play.
double loudestWindowRms(const std::vector<int16_t>& samples, size_t window) {
    double best = 0.0;
    // Windows lie end to end and a partial one at the end is left out, so a recording shorter than
    // one window gives 0.
    for (size_t start = 0; start + window <= samples.size(); start += window) {
        double sum = 0.0;
        // The product is taken as double: a single sample squared can reach 2^30, and a window of
        // those would overflow a 32-bit sum.
        for (size_t i = start; i < start + window; ++i) sum += double(samples[i]) * samples[i];
        best = std::max(best, std::sqrt(sum / double(window)));
    }
    return best;
}

// The disk driver writes in real time; wait until it holds `bytes`, giving up after a long while
// on a machine that is very busy (the check below then fails on too few samples, not on timing).
void waitForRecording(const std::filesystem::path& file, uintmax_t bytes) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::error_code ec;
    while (std::chrono::steady_clock::now() < giveUp) {
        // The error_code overloads keep a file that does not exist yet from throwing, so the loop
        // simply tries again.
        if (std::filesystem::exists(file, ec) && std::filesystem::file_size(file, ec) >= bytes) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

struct RecordingCase {
    const char* label;
    bool muted;
    bool expectSound;
};

// gtest finds this by its name and signature and prints the label in failure messages instead of
// the struct's raw bytes.
void PrintTo(const RecordingCase& c, std::ostream* os) { *os << c.label; }

class DiskRecording : public AudioFixture, public ::testing::WithParamInterface<RecordingCase> {};

TEST_P(DiskRecording, RecordsTheMixOnlyWhenNotMuted) {
    const RecordingCase& c = GetParam();
    // The label is part of the file name, so the audible and muted cases never read each other's
    // recording.
    std::filesystem::path file = std::filesystem::path(SH_BINARY_DIR) / ("audio_disk_" + std::string(c.label) + ".raw");
    // A recording left from an earlier run would satisfy waitForRecording at once and be measured
    // in place of the new one.
    std::filesystem::remove(file);
    // The disk driver takes its output path from this variable when the device opens, so it must
    // be set before StartAudio.
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    ASSERT_TRUE(StartAudio("disk"));

    AudioClip* clip = eng::Assets::Get<AudioClip>("sounds/explosion_1.wav");
    AudioSource* source = NewSource(clip, 1.0f, {}, false);
    Audio::SetMuted(c.muted);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());

    // 0.3 s of 44.1 kHz stereo 16-bit samples.
    const uintmax_t wanted = uintmax_t(0.3 * Audio::SampleRate) * 2 * 2;
    // With a sample rate of 44100 this is 13230 frames * 2 channels * 2 bytes = 52920 bytes, or
    // 26460 samples, enough for 12 whole windows of 2048.
    waitForRecording(file, wanted);
    // Closing the device ends the recording, so the file no longer grows while it is read.
    Audio::Shutdown();

    std::vector<int16_t> samples = readSamples(file);
    ASSERT_GE(samples.size() * 2, wanted);
    // 2048 samples are 1024 stereo frames, about 23 ms. A window this short keeps the silence at
    // the front from pulling down the loudness of the sound itself.
    double rms = loudestWindowRms(samples, 2048);
    if (c.expectSound) EXPECT_GT(rms, 1000.0) << "the recorded mix is silent";
    else EXPECT_LT(rms, 1.0) << "muted, yet the mix carries sound";
}

// The label also becomes the test name's suffix, so it may hold only letters, digits and
// underscores and must differ between cases.
INSTANTIATE_TEST_SUITE_P(Audio, DiskRecording,
                         ::testing::Values(RecordingCase{"audible", false, true}, RecordingCase{"muted", true, false}),
                         [](const auto& info) { return std::string(info.param.label); });

class SilentAudio : public AudioFixture {};

TEST_F(SilentAudio, WithoutADeviceSaysSoOnceAndStillPlaysAndTraces) {
    TraceRecorder trace;
    ::testing::internal::CaptureStderr();
    // Capture has already begun here, so the warning given while opening fails is part of the log
    // checked below.
    bool opened = StartAudio(noSuchDriver);
    AudioClip* clip = ToneClip("sounds/test_silent_tone.wav");
    AudioSource* source = NewSource(clip, 0.6f);
    // Several plays in a row show that the warning is not repeated for each sound.
    for (int i = 0; i < 3; ++i) source->Play();
    source->PlayOneShot(clip, 0.5f);
    std::string log = ::testing::internal::GetCapturedStderr();

    EXPECT_FALSE(opened);
    EXPECT_FALSE(Audio::DeviceOpen());
    EXPECT_TRUE(source->IsPlaying());
    size_t warnings = 0;
    // Searching on from at + 1 steps past the match just found; starting at `at` again would loop
    // for ever.
    for (size_t at = log.find("[warn] Audio:"); at != std::string::npos; at = log.find("[warn] Audio:", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u) << log;
    EXPECT_NE(log.find("silent"), std::string::npos) << log;
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;

    auto sounds = trace.Named("sound");
    // Three plays and one one-shot: each call leaves its own event, even though a new Play
    // replaces the sound before it.
    ASSERT_EQ(sounds.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sounds[i]["kind"], "sounds/test_silent_tone.wav");
        // EXPECT_DOUBLE_EQ allows a difference of only 4 ULPs, so the trace must carry 0.6 itself.
        // The float 0.6f widened to double is about 0.60000002 and would fail.
        EXPECT_DOUBLE_EQ(sounds[i]["volume"].get<double>(), 0.6);
    }
    // The one-shot's scale multiplies the source's volume: 0.6 * 0.5 = 0.3.
    EXPECT_DOUBLE_EQ(sounds[3]["volume"].get<double>(), 0.3);
}

// Without a device a sound lasts its clip's length on the frame clock, as it would when heard.
TEST_F(SilentAudio, SoundsEndAfterTheirClipOnTheFrameClock) {
    struct Case {
        bool loop;
        double secondsLater;
        bool playing;
    };
    // The clip lasts 8820 / 44100 = 0.2 s, so 0.19 and 0.21 sit just either side of its end. A
    // looping source passes that end and still plays after 500 s.
    const Case cases[] = {{false, 0.0, true}, {false, 0.19, true}, {false, 0.21, false},
                          {true, 0.21, true},  {true, 500.0, true}};
    ASSERT_FALSE(StartAudio(noSuchDriver));
    AudioClip* clip = ToneClip("sounds/test_fifth_second.wav", ToneFormat{.frames = 8820});
    ASSERT_FLOAT_EQ(clip->Length(), 0.2f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "loop " << c.loop << ", " << c.secondsLater << " s later");
        // The clock goes back to 10 before each Play, so every case measures from the same start
        // whatever the case before added.
        eng::Time::unscaledTime = 10.0;
        AudioSource* source = NewSource(clip, 1.0f, {}, c.loop);
        source->Play();
        eng::Time::unscaledTime = 10.0 + c.secondsLater;
        EXPECT_EQ(source->IsPlaying(), c.playing);
        EXPECT_EQ(Audio::PlayingCount(), c.playing ? 1 : 0);
        // Without this a looping sound would live on into the next case and be counted by
        // PlayingCount there.
        source->Stop();
    }
}

// The same behaviour with a device that opens (the dummy driver) and without one.
class AudioSources : public AudioFixture, public ::testing::WithParamInterface<const char*> {
protected:
    // The base SetUp goes first, as in the plain fixture. StartAudio's result can be dropped
    // because it checks for itself that the driver opened or failed as expected.
    void SetUp() override {
        AudioFixture::SetUp();
        StartAudio(GetParam());
    }
};

TEST_P(AudioSources, PlayRestartsTheSourceAndStopOrANewClipEndsIt) {
    AudioClip* a = ToneClip("sounds/test_a.wav");
    AudioClip* b = ToneClip("sounds/test_b.wav");
    AudioSource* source = NewSource(a, 1.0f);

    source->Play();
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(Audio::PlayingCount(), 1) << "playing again must cut off the sound before";

    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Audio::PlayingCount(), 0);

    source->Play();
    source->SetClip(a);
    EXPECT_TRUE(source->IsPlaying()) << "setting the same clip keeps it playing";
    // A different clip ends the sound and does not start the new one; that takes another Play.
    source->SetClip(b);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Audio::PlayingCount(), 0);

    source->PlayOneShot(a);
    source->PlayOneShot(b);
    EXPECT_FALSE(source->IsPlaying()) << "one-shots are not the source's own sound";
    // One-shots do count here although IsPlaying ignores them, and two of them overlap where a
    // second Play would have replaced the first.
    EXPECT_EQ(Audio::PlayingCount(), 2);
    // Stop reaches the source's one-shots too, not just the sound begun by Play.
    source->Stop();
    EXPECT_EQ(Audio::PlayingCount(), 0);
}

TEST_P(AudioSources, EveryPlayIsTracedWithItsClipAndVolume) {
    struct Case {
        float sourceVolume;
        float oneShotScale;  // < 0: Play() instead of a one-shot
        double traced;
    };
    // The traced volume is source volume times scale, held to at most 1: 0.5 * 0.5 = 0.25, while
    // 1.7 and 0.9 * 2 = 1.8 both give 1. A scale of 0 still leaves an event.
    const Case cases[] = {{0.5f, -1.0f, 0.5}, {1.7f, -1.0f, 1.0}, {0.5f, 1.0f, 0.5},
                          {0.5f, 0.5f, 0.25}, {0.8f, 0.0f, 0.0},  {0.9f, 2.0f, 1.0}};
    AudioClip* clip = ToneClip("sounds/test_traced.wav");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << c.sourceVolume << ", scale " << c.oneShotScale);
        // A recorder for each case keeps the expected number of events at one.
        TraceRecorder trace;
        AudioSource* source = NewSource(clip, c.sourceVolume);
        if (c.oneShotScale < 0) source->Play();
        else source->PlayOneShot(clip, c.oneShotScale);
        auto sounds = trace.Named("sound");
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0]["kind"], "sounds/test_traced.wav");
        EXPECT_DOUBLE_EQ(sounds[0]["volume"].get<double>(), c.traced);
        EXPECT_FALSE(sounds[0].contains("muted"));
        source->Stop();
    }
}

TEST_P(AudioSources, MutedPlaysGoOnAndAreTracedAsMuted) {
    AudioClip* clip = ToneClip("sounds/test_muted.wav");
    AudioSource* source = NewSource(clip, 0.7f);
    TraceRecorder trace;
    Audio::SetMuted(true);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // Unmuting before the second play shows that an event carries the mute state at the time of
    // its own play.
    Audio::SetMuted(false);
    source->Play();
    auto sounds = trace.Named("sound");
    ASSERT_EQ(sounds.size(), 2u);
    // value() falls back to false when the key is absent, so a missing key fails the check instead
    // of throwing. Unmuted events have no such key at all.
    EXPECT_EQ(sounds[0].value("muted", false), true);
    EXPECT_FALSE(sounds[1].contains("muted"));
}

TEST_P(AudioSources, PlayOnStartAndHidingOrDestroyingStopsTheSound) {
    AudioClip* clip = ToneClip("sounds/test_start.wav");
    AudioSource* hidden = NewSource(clip, 1.0f);
    AudioSource* destroyed = NewSource(clip, 1.0f);
    // The control: its playOnStart is left alone, so RunStarts must not make it sound.
    AudioSource* quiet = NewSource(clip, 1.0f);
    hidden->playOnStart = true;
    destroyed->playOnStart = true;
    scene.RunStarts();
    EXPECT_TRUE(hidden->IsPlaying());
    EXPECT_TRUE(destroyed->IsPlaying());
    EXPECT_FALSE(quiet->IsPlaying()) << "playOnStart is off";
    EXPECT_EQ(Audio::PlayingCount(), 2);

    hidden->object().SetActive(false);
    EXPECT_FALSE(hidden->IsPlaying());
    scene.Destroy(&destroyed->object());
    // The count is checked only after the deferred work has run, so the test does not ask that
    // Destroy alone ends the sound.
    scene.RunDeferred();
    EXPECT_EQ(Audio::PlayingCount(), 0);
}

TEST_P(AudioSources, ShutdownStopsEverythingAndInitWorksAgain) {
    AudioClip* clip = ToneClip("sounds/test_restart.wav");
    AudioSource* source = NewSource(clip, 1.0f);
    source->Play();
    // Remembered because it depends on the driver: true for the dummy one, false for the made-up
    // one. SDL_AUDIODRIVER is still set, so Init must give the same answer again.
    bool opened = Audio::DeviceOpen();
    Audio::Shutdown();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Audio::Init(), opened);
    source->Play();
    EXPECT_TRUE(source->IsPlaying()) << "the clip must play on the reopened device";
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioSources, ::testing::Values("dummy", AudioFixture::noSuchDriver),
                         AudioFixture::DriverName);

}  // namespace
