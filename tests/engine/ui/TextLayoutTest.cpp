/*
 * Checks how text is measured, broken into lines and placed, and how UTF-8 is decoded. The layout
 * tests use the game's real font, so expected widths are mostly taken from measurements of shorter
 * strings instead of fixed numbers. Two helpers reduce a layout to its width or to its lines of
 * text. Rules for breaks are tested by choosing a maximum width that falls between two measured
 * prefixes. The UTF-8 test at the end needs no font.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

using namespace eng;

namespace {

constexpr float size = 40.0f;

// A maximum width of 0 turns wrapping off, so this measures the text on one line.
float widthOf(const std::string& s) { return Layout(s, size, 0.0f).width; }

std::vector<std::string> linesOf(const std::string& s, float maxWidth) {
    TextLayout l = Layout(s, size, maxWidth);
    std::vector<std::string> out;
    for (size_t i = 0; i < l.lines.size(); ++i) out.push_back(l.LineText(i));
    return out;
}

// A fatal failure in SetUp makes gtest skip the test body, so a missing font gives one clear
// message instead of failures in every measurement.
struct TextLayoutTest : ::testing::Test {
    void SetUp() override { ASSERT_NE(Font::Default(), nullptr) << "the game's face is missing: " << Font::defaultPath; }
};

}  // namespace

TEST_F(TextLayoutTest, WidthGrowsWithEveryCharacterOfMixedChineseAndDigits) {
    // Kept as code points so that a prefix can end after any character; cutting the UTF-8 bytes
    // could split a Chinese character, which takes three.
    const std::u32string text = U"关卡12件物品剩余345";
    float previous = 0.0f;
    for (size_t n = 1; n <= text.size(); ++n) {
        std::string prefix = EncodeUtf8(text.substr(0, n));
        float w = widthOf(prefix);
        EXPECT_GT(w, previous) << prefix;
        previous = w;
    }
    // Chinese characters are full width, digits about half.
    EXPECT_NEAR(widthOf("件"), size, 1.0f);
    EXPECT_LT(widthOf("1"), widthOf("件") * 0.75f);
    TextLayout l = Layout("关卡12", size, 0.0f);
    ASSERT_EQ(l.lines.size(), 1u);
    EXPECT_EQ(l.glyphs.size(), 4u);
    EXPECT_EQ(l.LineText(0), "关卡12");
}

TEST_F(TextLayoutTest, LongLinesBreakAtTheMaximumWidth) {
    const std::string text = "件物品剩余件物品剩余件物品剩余";
    // Room for five characters and one unit to spare, so the 15 characters need exactly three
    // lines.
    float maxWidth = widthOf("件物品剩余") + 1.0f;
    TextLayout l = Layout(text, size, maxWidth);
    ASSERT_EQ(l.lines.size(), 3u);
    std::string joined;
    for (size_t i = 0; i < l.lines.size(); ++i) {
        EXPECT_LE(l.lines[i].width, maxWidth) << "line " << i;
        joined += l.LineText(i);
    }
    // The text has no spaces for a break to swallow, so the lines must join back into it exactly.
    EXPECT_EQ(joined, text);
    // Baselines step down by one line height each.
    EXPECT_NEAR(l.lines[0].baseline - l.lines[1].baseline, l.lineHeight, 1e-4f);
    // The baselines of three lines are two steps apart, and the height of a single line is added
    // to that.
    EXPECT_NEAR(l.height, l.lineHeight * 2 + Layout("件", size, 0).height, 1e-3f);
}

// The width is set halfway between that of a prefix and that of the prefix plus a little more, so
// a plain cut would fall right after the prefix. For "还有1" and "2", with Chinese characters 40
// wide and digits about 20, the limit is about 110: "还有12" needs 120, and as the number may not be
// split, all of "12" moves down.
TEST_F(TextLayoutTest, BreaksKeepNumbersAndWordsWholeAndPunctuationOffLineStarts) {
    struct Case {
        const char* what;
        std::string text;
        std::string fitsUpTo;  // the break is asked for just after this prefix...
        std::string plusPart;  // ...and before this much more would fit
        std::vector<std::string> lines;
    } cases[] = {
        {"digits stay with their neighbour digits", "还有12件物品剩余", "还有1", "2",
         {"还有", "12件"}},
        {"the number moves down whole", "12件物品剩余", "12件物", "品", {"12件物", "品剩余"}},
        {"a three-digit count is not split", "剩余125件", "剩余12", "5", {"剩余", "125件"}},
        {"Latin words break at spaces", "Level 12 complete", "Level 12 comp", "l", {"Level 12", "complete"}},
        {"closing punctuation takes the last character down", "件物品剩余。", "件物品剩余", "。",
         {"件物品剩", "余。"}},
        {"closing marks in a row move down with the character before them", "恭喜「过关！」", "恭喜「过关！", "」",
         {"恭喜「过", "关！」"}},
        {"opening punctuation stays with what follows", "关卡（12）", "关卡（", "1", {"关卡", "（12）"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float low = widthOf(c.fitsUpTo);
        float high = widthOf(c.fitsUpTo + c.plusPart);
        // Without a real gap between the two widths, the midpoint would not force the break to the
        // intended place.
        ASSERT_LT(low, high);
        std::vector<std::string> got = linesOf(c.text, (low + high) * 0.5f);
        // A case lists only the lines it cares about, from the top. The first one leaves "物品剩余"
        // out, which wraps further.
        ASSERT_GE(got.size(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(got[i], c.lines[i]) << "line " << i;
        // Nothing is lost or doubled, apart from the spaces a break swallows.
        std::string joined;
        for (auto& g : got) joined += g;
        std::string expected = c.text;
        // Spaces are removed from both sides, because a space at a break belongs to neither line:
        // "Level 12" ends without one.
        std::erase(expected, ' ');
        std::erase(joined, ' ');
        EXPECT_EQ(joined, expected);
    }
}

// Ten digits offer no place to break, and the line has room for five and a half, so the cut comes
// after every fifth digit.
TEST_F(TextLayoutTest, AWordLongerThanTheLineIsCutRatherThanOverflowing) {
    float maxWidth = (widthOf("12345") + widthOf("123456")) * 0.5f;
    EXPECT_EQ(linesOf("1234567890", maxWidth), (std::vector<std::string>{"12345", "67890"}));
}

TEST_F(TextLayoutTest, NewlinesAlwaysBreak) {
    EXPECT_EQ(linesOf("关卡\n12", 0.0f), (std::vector<std::string>{"关卡", "12"}));
    // A carriage return and newline count as one break, and neither shows up in the line's text.
    EXPECT_EQ(linesOf("关卡\r\n12", 1000.0f), (std::vector<std::string>{"关卡", "12"}));
    EXPECT_EQ(linesOf("a\n\nb", 0.0f), (std::vector<std::string>{"a", "", "b"}));
    // A newline at the end opens an empty last line, whereas an empty string has no lines at all
    // and height 0.
    EXPECT_EQ(linesOf("件\n", 0.0f), (std::vector<std::string>{"件", ""}));
    EXPECT_TRUE(Layout("", size, 100.0f).lines.empty());
    EXPECT_EQ(Layout("", size, 100.0f).height, 0.0f);
}

TEST_F(TextLayoutTest, LineSpacingAndAlignmentPlaceLines) {
    TextLayoutOptions o;
    o.lineSpacing = 1.5f;
    TextLayout spaced = Layout("件\n件", size, 0.0f, o);
    TextLayout plain = Layout("件\n件", size, 0.0f);
    EXPECT_NEAR(spaced.lineHeight, plain.lineHeight * 1.5f, 1.0f);
    EXPECT_NEAR(spaced.lines[0].baseline - spaced.lines[1].baseline, spaced.lineHeight, 1e-4f);

    struct Case {
        TextAlign align;
        float factor;
    } cases[] = {{TextAlign::Left, 0.0f}, {TextAlign::Center, 0.5f}, {TextAlign::Right, 1.0f}};
    for (const Case& c : cases) {
        // Drops the line spacing set above, so each case differs from the defaults only in its
        // alignment.
        o = {};
        o.align = c.align;
        // Alignment has a width of its own; the maximum width stays 0, so nothing wraps here.
        o.alignWidth = 300.0f;
        TextLayout l = Layout("关卡12\n件", size, 0.0f, o);
        for (const TextLine& line : l.lines) {
            // Half a unit of tolerance, as the start of a line may be moved to a whole pixel.
            EXPECT_NEAR(line.x, (300.0f - line.width) * c.factor, 0.5f);
            // Glyph positions already include the line's offset, so a caller must not add line.x
            // again.
            EXPECT_EQ(l.glyphs[size_t(line.firstGlyph)].pen.x, line.x);
        }
    }
}

TEST_F(TextLayoutTest, KerningPullsPairsTogether) {
    // The face's pair table moves V towards A; the digits have no pairs.
    EXPECT_LT(widthOf("AV"), widthOf("A") + widthOf("V"));
    // Exact equality is meant: with no kerning between digits, a number is as wide as the sum of
    // its digits.
    EXPECT_EQ(widthOf("12"), widthOf("1") + widthOf("2"));
}

TEST_F(TextLayoutTest, GlyphsSitOnWholePixelsAtEveryDensity) {
    for (float scale : {1.0f, 0.6667f, 1.21875f, 2.0f}) {
        TextLayoutOptions o;
        o.pixelScale = scale;
        o.align = TextAlign::Center;
        // A fractional width makes the centred start fall between pixels unless the layout rounds
        // it.
        o.alignWidth = 333.3f;
        TextLayout l = Layout("关卡 12 件物品剩余", size, 0.0f, o);
        // The font size is rounded to whole pixels too: 40 * 0.6667 gives 27 and 40 * 1.21875
        // gives 49.
        EXPECT_EQ(l.pixelSize, int(std::lround(size * scale)));
        for (const PlacedGlyph& g : l.glyphs) {
            // Pens are in layout units, so they are multiplied by the scale before being compared
            // with whole pixels.
            glm::vec2 px = g.pen * scale;
            EXPECT_NEAR(px.x, std::round(px.x), 1e-3f) << "scale " << scale;
            EXPECT_NEAR(px.y, std::round(px.y), 1e-3f) << "scale " << scale;
        }
        // Same text, same size in layout units, within the rounding of whole pixels per glyph.
        EXPECT_NEAR(l.width, widthOf("关卡 12 件物品剩余"), 10.0f / scale + 1.0f) << "scale " << scale;
    }
}

TEST(Utf8, DecodesAndMarksMalformedBytes) {
    // In the malformed cases each bad byte becomes its own U+FFFD: the three bytes of a surrogate
    // give three marks, not one. The literal "a\xFF" "b" is split because "b" is a hex digit and
    // would otherwise be read as part of the escape.
    struct Case {
        std::string bytes;
        std::u32string text;
    } cases[] = {
        {"关卡12", U"关卡12"},
        {"\xF0\x9F\x92\xA5", U"\U0001F4A5"},
        {"a\xFF" "b", U"a\uFFFDb"},
        {"\xE5\x85", U"\uFFFD\uFFFD"},          // cut off
        {"\xC0\xAF", U"\uFFFD\uFFFD"},          // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.bytes), c.text);
        // Only well-formed text can be encoded back to the same bytes; U+FFFD does not tell which
        // byte it replaced.
        if (c.text.find(U'\uFFFD') == std::u32string::npos) {
            EXPECT_EQ(EncodeUtf8(c.text), c.bytes);
        }
    }
}
