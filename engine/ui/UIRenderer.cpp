/*
 * Paints a scene's UI into a mesh and draws that mesh with a single GLES shader program. Prepare
 * fills the mesh and finds out what it hides, so that a caller can learn this before drawing; Draw
 * uses that mesh once, or prepares its own when the size differs. GL objects are made on the first
 * Draw that has something to show, and bitmap textures are cached by id and refreshed when their
 * version changes. Quads hidden under a full-screen opaque one are skipped, and that quad becomes
 * a clear.
 */
#include "engine/ui/UIRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <string>

#include "engine/core/LoadTimes.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIPainter.h"

namespace eng {

namespace {

// Maps screen pixels, origin bottom-left, to clip space: on a 1000 pixel wide screen x = 250
// becomes 0.25 * 2 - 1 = -0.5. The attribute locations must match the pointers set in
// createObjects. The mode travels as a float, so half is added before truncation to get the exact
// integer back.
const char* vertexSource = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aLocal;
layout(location = 4) in vec4 aShape;
layout(location = 5) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vLocal;
flat out vec4 vShape;
flat out int vMode;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vMode = int(aMode + 0.5);
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Modes match UIDrawMode.
const char* fragmentSource = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
in vec4 vLocal;
flat in vec4 vShape;
flat in int vMode;
out vec4 fragColor;

// Signed distance to a rounded box centred at the origin, in pixels (negative inside).
float roundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

float shapeCoverage() {
    float d = roundedBox(vLocal.xy, vShape.xy, vShape.z);
    float aa = max(fwidth(d), 1e-3);
    float coverage = vLocal.z > 0.0 ? 1.0 - smoothstep(-0.5 * vLocal.z, 0.5 * vLocal.z, d)
                                    : clamp(0.5 - d / aa, 0.0, 1.0);
    if (vShape.w > 0.0) coverage *= clamp(0.5 + (d + vShape.w) / aa, 0.0, 1.0);
    return coverage;
}

// One texture lookup and one shape for every mode: a software rasteriser runs every branch of
// a per-pixel choice for every pixel, so a lookup or a shape written out per mode was paid four
// times (lookups) and twice (shapes) by each pixel of a full-screen panel.
void main() {
    vec4 tex = texture(uTexture, vUv);
    if (vMode == 0) fragColor = tex * vColor;
    else if (vMode == 1) fragColor = tex.r * vColor;
    else if (vMode == 2 || vMode == 3) {
        float shape = shapeCoverage();
        fragColor = vMode == 3 ? shape * tex * vColor : shape * vColor;
    } else if (vMode == 5) fragColor = tex.a * vColor;
    else fragColor = vColor;
}
)";

// Returns 0 after logging when the source does not compile; GL never gives a real shader that
// name.
GLuint compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Log::Error(std::string("UI shader does not compile: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// Deletes GL names, so the context that owns them must still be current.
UIRenderer::~UIRenderer() { Release(); }

// Zeroes the names after deleting them, so a second call does nothing and a later Draw builds
// everything again. Textures named by ExternalTexture never enter the map and are left to their
// owner. The failed flag is not reset here.
void UIRenderer::Release() {
    for (auto& [id, t] : textures) glDeleteTextures(1, &t.name);
    textures.clear();
    if (white) glDeleteTextures(1, &white);
    if (ibo) glDeleteBuffers(1, &ibo);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
    if (program) glDeleteProgram(program);
    program = vao = vbo = ibo = white = 0;
}

bool UIRenderer::createObjects() {
    // The program name doubles as the mark that everything below has been built.
    if (program) return true;
    // A failed build is remembered, so a broken shader is logged once and not on every frame.
    if (failed) return false;
    LoadTimes::Scope timed(LoadTimes::ShaderPrograms);
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        failed = true;
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL keeps attached shaders alive until the program goes, so they can be given up right away.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error(std::string("UI shader does not link: ") + log);
        glDeleteProgram(program);
        program = 0;
        failed = true;
        return false;
    }
    screenLocation = glGetUniformLocation(program, "uScreen");
    textureLocation = glGetUniformLocation(program, "uTexture");

    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    // The vertex array records the index buffer binding and, for each attribute, the buffer bound
    // when its pointer is set. Both buffers must therefore be bound after it and before the
    // pointers.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    auto stride = GLsizei(sizeof(UIVertex));
    // With a buffer bound, GL reads this pointer argument as a byte offset into it.
    auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UIVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UIVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UIVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UIVertex, local)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UIVertex, shape)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(UIVertex, mode)));
    glBindVertexArray(0);

    // Bound for runs that sample nothing, so the sampler always has a complete texture.
    const unsigned char pixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // The default minifying filter expects mipmaps, and this texture has a single level, which
    // would leave it incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// The smaller levels of an RGBA image into the bound texture: the chain built ahead with the
