#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/assets/Asset.h"
#include "engine/core/Workers.h"
#include "engine/render/Picture.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

namespace {

namespace fs = std::filesystem;
using eng::Sprite;

// Sprites decode ahead on worker threads for as long as one of these lives.
class DecodeAhead {
public:
    explicit DecodeAhead(bool on) : threaded(eng::Workers::Threaded()), ahead(Sprite::decodeAhead) {
        eng::Workers::SetThreaded(on);
        Sprite::decodeAhead = on;
    }
    ~DecodeAhead() {
        eng::Workers::SetThreaded(threaded);
        Sprite::decodeAhead = ahead;
    }

private:
    bool threaded;
    bool ahead;
};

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
        // Odd sides (the mipmap chain drops a row and a column) and every kind of alpha, so
        // premultiplication, the row order and the chain all show in the pixels.
        eng::Picture picture;
        picture.width = 7;
        picture.height = 5;
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                picture.rgba.insert(picture.rgba.end(), {uint8_t(30 * x + 10), uint8_t(50 * y), uint8_t(200 - 9 * x * y),
                                                         uint8_t((x + y) % 3 == 0 ? 255 : 40 * (x + y))});
        ASSERT_TRUE(picture.SavePng((root / "ui/translucent.png").string()));
        translucent = picture;
        eng::Assets::SetRoot(root.string());
    }
    void TearDown() override {
        eng::Assets::SetRoot(saved);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    void write(const char* name, const std::string& bytes) { std::ofstream(root / name, std::ios::binary) << bytes; }

    // One folder per test process: the tests run in parallel and each writes its files.
    fs::path root = fs::path(SH_BINARY_DIR) / ("sprite-test-assets-" + std::to_string(getpid()));
    std::string saved;
    std::string png;
    eng::Picture translucent;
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

TEST_F(SpriteLoad, DecodedAheadGivesThePixelsAndMipmapsOfTheDecodeAtFirstUse) {
    std::vector<uint8_t> lazy;
    {
        DecodeAhead off(false);
        auto s = Sprite::Load("ui/translucent.png");
        EXPECT_FALSE(s->DecodingAhead());
        lazy = s->Bitmap().Pixels();
        // Decoded at first use, the renderer builds the chain itself.
        EXPECT_FALSE(s->Bitmap().HasMipChain());
    }
    ASSERT_EQ(lazy.size(), 7u * 5u * 4u);
    // The file's top-left texel (10, 0, 200, opaque) is the last row; (1, 0) of the file has
    // alpha 40: its colour is premultiplied, (40, 0, 200) * 40 / 255 rounded.
    const uint8_t* topLeft = lazy.data() + size_t(4 * 7) * 4;
    EXPECT_EQ(std::vector<uint8_t>(topLeft, topLeft + 4), (std::vector<uint8_t>{10, 0, 200, 255}));
    const uint8_t* second = topLeft + 4;
    EXPECT_EQ(std::vector<uint8_t>(second, second + 4), (std::vector<uint8_t>{6, 0, 31, 40}));

    DecodeAhead on(true);
    // Several at once, as a loading scene's canvases name them; each waits for its own job.
    std::vector<std::unique_ptr<Sprite>> ahead;
    for (int i = 0; i < 6; ++i) {
        ahead.push_back(Sprite::Load("ui/translucent.png"));
        EXPECT_TRUE(ahead.back()->DecodingAhead());
        ahead.back()->DecodeAhead();  // a second call starts nothing more
    }
    const auto chain = eng::Texture::MipChain(lazy, 7, 5);
    ASSERT_EQ(chain.size(), 2u);  // 3 x 2, 1 x 1
    for (auto& s : ahead) {
        const eng::UIBitmap& bitmap = static_cast<const Sprite&>(*s).Bitmap();
        EXPECT_FALSE(s->DecodingAhead());
        EXPECT_EQ(bitmap.Pixels(), lazy);
        ASSERT_TRUE(bitmap.HasMipChain());
        EXPECT_EQ(bitmap.TakeMipChain(), chain);
        // Taken by the upload: the bitmap keeps none.
        EXPECT_FALSE(bitmap.HasMipChain());
    }
    // One dropped before anyone waits for it leaves its job to finish on its own.
    Sprite::Load("ui/translucent.png");
}

TEST(UIBitmapMipChain, OnlyServesTheVersionItWasBuiltFor) {
    eng::UIBitmap bitmap(2, 2, 4);
    EXPECT_FALSE(bitmap.HasMipChain());
    bitmap.SetMipChain({{1, 2, 3, 4}});
    EXPECT_TRUE(bitmap.HasMipChain());
    // Pixels written after the chain was made: it no longer shows them.
    bitmap.Row(0)[0] = 200;
    bitmap.Touch();
    EXPECT_FALSE(bitmap.HasMipChain());
    EXPECT_TRUE(bitmap.TakeMipChain().empty());
}

TEST_F(SpriteLoad, BrokenFilesNameThemselvesAtLoadOrAtFirstUse) {
    for (bool ahead : {false, true}) {
        DecodeAhead mode(ahead);
        // No image at all: the load says so.
        try {
            Sprite::Load("ui/not_an_image.png");
            ADD_FAILURE() << "loaded text as an image, ahead " << ahead;
        } catch (const eng::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("ui/not_an_image.png: not a readable image"), std::string::npos)
                << e.what();
        }
        // A readable header over broken pixels: the size loads, the first use says what is wrong.
        auto s = Sprite::Load("ui/garbled.png");
        EXPECT_EQ(s->Width(), 4);
        EXPECT_EQ(s->DecodingAhead(), ahead);
        try {
            s->Bitmap();
            ADD_FAILURE() << "decoded a garbled image, ahead " << ahead;
        } catch (const eng::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find("ui/garbled.png: not a readable image"), std::string::npos)
                << e.what() << ", ahead " << ahead;
        }
    }
}

}  // namespace
