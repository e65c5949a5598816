/*
 * Checks how sound files are read, how bad ones are refused and how a source takes its fields from
 * data. Well-formed WAV bytes go straight to the header parser, while broken ones are written to a
 * scratch folder and loaded through the asset system, which must throw an AssetError naming the
 * file and the reason. The field tests look up AudioSource's type information and call each
 * field's reader with a JSON value, as a name in the data has to end up as a loaded clip.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/WavInfo.h"
#include "tests/engine/audio/AudioFixture.h"

using eng::AssetError;
using eng::AudioClip;
using eng::WavInfo;

namespace {

TEST(WavInfo, ReadsTheFormatsWeAccept) {
    struct Case {
        ToneFormat format;
        double seconds;
    };
    // Seconds are frames over sample rate, whatever the channels and sample size: 12000 / 48000 =
    // 0.25. Only tag 3 may be reported as float; 0xFFFE here must not be.
    const Case cases[] = {
        {{.channels = 1, .sampleRate = 44100, .bitsPerSample = 16, .frames = 4410}, 0.1},
        {{.channels = 2, .sampleRate = 22050, .bitsPerSample = 8, .frames = 22050}, 1.0},
        {{.channels = 2, .sampleRate = 48000, .bitsPerSample = 24, .frames = 12000}, 0.25},
        {{.channels = 1, .sampleRate = 44100, .bitsPerSample = 32, .frames = 441, .formatTag = 3}, 0.01},
        {{.channels = 2, .sampleRate = 44100, .bitsPerSample = 16, .frames = 882, .formatTag = 0xFFFE}, 0.02},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format.channels << " ch, " << c.format.sampleRate << " Hz, "
                                        << c.format.bitsPerSample << " bit, tag " << c.format.formatTag);
        std::string bytes = MakeWav(c.format);
        WavInfo info = WavInfo::Parse(bytes);
        EXPECT_EQ(info.channels, c.format.channels);
        EXPECT_EQ(info.sampleRate, c.format.sampleRate);
        EXPECT_EQ(info.bitsPerSample, c.format.bitsPerSample);
        EXPECT_EQ(info.isFloat, c.format.formatTag == 3);
        EXPECT_EQ(info.FrameCount(), c.format.frames);
        EXPECT_DOUBLE_EQ(info.Duration(), c.seconds);
        // In these files the samples come last, so their offset plus their size must land exactly
        // on the end of the file.
        EXPECT_EQ(info.dataOffset + info.dataBytes, bytes.size());
    }
}

// Writes broken files under a scratch assets folder and loads them by name.
class BrokenClips : public AudioFixture, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        StartAudio(GetParam());
        // A folder for each driver keeps the two runs of a test from writing over each other's
        // files.
        root = std::filesystem::path(SH_BINARY_DIR) / "audio_test_assets" / GetParam();
        std::filesystem::create_directories(root / "sounds");
        // This has to follow the base SetUp, which points the root at the real assets.
        eng::Assets::SetRoot(root.string());
    }
    void TearDown() override {
        eng::Assets::SetRoot(SH_SOURCE_DIR "/assets");
        AudioFixture::TearDown();
    }
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before anything loads it. It does not create folders, which is why SetUp makes "sounds".
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(root / name, std::ios::binary) << bytes;
    }
    std::filesystem::path root;
};

// Overwrites as many bytes as it is given, so the length and all other offsets stay the same. The
// text is taken by value and the caller's good copy is not touched; an offset past the end throws.
std::string patched(std::string bytes, size_t at, std::string with) {
    bytes.replace(at, with.size(), with);
    return bytes;
}

TEST_P(BrokenClips, FailAtLoadNamingTheFile) {
    const std::string good = MakeWav({.frames = 100});
    // In the test tone the format chunk starts at byte 12, the data chunk header at byte 36.
    struct Case {
        const char* name;
        std::string bytes;  // empty: the file is not written at all
        const char* reason;
    };
    // Each case breaks one thing. After the format chunk's 8-byte header the format tag is at 20,
    // the channel count at 22 and the sample size at 34; the data size is at 40. Cutting at 36
    // leaves no data chunk, and cutting at 44 with a zeroed size leaves an empty one. The explicit
    // lengths keep the zero bytes, at which a plain literal would end.
    const Case cases[] = {
        {"sounds/missing_clip.wav", "", "cannot open"},
        {"sounds/text_file.wav", "this is not a sound at all, just some text", "not a RIFF/WAVE"},
        {"sounds/truncated.wav", good.substr(0, good.size() - 50), "runs past the end"},
        {"sounds/compressed.wav", patched(good, 20, std::string("\x55\x00", 2)), "unsupported sample format"},
        {"sounds/no_data.wav", good.substr(0, 36), "no sample data"},
        {"sounds/empty_data.wav", patched(good.substr(0, 44), 40, std::string(4, '\0')), "no samples"},
        {"sounds/zero_channels.wav", patched(good, 22, std::string(2, '\0')), "channel count"},
        {"sounds/odd_bits.wav", patched(good, 34, std::string("\x0c\x00", 2)), "sample size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing clears the folder between runs, so missing_clip.wav must stay a name that no
        // test writes.
        if (!c.bytes.empty()) write(c.name, c.bytes);
        try {
            // Only AssetError is caught below; another kind of exception leaves the test body and
            // gtest reports it as a failure.
            eng::Assets::Get<AudioClip>(c.name);
            ADD_FAILURE() << "loaded a broken clip";
        } catch (const AssetError& e) {
            std::string message = e.what();
            EXPECT_NE(message.find(c.name), std::string::npos) << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        }
    }
}

// 11025 frames at 44100 Hz make 0.25 s, and this must hold with no device open too.
TEST_P(BrokenClips, AGoodClipLoadsWithItsLength) {
    write("sounds/good.wav", MakeWav({.frames = 11025}));
    AudioClip* clip = eng::Assets::Get<AudioClip>("sounds/good.wav");
    EXPECT_EQ(clip->name, "sounds/good.wav");
    EXPECT_FLOAT_EQ(clip->Length(), 0.25f);
}

INSTANTIATE_TEST_SUITE_P(Audio, BrokenClips, ::testing::Values("dummy", AudioFixture::noSuchDriver),
                         AudioFixture::DriverName);

class SourceFields : public AudioFixture {};

eng::LoadContext contextFor(const std::string& field) {
    eng::LoadContext ctx;
    ctx.file = "templates/test_speaker.json";
    ctx.node = "Speaker";
    ctx.field = field;
    return ctx;
}

// Templates set a source up by field name; the clip is an asset name.
TEST_F(SourceFields, AreReadByNameFromData) {
    StartAudio("dummy");
    // The tone is registered before the fields are read, since reading "clip" looks its name up
    // and no file is written for it.
    ToneClip("sounds/test_field.wav");
    const eng::TypeInfo* type = eng::Types::Find("AudioSource");
    ASSERT_NE(type, nullptr);
    auto component = type->create();
    // `component` keeps ownership, so `source` is valid only while it is in scope.
    auto* source = dynamic_cast<eng::AudioSource*>(component.get());
    ASSERT_NE(source, nullptr);
    const eng::Json data = {{"clip", "sounds/test_field.wav"}, {"volume", 0.4}, {"loop", true},
                            {"playOnStart", true}, {"group", "impact"}};
    for (auto& [field, value] : data.items()) {
        // An unknown name gives null, and the assert stops before it is used.
        const eng::FieldInfo* info = type->FindField(field);
        ASSERT_NE(info, nullptr) << field;
        eng::LoadContext ctx = contextFor(field);
        info->read(source, value, ctx);
    }
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip->name, "sounds/test_field.wav");
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
    EXPECT_TRUE(source->loop);
    EXPECT_TRUE(source->playOnStart);
    EXPECT_EQ(source->group, "impact");
}

TEST_F(SourceFields, AClipThatDoesNotExistFailsWithItsName) {
    StartAudio(noSuchDriver);
    const eng::FieldInfo* info = eng::Types::Find("AudioSource")->FindField("clip");
    eng::AudioSource source;
    eng::LoadContext ctx = contextFor("clip");
    try {
        // The throw must come from reading the field itself, not later when the source plays.
        info->read(&source, "sounds/not_there.wav", ctx);
        ADD_FAILURE() << "a missing clip was accepted";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("sounds/not_there.wav"), std::string::npos) << e.what();
    }
}

}  // namespace