// decode where there is one, else built here. A software rasteriser's own mipmap generation
// (glGenerateMipmap) costs over ten milliseconds per image; the CPU box filter well under one.
void UIRenderer::uploadMipChain(const UIBitmap& bitmap) {
    // Taking the chain empties it in the bitmap. A chain built for an older version comes back
    // empty, so stale levels are never uploaded.
    UIBitmap::MipLevels levels = bitmap.TakeMipChain();
    // The qualifier is needed because plain Texture means the renderer's own cache record here.
    if (levels.empty()) levels = eng::Texture::MipChain(bitmap.Pixels(), bitmap.Width(), bitmap.Height());
    int w = bitmap.Width();
    int h = bitmap.Height();
    for (size_t level = 0; level < levels.size(); ++level) {
        // Entry 0 of the chain is GL level 1, so the size is halved before each upload. A 256 x 64
        // image goes 128 x 32, 64 x 16 and on to 4 x 1, 2 x 1, 1 x 1, the short side staying at 1.
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        glTexImage2D(GL_TEXTURE_2D, GLint(level + 1), GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     levels[level].data());
    }
}

// Returns the GL name for a bitmap, uploading only when it is new or its version has moved on. A
// cached or external texture is returned without being bound, so callers must bind the result
// themselves.
unsigned UIRenderer::textureFor(const UIBitmap& bitmap) {
    if (bitmap.ExternalTexture()) return bitmap.ExternalTexture();
    Texture& t = textures[bitmap.Id()];
    if (t.name && t.version == bitmap.Version()) return t.name;
    LoadTimes::Scope timed(LoadTimes::InterfaceUploads);
    bool fresh = t.name == 0;
    if (fresh) glGenTextures(1, &t.name);
    glBindTexture(GL_TEXTURE_2D, t.name);
    // Rows are tightly packed. At the default alignment of 4, a one-channel row 5 pixels wide
    // would be read as 8 bytes and the image would shear.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    bool coverage = bitmap.Channels() == 1;
    GLenum internal = coverage ? GL_R8 : GL_RGBA8;
    GLenum format = coverage ? GL_RED : GL_RGBA;
    if (fresh) {
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), bitmap.Width(), bitmap.Height(), 0, format, GL_UNSIGNED_BYTE,
                     bitmap.Pixels().data());
        // Sprites are drawn well below their size (256 px icons as 60 px buttons), so they get
        // mipmaps; glyphs are drawn at their own size and need none.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, coverage ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        // Writes into the existing storage, which relies on a bitmap keeping its size and channel
        // count for as long as it keeps its id.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, bitmap.Width(), bitmap.Height(), format, GL_UNSIGNED_BYTE,
                        bitmap.Pixels().data());
    }
    if (!coverage) uploadMipChain(bitmap);
    t.version = bitmap.Version();
    return t.name;
}

// Returns how many quads, starting at firstShown, can be replaced by one clear, and puts the
// resulting colour in `colour`. Call it only when `covered` is set, since otherwise firstShown
// names no covering quad.
size_t UIRenderer::flatCover(int width, int height, glm::vec3& colour) const {
    // The covering quad is one flat colour on every pixel and lets nothing through; each plain
    // full-screen quad over it blends its flat colour over that, as the blending would (a
    // channel kept to 8 bits at every step, as the framebuffer keeps it).
    const std::vector<UIVertex>& v = mesh.Vertices();
    auto fullScreenFlat = [&](size_t q) {
        // AddQuad appends four vertices per quad, so quad q starts at vertex q * 4.
        const UIVertex* c = &v[q * 4];
        if (int(c[0].mode + 0.5f) != int(UIDrawMode::Solid)) return false;
        for (int k = 1; k < 4; ++k)
            if (c[k].color != c[0].color) return false;
        glm::vec2 lo = c[0].position, hi = c[0].position;
        for (int k = 1; k < 4; ++k) {
            lo = glm::min(lo, c[k].position);
            hi = glm::max(hi, c[k].position);
        }
        return lo.x <= 0.0f && lo.y <= 0.0f && hi.x >= float(width) && hi.y >= float(height);
    };
    colour = glm::vec3(0.0f);
    size_t flat = 0;
    // The first quad skips the test because Covers has already vouched for it; it may be a rounded
    // one, which the test would refuse. The run ends at the first quad that does not qualify, as
    // later ones lie over it.
    for (size_t q = firstShown; q < mesh.QuadCount() && (q == firstShown || fullScreenFlat(q)); ++q, ++flat) {
        const glm::vec4& c = v[q * 4].color;  // premultiplied
        // White under a black scrim of alpha 0.6 gives 0 + 1 * 0.4 = 0.4, which is step 102 of
        // 255.
        colour = glm::round((glm::vec3(c) + colour * (1.0f - c.a)) * 255.0f) / 255.0f;
    }
    return flat;
}

