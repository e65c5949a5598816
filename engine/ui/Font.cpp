/*
 * Turns a font file into glyph metrics and atlas bitmaps, using FreeType for outlines and
 * stb_truetype for kerning. Load builds a Face that holds the file's bytes and both libraries'
 * views of them; advances and bitmaps are then computed on first request and cached by glyph,
 * pixel size and stroke. FreeType keeps one current size per face, so the methods that read sized
 * data set it first. The caches and that size are changed without a lock, so calls on one Font
 * must not overlap.
 */
#include "engine/ui/Font.h"

#include <cmath>
#include <cstdio>
#include <vector>

#if (defined(__unix__) || defined(__APPLE__)) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define SH_FONT_MMAP 1
#endif

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

// stb_truetype only answers kerning: FreeType reads the old 'kern' table, but this face keeps
// its pair adjustments in GPOS, which stb_truetype understands.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "engine/core/LoadTimes.h"
#include "engine/core/Log.h"

namespace eng {

// The font file's bytes, kept alive for both libraries. Mapped read-only where the system can:
// a CJK face is megabytes, of which the glyphs a screen shows touch a few pages, and reading it
// whole would copy all of it into fresh memory at the first text of the start.
class FontFile {
public:
    explicit FontFile(const std::string& path) {
#ifdef SH_FONT_MMAP
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) throw AssetError(path + ": cannot open font file");
        struct stat st {};
        // An empty file cannot be mapped, so it falls through to the plain read, as does a failed
        // fstat or mmap.
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            void* m = ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (m != MAP_FAILED) {
                mapping = m;
                bytes = static_cast<const unsigned char*>(m);
                length = size_t(st.st_size);
            }
        }
        ::close(fd);
        // The mapping outlives its descriptor, which is why the file can already be closed here.
        if (mapping) return;
#endif
        readWhole(path);
    }
    ~FontFile() {
#ifdef SH_FONT_MMAP
        if (mapping) ::munmap(mapping, length);
#endif
    }
    // A copy would unmap the same pages twice, or point into the other object's string.
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    const unsigned char* Data() const { return bytes; }
    size_t Size() const { return length; }

private:
    // One read of the file's exact size.
    void readWhole(const std::string& path) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) throw AssetError(path + ": cannot open font file");
        // If seeking fails this stays -1 and the result is empty instead of an exception; opening
        // the face then reports the problem.
        long size = -1;
        if (std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
        std::rewind(f);
        if (size > 0) {
            copy.resize(size_t(size));
            // The second resize trims the buffer to the bytes really read, so a short read leaves
            // no zero tail.
            copy.resize(std::fread(copy.data(), 1, copy.size(), f));
        }
        std::fclose(f);
        bytes = reinterpret_cast<const unsigned char*>(copy.data());
        length = copy.size();
    }

#ifdef SH_FONT_MMAP
    void* mapping = nullptr;
#endif
    std::string copy;
    const unsigned char* bytes = nullptr;
    size_t length = 0;
};

// FreeType and stb_truetype both keep pointers into the file's bytes, so the file must live as
// long as they do. The destructor body runs before the members are destroyed, so the bytes are
// still there while FreeType closes the face.
struct Font::Face {
    std::unique_ptr<FontFile> file;
    FT_Library library = nullptr;
    FT_Face ft = nullptr;
    FT_Stroker stroker = nullptr;
    stbtt_fontinfo stb{};
    bool hasStb = false;

