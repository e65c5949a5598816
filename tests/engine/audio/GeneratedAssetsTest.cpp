/*
 * Checks that the committed sounds and icons are the ones their generators wrote and have the
 * format the game expects. Each manifest is parsed into a map from path to digest and compared
 * with its folder in both directions, using the SHA-256 code that is first tested on known
 * answers. The icons are then examined through the bytes of their PNG headers, and the sounds by
 * loading them as clips with the dummy driver.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "tests/engine/audio/AudioFixture.h"
#include "tests/engine/audio/Sha256.h"

namespace fs = std::filesystem;

namespace {

// Binary mode matters because the bytes are hashed. A file that cannot be opened reads as an empty
// string, so callers check for that themselves.
std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(Sha256, MatchesPublishedDigests) {
    struct Case {
        std::string input;
        const char* digest;
    };
    // The lengths try different paddings. At 56 bytes the end mark and 8-byte length no longer fit
    // in the 64-byte block and spill into a second; a million bytes are exactly 15625 blocks, so
    // the padding takes one of its own.
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Sha256Hex(c.input), c.digest) << "input of " << c.input.size() << " bytes";
}

// "digest  path" lines, paths relative to the repository root, as sha256sum writes them.
std::map<std::string, std::string> readManifest(const fs::path& file) {
    std::map<std::string, std::string> digests;
    std::istringstream lines(readAll(file));
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        // The first double space ends the digest, so a path may contain spaces itself.
        size_t gap = line.find("  ");
        if (gap == std::string::npos) {
            // Records the failure and goes on, so one run reports every malformed line.
            ADD_FAILURE() << file << ": malformed line '" << line << "'";
            continue;
        }
        // Keyed by path, so if a path appears twice the later line wins.
        digests[line.substr(gap + 2)] = line.substr(0, gap);
    }
    return digests;
}

struct GeneratedSet {
    const char* manifest;
    const char* folder;
    const char* extension;
    std::vector<const char*> required;  // the names the game plays or shows
};

// Built once, on the first call. The required names carry neither folder nor extension: "coin" is
// looked for as assets/ui/icons/coin.png.
const std::vector<GeneratedSet>& generatedSets() {
    static const std::vector<GeneratedSet> sets = {
        {"tools/sounds/MANIFEST.sha256", "assets/sounds", ".wav",
         {"throw_light", "throw_medium", "throw_heavy", "impact_1", "impact_2", "impact_3", "impact_4",
          "break_furniture_1", "break_furniture_2", "break_furniture_3", "break_object_1", "break_object_2",
          "break_object_3", "explosion_1", "explosion_2", "ui_click", "ui_toggle", "coin_1", "coins_many",
          "chest_open", "key", "reward", "ui_whoosh"}},
        {"tools/icons/MANIFEST.sha256", "assets/ui/icons", ".png",
         {"coin", "key", "chest", "settings", "sound_on", "sound_off", "vibration", "shop", "video_ad", "lock",
          "star", "hand_tap", "arrow_left", "arrow_right", "close", "check"}},
    };
    return sets;
}

void PrintTo(const GeneratedSet& set, std::ostream* os) { *os << set.manifest; }

class GeneratedFiles : public ::testing::TestWithParam<GeneratedSet> {};

// The committed files are exactly what the generator wrote last (its manifest), none is missing
// and none was added or edited by hand.
TEST_P(GeneratedFiles, MatchTheGeneratorsManifest) {
    const GeneratedSet& set = GetParam();
    const fs::path root = SH_SOURCE_DIR;
    auto manifest = readManifest(root / set.manifest);
    // With an empty map the digest loop below would check nothing, so a missing or empty manifest
    // ends the test here.
    ASSERT_FALSE(manifest.empty()) << set.manifest;

    // Paths are written as in the manifest, relative to the root with forward slashes, such as
    // assets/sounds/key.wav. Subfolders are not searched and other extensions are ignored.
    std::vector<std::string> onDisk;
    for (const auto& entry : fs::directory_iterator(root / set.folder))
        if (entry.path().extension() == set.extension)
            onDisk.push_back(fs::relative(entry.path(), root).generic_string());
    // Directory order is unspecified; sorting lists failures in the same order on each run.
    std::sort(onDisk.begin(), onDisk.end());
    for (const std::string& file : onDisk)
        EXPECT_TRUE(manifest.count(file)) << file << " is not in " << set.manifest;
    for (const auto& [file, digest] : manifest) {
        if (!fs::exists(root / file)) {
            ADD_FAILURE() << file << " is missing";
            // Going on would hash an empty string and report the missing file a second time as
            // changed.
            continue;
        }
        EXPECT_EQ(Sha256Hex(readAll(root / file)), digest) << file << " differs from what the generator wrote";
    }
    // A sound dropped from both the folder and the manifest would pass the checks above; this list
    // catches it.
    for (const char* name : set.required)
        EXPECT_TRUE(fs::exists(root / set.folder / (std::string(name) + set.extension))) << name;
}

// The test name is the extension without its dot, "wav" or "png", because gtest does not allow
// dots. A further set therefore needs an extension of its own.
INSTANTIATE_TEST_SUITE_P(Assets, GeneratedFiles, ::testing::ValuesIn(generatedSets()),
                         [](const auto& info) { return std::string(info.param.extension).substr(1); });

// Each byte goes through uint8_t first, as a signed char of 0x80 or more would fill the upper bits
// with ones. The bytes 00 00 01 00 give 256. The caller must make sure at + 3 is inside the
// string.
uint32_t bigEndian32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
           uint32_t(uint8_t(b[at + 3]));
}

TEST(GeneratedIcons, Are256SquareRgbaPngs) {
    const fs::path folder = fs::path(SH_SOURCE_DIR) / "assets/ui/icons";
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".png") continue;
        ++count;
        SCOPED_TRACE(entry.path().filename().string());
        std::string b = readAll(entry.path());
        // 33 bytes are the 8-byte signature and the whole 25-byte IHDR chunk, so every read below
        // stays inside the string.
        ASSERT_GE(b.size(), 33u);
        EXPECT_EQ(b.substr(0, 8), "\x89PNG\r\n\x1a\n");
        EXPECT_EQ(b.substr(12, 4), "IHDR");
        // IHDR's data starts at byte 16 with the width, then the height at 20.
        EXPECT_EQ(bigEndian32(b, 16), 256u);
        EXPECT_EQ(bigEndian32(b, 20), 256u);
        EXPECT_EQ(uint8_t(b[24]), 8) << "bit depth";
        EXPECT_EQ(uint8_t(b[25]), 6) << "colour type RGBA";
    }
    // An empty folder would otherwise pass without a single icon being looked at.
    EXPECT_GT(count, 0);
}

class GeneratedSounds : public AudioFixture {};

// Every sound loads through the mixer and is what the sound design asks for: short mono 16-bit 44.1 kHz.
TEST_F(GeneratedSounds, LoadThroughTheMixerAsShortMonoClips) {
    ASSERT_TRUE(StartAudio("dummy"));
    int count = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(SH_SOURCE_DIR) / "assets/sounds")) {
        if (entry.path().extension() != ".wav") continue;
        ++count;
        // Asset names are relative to the root that SetUp chose, so the name starts at "sounds/"
        // and not at "assets/".
        std::string name = "sounds/" + entry.path().filename().string();
        SCOPED_TRACE(name);
        // A file that fails to load throws out of the test, so the checks below always have a clip
        // to read.
        eng::AudioClip* clip = eng::Assets::Get<eng::AudioClip>(name);
        EXPECT_EQ(clip->Info().channels, 1);
        EXPECT_EQ(clip->Info().sampleRate, 44100);
        EXPECT_EQ(clip->Info().bitsPerSample, 16);
        EXPECT_GE(clip->Length(), 0.1f);
        EXPECT_LE(clip->Length(), 1.5f);
    }
    EXPECT_GT(count, 0);
}

}  // namespace