// Returns true when one quad hides the whole viewport, so whatever would be drawn under the UI can
// be left out.
bool UIRenderer::Prepare(Scene& scene, int width, int height) {
    mesh.Clear();
    firstShown = 0;
    covered = false;
    // Cleared before the size check, so an early return can't leave an old size standing for the
    // emptied mesh.
    preparedWidth = preparedHeight = 0;
    if (width <= 0 || height <= 0) return false;
    UIPainter::Paint(scene, glm::vec2(float(width), float(height)), mesh);
    preparedWidth = width;
    preparedHeight = height;
    // Covers searches from the last occluder back, so firstShown is the latest covering quad and
    // the most is skipped.
    covered = mesh.Covers(UIRect{glm::vec2(0.0f), glm::vec2(float(width), float(height))}, &firstShown);
    return covered;
}

// Appends to `opaque` only when no single quad covers everything; on true the list is left as it
// came. The rects may overlap one another.
bool UIRenderer::Prepare(Scene& scene, int width, int height, std::vector<FrameRect>& opaque) {
    const bool all = Prepare(scene, width, height);
    if (all) return true;
    // A clear per rect costs a little: rects too small to spare much shading are left out.
    constexpr int kSmallest = 48;
    for (const UIOccluder& o : mesh.Occluders()) {
        // Rounds inwards so that a partly covered edge pixel is never reported as opaque: 10.2 to
        // 99.7 becomes 11 to 99, 88 pixels wide. The outer limits keep the rect on the screen.
        const int x0 = std::max(0, int(std::ceil(o.rect.min.x))), y0 = std::max(0, int(std::ceil(o.rect.min.y)));
        const int x1 = std::min(width, int(std::floor(o.rect.max.x)));
        const int y1 = std::min(height, int(std::floor(o.rect.max.y)));
        if (x1 - x0 >= kSmallest && y1 - y0 >= kSmallest) opaque.push_back(FrameRect{x0, y0, x1 - x0, y1 - y0});
    }
    return false;
}

void UIRenderer::Draw(Scene& scene, int width, int height) {
    drawCalls = 0;
    // Only the size is compared, so a Prepare that comes before must have been for the same scene.
    if (preparedWidth != width || preparedHeight != height) Prepare(scene, width, height);
    // The prepared mesh serves one Draw; without a new Prepare, the next one paints the scene
    // afresh.
    preparedWidth = preparedHeight = 0;
    if (width <= 0 || height <= 0) return;
    if (mesh.Batches().empty() || !createObjects()) return;

    // The runs that show: quads drawn before one that covers the whole viewport are left out,
    // and that one and the flat full-screen ones right over it (a dimming scrim on the fade)
    // become one clear.
    glm::vec3 clearColour(0.0f);
    size_t flat = 0;
    if (covered) flat = flatCover(width, height, clearColour);
    // Six indices per quad: with firstShown 3 and two flat quads, drawing starts at index 30.
    const auto firstIndex = uint32_t((covered ? firstShown + flat : 0) * 6);
    auto shown = [firstIndex](const UIBatch& b) { return b.firstIndex + b.indexCount > firstIndex; };
    // Upload first: painting may have added glyphs to the atlas.
    for (const UIBatch& b : mesh.Batches())
        if (b.texture && shown(b)) textureFor(*b.texture);

    // Just these four switches are put back at the end. The blend function, viewport, clear colour
    // and texture binding stay as set here.
    GLboolean depth = glIsEnabled(GL_DEPTH_TEST);
    GLboolean cull = glIsEnabled(GL_CULL_FACE);
    GLboolean blend = glIsEnabled(GL_BLEND);
    GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The scissor box limits glClear too, so it has to be off before the clear below.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Colours arrive premultiplied, so the source is added as it stands; multiplying by alpha
    // again would darken translucent edges.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquation(GL_FUNC_ADD);
    glViewport(0, 0, width, height);
    if (covered) {
        // A clear to the colour those quads make draws the same, without shading a full screen.
        glClearColor(clearColour.r, clearColour.g, clearColour.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    glUseProgram(program);
    glUniform2f(screenLocation, float(width), float(height));
    glUniform1i(textureLocation, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Hidden quads are uploaded as well, which keeps the indices valid without renumbering.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.Vertices().size() * sizeof(UIVertex)), mesh.Vertices().data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.Indices().size() * sizeof(uint32_t)), mesh.Indices().data(),
                 GL_STREAM_DRAW);
    for (const UIBatch& b : mesh.Batches()) {
        if (!shown(b)) continue;
        // A run can straddle the cut: one holding indices 24 to 35 with a cut at 30 draws just its
        // last six.
        const uint32_t from = std::max(b.firstIndex, firstIndex);
        if (from >= b.firstIndex + b.indexCount) continue;
        // Shown textures were uploaded above, so this is normally just a lookup, but the bind is
        // still needed.
        glBindTexture(GL_TEXTURE_2D, b.texture ? textureFor(*b.texture) : white);
        // The last argument is a byte offset into the index buffer: index 30 is byte 120.
        glDrawElements(GL_TRIANGLES, GLsizei(b.firstIndex + b.indexCount - from), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(size_t(from) * sizeof(uint32_t)));
        ++drawCalls;
    }
    // Unbound so that later index buffer bindings elsewhere do not change this vertex array.
    glBindVertexArray(0);
    glUseProgram(0);

    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (!blend) glDisable(GL_BLEND);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

}  // namespace eng
