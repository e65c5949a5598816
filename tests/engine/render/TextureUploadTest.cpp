#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GlTestWindow.h"
#include "engine/render/Gl.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace {

using eng::Texture;

// Every texel different, so a level uploaded shifted, flipped or from the wrong level shows.
std::vector<uint8_t> distinct(int w, int h) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t((i * 37 + i / 4 * 11) % 251);
    return px;
}

// The texels of one level of a GL texture, read back through a framebuffer, rows as uploaded.
std::vector<uint8_t> readLevel(unsigned texture, int level, int w, int h) {
    GLuint fb = 0;
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
    std::vector<uint8_t> out;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        out.resize(size_t(w) * size_t(h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fb);
    return out;
}

class TextureUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_NE(testing_gl::TestWindow(error), nullptr) << "no OpenGL ES 3 context: " << error;
        renderer = std::make_unique<eng::Renderer>();
    }
    void TearDown() override { EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)); }
    std::unique_ptr<eng::Renderer> renderer;
};

// The texture holds every level the sampler may reach, each exactly the pixels given or the
// chain built from them on the CPU: a level missing makes the texture incomplete (black when
// drawn small), a level from the wrong image shows as a wrong colour in the distance.
TEST_F(TextureUploadTest, EveryLevelHoldsTheImageOrItsChain) {
    struct Case {
        int w, h;
        bool nearest, mipmaps;
        int levels;
    } const cases[] = {
        {8, 8, false, true, 4},   // a surface texture: the whole chain
        {8, 2, false, true, 4},   // wide: the long side decides the levels
        {5, 3, false, true, 3},   // odd sides round down
        {1, 1, false, true, 1},
        {4, 4, true, false, 1},   // a palette: one flat level, sampled nearest
        {4, 4, false, false, 1},  // linear without mipmaps
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + (c.nearest ? " nearest" : "") +
                                 (c.mipmaps ? " mipmapped" : "");
        const std::vector<uint8_t> px = distinct(c.w, c.h);
        auto t = Texture::FromPixels(c.w, c.h, px);
        t->nearest = c.nearest;
        t->mipmaps = c.mipmaps;
        const unsigned handle = t->Handle();
        ASSERT_NE(handle, 0u) << what;
        glBindTexture(GL_TEXTURE_2D, handle);
        GLint levels = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_IMMUTABLE_LEVELS, &levels);
        EXPECT_EQ(levels, c.levels) << what;
        EXPECT_EQ(readLevel(handle, 0, c.w, c.h), px) << what << " level 0";
        const auto chain = Texture::MipChain(px, c.w, c.h);
        int w = c.w, h = c.h;
        for (int level = 1; level < c.levels; ++level) {
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            EXPECT_EQ(readLevel(handle, level, w, h), chain[size_t(level - 1)]) << what << " level " << level;
        }
    }
}

// Uploading again (a changed texture) refills the storage it has; a new size gets new storage.
TEST_F(TextureUploadTest, AChangedTextureIsUploadedAgainIntoItsStorage) {
    auto t = Texture::FromPixels(4, 4, distinct(4, 4));
    const unsigned first = t->Handle();
    t->MarkChanged();
    EXPECT_EQ(t->Handle(), first);
    EXPECT_EQ(readLevel(first, 0, 4, 4), distinct(4, 4));
    // Drawn without mipmaps now: one level, so a texture object of its own.
    t->mipmaps = false;
    t->MarkChanged();
    const unsigned second = t->Handle();
    glBindTexture(GL_TEXTURE_2D, second);
    GLint levels = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_IMMUTABLE_LEVELS, &levels);
    EXPECT_EQ(levels, 1);
    EXPECT_EQ(readLevel(second, 0, 4, 4), distinct(4, 4));
}

}  // namespace
