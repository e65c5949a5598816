#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "engine/ui/Font.h"
#include "engine/ui/FontAtlas.h"

using namespace eng;

TEST(FontAtlas, AddsPagesWhenFullAndNeverOverlapsSlots) {
    FontAtlas atlas(64);
    struct Placed {
        FontAtlas::Slot slot;
        int w, h;
    };
    std::vector<Placed> placed;
    // Mixed heights, as text of two sizes gives: more than one 64 x 64 page can hold.
    for (int i = 0; i < 40; ++i) {
        int w = 10 + (i % 3) * 3, h = i % 2 ? 12 : 20;
        placed.push_back({atlas.Allocate(w, h), w, h});
        ASSERT_GE(placed.back().slot.page, 0);
    }
    EXPECT_GT(atlas.PageCount(), 1);
    for (size_t a = 0; a < placed.size(); ++a) {
        const Placed& p = placed[a];
        EXPECT_GE(p.slot.x, FontAtlas::padding);
        EXPECT_GE(p.slot.y, FontAtlas::padding);
        EXPECT_LE(p.slot.x + p.w + FontAtlas::padding, 64);
        EXPECT_LE(p.slot.y + p.h + FontAtlas::padding, 64);
        for (size_t b = a + 1; b < placed.size(); ++b) {
            const Placed& q = placed[b];
            if (p.slot.page != q.slot.page) continue;
            // With the blank border, neighbours are at least two pixels apart.
            bool apart = p.slot.x + p.w + 2 * FontAtlas::padding <= q.slot.x ||
                         q.slot.x + q.w + 2 * FontAtlas::padding <= p.slot.x ||
                         p.slot.y + p.h + 2 * FontAtlas::padding <= q.slot.y ||
                         q.slot.y + q.h + 2 * FontAtlas::padding <= p.slot.y;
            EXPECT_TRUE(apart) << a << " and " << b;
        }
    }
    // Too big for any page: no slot rather than a broken one.
    EXPECT_EQ(atlas.Allocate(64, 10).page, -1);
}

TEST(FontAtlas, WritesGlyphRowsTopDownSoTheTopLandsAtHighV) {
    FontAtlas atlas(16);
    FontAtlas::Slot s = atlas.Allocate(2, 3);
    const unsigned char rows[] = {1, 2, 3, 4, 5, 6};  // top row first
    unsigned before = atlas.Page(0).Version();
    atlas.Write(s, 2, 3, rows, 2);
    UIBitmap& page = atlas.Page(0);
    EXPECT_NE(page.Version(), before);  // the renderer sees it must upload again
    EXPECT_EQ(page.Row(s.y + 2)[s.x], 1);
    EXPECT_EQ(page.Row(s.y + 2)[s.x + 1], 2);
    EXPECT_EQ(page.Row(s.y)[s.x], 5);
    EXPECT_EQ(page.Row(s.y)[s.x + 1], 6);
}

TEST(Font, RasterisesChineseDigitsAndOutlinesOnDemand) {
    Font* font = Font::Default();
    ASSERT_NE(font, nullptr);
    for (char32_t c : {U'关', U'卡', U'1', U'2', U'件'}) {
        uint32_t g = font->GlyphIndex(c);
        ASSERT_NE(g, 0u) << uint32_t(c);
        const Font::AtlasGlyph& plain = font->Glyph(g, 32);
        ASSERT_GE(plain.page, 0);
        EXPECT_GT(plain.width, 4);
        EXPECT_LE(plain.height, 32 + 2);
        // The slot holds ink.
        UIBitmap& page = font->Atlas().Page(plain.page);
        int x0 = int(plain.uvMin.x * float(page.Width())), y0 = int(plain.uvMin.y * float(page.Height()));
        int ink = 0;
        for (int y = 0; y < plain.height; ++y)
            for (int x = 0; x < plain.width; ++x) ink += page.Row(y0 + y)[x0 + x] > 128;
        EXPECT_GT(ink, 10) << uint32_t(c);
        // The outlined form is the same glyph grown by the stroke on every side.
        const Font::AtlasGlyph& stroked = font->Glyph(g, 32, 3);
        EXPECT_NEAR(stroked.width, plain.width + 6, 1);
        EXPECT_NEAR(stroked.height, plain.height + 6, 1);
        EXPECT_NEAR(stroked.left, plain.left - 3, 1);
        // Asking again gives the cached glyph, not a new slot.
        EXPECT_EQ(&font->Glyph(g, 32), &plain);
    }
    EXPECT_EQ(font->Glyph(font->GlyphIndex(U' '), 32).page, -1);  // nothing to draw
    Font::VerticalMetrics v = font->Vertical(40);
    EXPECT_GT(v.ascender, 0);
    EXPECT_LT(v.descender, 0);
    // The face's line gap is small: a line is about its ascent plus descent apart.
    EXPECT_NEAR(v.lineHeight, v.ascender - v.descender, 2);
}

TEST(Font, MissingFileIsReportedWithItsPath) {
    try {
        Font::Load("/nonexistent/face.ttf");
        FAIL() << "loaded a font from nowhere";
    } catch (const AssetError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/face.ttf"), std::string::npos);
    }
}

// A file that is there but holds no font (empty, text, a font's first bytes cut off) fails
// with its path, whether it is mapped or read.
TEST(Font, AFileThatIsNoFontIsReportedWithItsPath) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("sh-font-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string head;
    {
        std::ifstream real(Font::defaultPath, std::ios::binary);
        head.resize(64);
        real.read(head.data(), std::streamsize(head.size()));
        head.resize(size_t(real.gcount()));
    }
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"empty.ttf", ""}, {"text.ttf", "not a font at all\n"}, {"cut.ttf", head}};
    for (const auto& c : cases) {
        const fs::path file = dir / c.name;
        std::ofstream(file, std::ios::binary) << c.bytes;
        try {
            Font::Load(file.string());
            ADD_FAILURE() << c.name << " loaded as a font";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << c.name << ": " << e.what();
        }
    }
    fs::remove_all(dir);
}