    // The stroker and face belong to the library, so they go first. The null checks cover a Load
    // that threw halfway.
    ~Face() {
        if (stroker) FT_Stroker_Done(stroker);
        if (ft) FT_Done_Face(ft);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// Packs the glyph into the top 32 bits, then 16 bits each of size and stroke: glyph 5 at size 32
// with stroke 2 gives 0x0000000500200002. Sizes and strokes must lie in 0..65535, or different
// requests would share a key.
uint64_t glyphKey(uint32_t glyph, int pixelSize, int stroke) {
    return (uint64_t(glyph) << 32) | (uint64_t(uint16_t(pixelSize)) << 16) | uint64_t(uint16_t(stroke));
}

}  // namespace

// Defined here because unique_ptr needs the complete Face type to delete it.
Font::Font() = default;
Font::~Font() = default;

Font* Font::Default() {
    static std::unique_ptr<Font> font;
    static bool tried = false;
    if (!tried) {
        // Set before loading, so a failure is logged once and later calls return nullptr without
        // trying the file again.
        tried = true;
        try {
            font = Load(defaultPath, defaultFaceIndex);
        } catch (const AssetError& e) {
            Log::Error(std::string("UI text has no font: ") + e.what());
        }
    }
    return font.get();
}

std::unique_ptr<Font> Font::Load(const std::string& path, int faceIndex, int atlasPageSize) {
    auto font = std::make_unique<Font>();
    font->face = std::make_unique<Face>();
    Face& f = *font->face;
    f.file = std::make_unique<FontFile>(path);
    if (FT_Init_FreeType(&f.library)) throw AssetError(path + ": FreeType did not start");
    if (FT_New_Memory_Face(f.library, f.file->Data(), FT_Long(f.file->Size()), faceIndex, &f.ft))
        throw AssetError(path + ": not a font FreeType can read (face " + std::to_string(faceIndex) + ")");
    if (!FT_IS_SCALABLE(f.ft)) throw AssetError(path + ": not a scalable font");
    FT_Stroker_New(f.library, &f.stroker);
    const unsigned char* data = f.file->Data();
    // A face that stb_truetype cannot open only loses its kerning; the font still loads.
    int offset = stbtt_GetFontOffsetForIndex(data, faceIndex);
    f.hasStb = offset >= 0 && stbtt_InitFont(&f.stb, data, offset) != 0;
    font->atlas = std::make_unique<FontAtlas>(atlasPageSize);
    return font;
}

int Font::UnitsPerEm() const { return face->ft->units_per_EM; }

void Font::setSize(int pixelSize) {
    // Advance, Vertical and Glyph all come through here, so repeated requests at one size skip the
    // FreeType call.
    if (pixelSize == currentSize) return;
    FT_Set_Pixel_Sizes(face->ft, 0, FT_UInt(pixelSize));
    currentSize = pixelSize;
}

uint32_t Font::GlyphIndex(char32_t codepoint) {
    auto it = indices.find(codepoint);
    if (it != indices.end()) return it->second;
    uint32_t index = FT_Get_Char_Index(face->ft, FT_ULong(codepoint));
    indices.emplace(codepoint, index);
    return index;
}

int Font::Advance(uint32_t glyph, int pixelSize) {
    uint64_t key = glyphKey(glyph, pixelSize, 0);
    auto it = advances.find(key);
    if (it != advances.end()) return it->second;
    setSize(pixelSize);
    int advance = 0;
    // The advance is in 1/64 pixel; adding 32 before the shift rounds to nearest, so 611 (9.55 px)
    // becomes 10. A glyph that fails to load is cached with advance 0.
    if (FT_Load_Glyph(face->ft, glyph, FT_LOAD_TARGET_LIGHT) == 0)
        advance = int((face->ft->glyph->advance.x + 32) >> 6);
    advances.emplace(key, advance);
    return advance;
}

// Takes glyph indices, not characters. Those from GlyphIndex fit stb_truetype too, since both
// libraries opened the same face. The result is scaled from font units: -50 at 32 px with 1000
// units per em is -1.6, rounded to -2.
int Font::Kerning(uint32_t left, uint32_t right, int pixelSize) {
    if (!face->hasStb) return 0;
    int units = stbtt_GetGlyphKernAdvance(&face->stb, int(left), int(right));
    if (units == 0) return 0;
    return int(std::lround(double(units) * pixelSize / face->ft->units_per_EM));
}

Font::VerticalMetrics Font::Vertical(int pixelSize) {
    setSize(pixelSize);
    const FT_Size_Metrics& m = face->ft->size->metrics;
    VerticalMetrics v;
    // FreeType has already fitted these to whole pixels (ascender up, descender down).
    v.ascender = int(std::ceil(double(m.ascender) / 64.0));
    v.descender = int(std::floor(double(m.descender) / 64.0));
    v.lineHeight = int(std::lround(double(m.height) / 64.0));
    return v;
}

// The returned reference survives later calls, because unordered_map does not move its elements
// when it grows and no entry is erased.
const Font::AtlasGlyph& Font::Glyph(uint32_t glyph, int pixelSize, int strokePixels) {
    uint64_t key = glyphKey(glyph, pixelSize, strokePixels);
    auto it = glyphs.find(key);
    if (it != glyphs.end()) return it->second;

    LoadTimes::Scope timed(LoadTimes::Glyphs);
    AtlasGlyph out;
    setSize(pixelSize);
    FT_Glyph g = nullptr;
    // FT_Get_Glyph copies the glyph out of the face's slot, so stroking and rendering can replace
    // the copy freely.
    if (FT_Load_Glyph(face->ft, glyph, FT_LOAD_TARGET_LIGHT) == 0 && FT_Get_Glyph(face->ft->glyph, &g) == 0) {
        if (strokePixels > 0 && g->format == FT_GLYPH_FORMAT_OUTLINE) {
            // The radius is in 1/64 pixel, so 3 pixels are passed as 192.
            FT_Stroker_Set(face->stroker, FT_Fixed(strokePixels) * 64, FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
            // Only the outside border: the glyph grown by the radius, a solid shape to lay under it.
            FT_Glyph_StrokeBorder(&g, face->stroker, 0, 1);
        }
        // The final 1 frees the outline and puts the bitmap glyph in g, so the single
        // FT_Done_Glyph below releases whichever of the two g holds.
        if (FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
            auto* bg = reinterpret_cast<FT_BitmapGlyph>(g);
            const FT_Bitmap& bm = bg->bitmap;
            int w = int(bm.width), h = int(bm.rows);
            out.left = bg->left;
            out.top = bg->top;
            out.width = w;
            out.height = h;
            // A space has an empty bitmap, so its page stays -1.
            if (w > 0 && h > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
                std::vector<unsigned char> rows(size_t(w) * size_t(h));
                for (int r = 0; r < h; ++r) {
                    // A negative pitch means the rows are stored bottom-up.
                    int src = bm.pitch >= 0 ? r : h - 1 - r;
                    const unsigned char* line = bm.buffer + ptrdiff_t(src) * std::abs(bm.pitch);
                    // FreeType rows may be padded beyond w; copying w bytes of each gives tightly
                    // packed rows, hence the pitch of w passed to Write.
                    std::copy(line, line + w, rows.begin() + ptrdiff_t(r) * w);
                }
                FontAtlas::Slot slot = atlas->Allocate(w, h);
                if (slot.page >= 0) {
                    atlas->Write(slot, w, h, rows.data(), w);
                    float size = float(atlas->PageSize());
                    out.page = slot.page;
                    // Slot y counts from the page's bottom and Write flips the rows, so uvMin is
                    // the glyph's bottom-left corner. With x 1 and width 20 on a 1024 page, u runs
                    // from 1/1024 to 21/1024.
                    out.uvMin = glm::vec2(float(slot.x), float(slot.y)) / size;
                    out.uvMax = glm::vec2(float(slot.x + w), float(slot.y + h)) / size;
                } else {
                    Log::Warn("UI glyph too large for the atlas: " + std::to_string(w) + "x" + std::to_string(h));
                }
            }
        }
    }
    if (g) FT_Done_Glyph(g);
    // Failures are stored too, so a glyph that cannot be rendered or placed is not tried again for
    // each label.
    return glyphs.emplace(key, out).first->second;
}

}  // namespace eng
