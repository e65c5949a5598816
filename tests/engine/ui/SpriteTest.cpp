#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/ui/Sprite.h"

namespace {

namespace fs = std::filesystem;
using eng::Sprite;

class SpriteLoad : public ::testing::Test {
protected:
    void SetUp() override {
        saved = eng::Assets::Root();
        fs::create_directories(root / "ui");
        std::ifstream in(fs::path(SH_SOURCE_DIR) / "tests/engine/render/data/textures/palette_test.png", std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_FALSE(png.empty());
        write("ui/palette.png", png);
        // The same header over pixel data that is not a zlib stream.
        std::string garbled = png;
        const size_t idat = garbled.find("IDAT");
        ASSERT_NE(idat, std::string::npos);
        garbled[idat + 4] = 0;
        garbled[idat + 5] = 0;
        write("ui/garbled.png", garbled);
        write("ui/not_an_image.png", "just text");
        eng::Assets::SetRoot(root.string());
    }
    void TearDown() override { eng::Assets::SetRoot(saved); }
    void write(const char* name, const std::string& bytes) { std::ofstream(root / name, std::ios::binary) << bytes; }

    fs::path root = fs::path(SH_BINARY_DIR) / "sprite-test-assets";
    std::string saved;
    std::string png;
};

TEST_F(SpriteLoad, SizeAtLoadPixelsFromTheFileAtFirstUse) {
    auto s = Sprite::Load("ui/palette.png");
    EXPECT_EQ(s->Width(), 4);
    EXPECT_EQ(s->Height(), 4);
    // The file's top-left texel (0xE8A86A, opaque) is the bitmap's last row (row 0 is the bottom).
    const std::vector<uint8_t>& px = static_cast<const Sprite&>(*s).Bitmap().Pixels();
    ASSERT_EQ(px.size(), 4u * 4u * 4u);
    const uint8_t* topLeft = px.data() + 3 * 4 * 4;
    EXPECT_EQ(topLeft[0], 0xE8);
    EXPECT_EQ(topLeft[1], 0xA8);
    EXPECT_EQ(topLeft[2], 0x6A);
    EXPECT_EQ(topLeft[3], 0xFF);
}

TEST_F(SpriteLoad, BrokenFilesNameThemselvesAtLoadOrAtFirstUse) {
    // No image at all: the load says so.
    try {
        Sprite::Load("ui/not_an_image.png");
        ADD_FAILURE() << "loaded text as an image";
    } catch (const eng::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("ui/not_an_image.png: not a readable image"), std::string::npos) << e.what();
    }
    // A readable header over broken pixels: the size loads, the first use says what is wrong.
    auto s = Sprite::Load("ui/garbled.png");
    EXPECT_EQ(s->Width(), 4);
    try {
        s->Bitmap();
        ADD_FAILURE() << "decoded a garbled image";
    } catch (const eng::AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("ui/garbled.png: not a readable image"), std::string::npos) << e.what();
    }
}

}  // namespace
