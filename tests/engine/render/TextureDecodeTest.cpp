#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestAssets.h"
#include "engine/core/Workers.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace {

using eng::Texture;

// Decoding ahead on the worker threads is switched on for one test and off again after it.
class DecodeAhead {
public:
    explicit DecodeAhead(bool on) {
        eng::Workers::SetThreaded(on);
        Texture::decodeAhead = on;
    }
    ~DecodeAhead() {
        eng::Workers::SetThreaded(false);
        Texture::decodeAhead = false;
    }
};

std::vector<uint8_t> image(int w, int h, uint8_t (*texel)(int x, int y, int channel)) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) px[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)] = texel(x, y, c);
    return px;
}

TEST(TextureMipChain, LevelsHalveDownToOneTexelForEveryShape) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> sizes;  // levels 1.. in order
    };
    const Case cases[] = {
        {1, 1, {}},
        {2, 2, {{1, 1}}},
        {8, 8, {{4, 4}, {2, 2}, {1, 1}}},
        {8, 2, {{4, 1}, {2, 1}, {1, 1}}},
        {1, 4, {{1, 2}, {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        const auto levels = Texture::MipChain(image(c.w, c.h, [](int, int, int) -> uint8_t { return 9; }), c.w, c.h);
        ASSERT_EQ(levels.size(), c.sizes.size()) << c.w << "x" << c.h;
        for (size_t i = 0; i < levels.size(); ++i) {
            const auto [lw, lh] = c.sizes[i];
            ASSERT_EQ(levels[i].size(), size_t(lw) * size_t(lh) * 4) << c.w << "x" << c.h << " level " << i + 1;
            // A flat image stays flat all the way down.
            for (uint8_t v : levels[i]) ASSERT_EQ(v, 9) << c.w << "x" << c.h << " level " << i + 1;
        }
    }
    // Too few bytes for the size given: nothing is read past them.
    EXPECT_TRUE(Texture::MipChain(std::vector<uint8_t>(8), 4, 4).empty());
}

TEST(TextureMipChain, EachTexelIsTheRoundedMeanOfTheFourAboveIt) {
    // 4 x 2, channel c of texel (x, y) = 10 * x + 100 * y + c: the 2 x 1 level averages pairs of
    // columns over both rows, the 1 x 1 level averages those.
    const auto px = image(4, 2, [](int x, int y, int c) { return uint8_t(10 * x + 100 * y + c); });
    const auto levels = Texture::MipChain(px, 4, 2);
    ASSERT_EQ(levels.size(), 2u);
    // (0 + 10 + 100 + 110) / 4 = 55; (20 + 30 + 120 + 130) / 4 = 75.
    EXPECT_EQ(levels[0][0], 55);
    EXPECT_EQ(levels[0][3], 58);
    EXPECT_EQ(levels[0][4], 75);
    EXPECT_EQ(levels[1][0], 65);
    // Means round to the nearest, halves up: (0 + 1 + 0 + 1) / 4 = 0.5 -> 1, (0 + 1 + 0 + 0) / 4 = 0.25 -> 0.
    const auto half = Texture::MipChain({0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 0}, 2, 2);
    ASSERT_EQ(half.size(), 1u);
    EXPECT_EQ(half[0][0], 1);
    EXPECT_EQ(half[0][3], 0);
}

class TextureDecodeTest : public ::testing::Test {
protected:
    void SetUp() override { testing_assets::UseRenderTestAssets(); }
    void TearDown() override { testing_assets::UseRenderTestAssets(); }
};

TEST_F(TextureDecodeTest, DecodedAheadGivesThePixelsOfADecodeOnFirstUse) {
    std::vector<uint8_t> inline_;
    {
        DecodeAhead off(false);
        auto t = Texture::Load("textures/palette_test.png");
        inline_ = t->Pixels();
    }
    ASSERT_EQ(inline_.size(), 4u * 4u * 4u);
    DecodeAhead on(true);
    // Several at once, as a loading scene names them; each waits for its own job.
    std::vector<std::unique_ptr<Texture>> ahead;
    for (int i = 0; i < 8; ++i) {
        ahead.push_back(Texture::Load("textures/palette_test.png"));
        ahead.back()->DecodeAhead();
        ahead.back()->DecodeAhead();  // a second call starts nothing more
    }
    for (auto& t : ahead) {
        EXPECT_EQ(t->width, 4);
        EXPECT_EQ(t->height, 4);
        EXPECT_EQ(t->Pixels(), inline_);
    }
    // One that is dropped before anyone waits for it leaves its job to finish on its own.
    Texture::Load("textures/palette_test.png")->DecodeAhead();
}

TEST_F(TextureDecodeTest, OnlyTexturesPutOnMaterialsDecodeAhead) {
    DecodeAhead on(true);
    // Listed only (a texture set not chosen): stays encoded.
    auto listed = Texture::Load("textures/palette_test.png");
    EXPECT_FALSE(listed->DecodingAhead());
    // Put on a material in code, or named by a material's file: starts decoding.
    eng::Material material;
    material.SetTexture("_BaseMap", listed.get());
    EXPECT_TRUE(listed->DecodingAhead());
    eng::Material* wood = eng::Assets::Get<eng::Material>("materials/test_wood");
    EXPECT_TRUE(wood->GetTexture("_BaseMap")->DecodingAhead());
    // The first use takes the pixels up.
    EXPECT_EQ(listed->Pixels().size(), 4u * 4u * 4u);
    EXPECT_FALSE(listed->DecodingAhead());
    // With decoding ahead off, a material starts nothing.
    DecodeAhead off(false);
    auto plain = Texture::Load("textures/palette_test.png");
    material.SetTexture("_BaseMap", plain.get());
    EXPECT_FALSE(plain->DecodingAhead());
}

TEST_F(TextureDecodeTest, AnImageThatFailsToDecodeNamesItsFileEitherWay) {
    // A valid header over pixel data that is not a zlib stream: the load passes (it reads the
    // header only), the first use fails.
    namespace fs = std::filesystem;
    const fs::path root = fs::path(SH_BINARY_DIR) / "texture-decode-test-assets";
    fs::create_directories(root / "textures");
    std::ifstream in(fs::path(SH_SOURCE_DIR) / "tests/engine/render/data/textures/palette_test.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    bytes[idat + 4] = 0;
    bytes[idat + 5] = 0;
    std::ofstream(root / "textures/garbled.png", std::ios::binary) << bytes;
    eng::Assets::SetRoot(root.string());

    for (bool ahead : {false, true}) {
        DecodeAhead mode(ahead);
        auto t = Texture::Load("textures/garbled.png");
        t->DecodeAhead();
        EXPECT_EQ(t->width, 4) << "ahead " << ahead;
        try {
            t->Pixels();
            ADD_FAILURE() << "decoded a garbled image, ahead " << ahead;
        } catch (const eng::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("textures/garbled.png: cannot decode the image"), std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
