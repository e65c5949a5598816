/*
 * Plays lists of looping sounds under a group limit or a full set of voices, then checks which
 * sources still play. GroupLimit runs a table of cases and also reads the "sound" trace events,
 * which mark a new sound that was refused. VoiceStealing covers two steps the table has no room
 * for: a volume changed while playing, and every voice busy. Each test runs once per driver, so
 * the choice of sound has to be the same with either one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "tests/engine/audio/AudioFixture.h"
#include "tests/engine/audio/TraceRecorder.h"

using eng::Audio;
using eng::AudioSource;

namespace {

struct Play {
    std::string group;
    float volume = 1.0f;
};

struct GroupCase {
    const char* label;
    int limit;                        // on the group "impact"
    std::vector<Play> plays;          // one source each, in order
    std::vector<size_t> stillPlaying; // indices into plays
    std::vector<size_t> dropped;
};

// GoogleTest finds this by argument lookup and prints the label for a failed case, not the raw
// bytes of the struct.
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.label; }

const std::vector<GroupCase>& groupCases() {
    static const std::vector<GroupCase> cases = {
        {"EqualVolumesStealTheOldest", 3,
         {{"impact", .5f}, {"impact", .5f}, {"impact", .5f}, {"impact", .5f}, {"impact", .5f}},
         {2, 3, 4}, {}},
        {"TheQuietestGivesWay", 2, {{"impact", .9f}, {"impact", .2f}, {"impact", .5f}}, {0, 2}, {}},
        {"AQuieterNewSoundIsDropped", 2, {{"impact", .9f}, {"impact", .8f}, {"impact", .3f}}, {0, 1}, {2}},
        {"LimitOfOne", 1, {{"impact", .4f}, {"impact", .4f}, {"impact", 1.f}, {"impact", .1f}}, {2}, {3}},
        {"OtherGroupsDoNotCount", 2,
         {{"impact", .5f}, {"", .5f}, {"ui", .5f}, {"impact", .5f}, {"impact", .5f}, {"", .5f}},
         {1, 2, 3, 4, 5}, {}},
        {"NoLimitPlaysAll", 0, {{"impact", .5f}, {"impact", .5f}, {"impact", .5f}, {"impact", .5f}},
         {0, 1, 2, 3}, {}},
    };
    return cases;
}

// The parameter is a tuple because Combine pairs each driver with each case.
class GroupLimit : public AudioFixture,
                   public ::testing::WithParamInterface<std::tuple<const char*, GroupCase>> {
protected:
    void TearDown() override {
        // The limit is set through a static call, not on an object of this test, so it is lifted
        // here; 0 means no limit, as NoLimitPlaysAll expects.
        Audio::SetGroupLimit("impact", 0);
        AudioFixture::TearDown();
    }
};

TEST_P(GroupLimit, NeverMoreThanTheLimitAndTheRightOnesPlay) {
    const auto& [driver, c] = GetParam();
    StartAudio(driver);
    Audio::SetGroupLimit("impact", c.limit);
    ASSERT_EQ(Audio::GroupLimit("impact"), c.limit);
    // Looping clips: nothing ends by itself, so what plays is decided by the limit alone.
    eng::AudioClip* clip = ToneClip("sounds/test_group.wav");
    // Must exist before the first Play, or the early "sound" events are missed and the count below
    // no longer matches the plays.
    TraceRecorder trace;
    std::vector<AudioSource*> sources;
    for (const Play& p : c.plays) {
        sources.push_back(NewSource(clip, p.volume, p.group));
        sources.back()->Play();
        // A limit of 0 stands for unlimited, so it can't be used as an upper bound.
        if (c.limit > 0) {
            EXPECT_LE(Audio::PlayingCount("impact"), c.limit) << "after play " << sources.size();
            // Counts again from the sources' side: a stolen sound must also be seen as stopped by
            // the source that played it, not just by Audio.
            int playingSources = 0;
            for (size_t i = 0; i < sources.size(); ++i)
                if (sources[i]->IsPlaying() && c.plays[i].group == "impact") ++playingSources;
            EXPECT_LE(playingSources, c.limit) << "after play " << sources.size();
        }
    }
    std::vector<size_t> playing;
    for (size_t i = 0; i < sources.size(); ++i)
        if (sources[i]->IsPlaying()) playing.push_back(i);
    EXPECT_EQ(playing, c.stillPlaying);

    std::vector<size_t> dropped;
    auto sounds = trace.Named("sound");
    // Has to hold before the loop, which takes event i as belonging to play i.
    ASSERT_EQ(sounds.size(), c.plays.size()) << "every play is traced, dropped or not";
    // An event without a "dropped" field counts as not dropped.
    for (size_t i = 0; i < sounds.size(); ++i)
        if (sounds[i].value("dropped", false)) dropped.push_back(i);
    EXPECT_EQ(dropped, c.dropped);
}

// Two drivers times six cases give twelve tests, with names such as LimitOfOne_Silent.
INSTANTIATE_TEST_SUITE_P(Audio, GroupLimit,
                         ::testing::Combine(::testing::Values("dummy", AudioFixture::noSuchDriver),
                                            ::testing::ValuesIn(groupCases())),
                         [](const auto& info) {
                             // Copied into a string so that the comparison below is by text, not
                             // by pointer.
                             std::string driver = std::get<0>(info.param);
                             return std::string(std::get<1>(info.param).label) +
                                    (driver == "dummy" ? "_Device" : "_Silent");
                         });

class VoiceStealing : public AudioFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void TearDown() override {
        Audio::SetGroupLimit("impact", 0);
        AudioFixture::TearDown();
    }
};

// A volume change reaches the playing sound, so it counts when the group decides who gives way.
TEST_P(VoiceStealing, ALoweredVolumeMakesASoundTheOneToGiveWay) {
    StartAudio(GetParam());
    Audio::SetGroupLimit("impact", 2);
    eng::AudioClip* clip = ToneClip("sounds/test_steal.wav");
    AudioSource* first = NewSource(clip, .9f, "impact");
    AudioSource* second = NewSource(clip, .8f, "impact");
    AudioSource* third = NewSource(clip, .5f, "impact");
    first->Play();
    second->Play();
    // Judged by the volumes at the start, .9 and .8, the second sound would have to go; with .1 in
    // force it is the first.
    first->SetVolume(.1f);
    third->Play();
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    EXPECT_TRUE(third->IsPlaying());
}

// With every voice busy the same rule frees one, whatever the groups.
TEST_P(VoiceStealing, AllVoicesBusyStealsTheQuietestOfAll) {
    StartAudio(GetParam());
    eng::AudioClip* clip = ToneClip("sounds/test_full.wav");
    std::vector<AudioSource*> sources;
    for (int i = 0; i < Audio::VoiceCount; ++i) {
        // Number 7 is the single quiet one, at .2 among .6, and it is neither the oldest nor the
        // newest, so age alone would not pick it.
        sources.push_back(NewSource(clip, i == 7 ? .2f : .6f, i % 2 ? "a" : "b"));
        sources.back()->Play();
    }
    // The next play proves something only if no voice is free.
    ASSERT_EQ(Audio::PlayingCount(), Audio::VoiceCount);
    AudioSource* extra = NewSource(clip, .5f, "c");
    extra->Play();
    EXPECT_TRUE(extra->IsPlaying());
    EXPECT_FALSE(sources[7]->IsPlaying());
    EXPECT_EQ(Audio::PlayingCount(), Audio::VoiceCount);

    // With number 7 gone the quietest sound playing is extra at .5, so .1 is refused.
    AudioSource* tooQuiet = NewSource(clip, .1f, "c");
    tooQuiet->Play();
    EXPECT_FALSE(tooQuiet->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Audio, VoiceStealing, ::testing::Values("dummy", AudioFixture::noSuchDriver),
                         AudioFixture::DriverName);

}  // namespace
