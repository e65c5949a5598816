/*
 * Takes an image from encoded bytes to a GL texture, each step put off until it is needed. Load
 * reads the file and parses only its header; decode produces the pixels, either on the spot or by
 * collecting the job that DecodeAhead gave to a worker; Handle calls upload when the texture
 * changed or has no object in the present GL context. The image thus moves from encoded, sometimes
 * by way of pending, to pixels, and the mutex in Pending guards the handover between threads. The
 * worker makes no GL calls.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/LoadTimes.h"
#include "engine/core/Workers.h"
#include "engine/render/Gl.h"
#include "engine/render/GlContext.h"

namespace eng {

Texture::~Texture() {
    // A handle of an earlier context is left alone: its number may name another texture in the
    // present one.
    if (handle && GlContext::Alive() && generation == GlContext::Generation()) glDeleteTextures(1, &handle);
}

std::unique_ptr<Texture> Texture::Load(const std::string& name) {
    std::string bytes;
    try {
        bytes = Assets::ReadFile(name);
    } catch (const AssetError&) {
        throw AssetError(name + ": cannot open the texture file (" + Assets::Path(name) + ")");
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    // The header now (a file that is no image fails here, naming it); the pixels when needed.
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w, &h, &channels))
        throw AssetError(name + ": cannot decode the image (" + stbi_failure_reason() + ")");
    auto t = std::make_unique<Texture>();
    t->width = w;
    t->height = h;
    t->encoded = std::move(bytes);
    t->file = name;
    // Only the last path part is searched, so "textures/palette/wood.png" does not count as a
    // palette. Without a slash, npos + 1 wraps to 0 and the whole name is taken.
    std::string file = name.substr(name.find_last_of('/') + 1);
    if (file.find("palette") != std::string::npos) {
        t->nearest = true;
        t->mipmaps = false;
    }
    return t;
}

void Texture::DecodeAhead() {
    // encoded is also empty for textures made by FromPixels and for decoded ones, so repeated
    // calls start no second job.
    if (!decodeAhead || !Workers::Threaded() || pending || encoded.empty()) return;
    auto job = std::make_shared<Pending>();
    const bool chain = mipmaps && !nearest;
    job->encoded = std::move(encoded);
    pending = job;
    // The lambda holds the job and a copy of chain, not the texture, so the texture may be
    // destroyed while the worker is still decoding.
    Workers::Run([job, chain] {
        LoadTimes::Scope timed(LoadTimes::TextureDecodes);
        int w = 0;
        int h = 0;
        int channels = 0;
        stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(job->encoded.data()),
                                              int(job->encoded.size()), &w, &h, &channels, 4);
        std::vector<uint8_t> pixels;
        std::vector<std::vector<uint8_t>> mips;
        std::string error;
        if (data) {
            pixels.assign(data, data + size_t(w) * size_t(h) * 4);
            stbi_image_free(data);
            if (chain) mips = MipChain(pixels, w, h);
        } else {
            const char* why = stbi_failure_reason();
            error = why ? why : "unknown error";
        }
        // The slow work above ran on locals without the lock; finished is set under it together
        // with the results, so a waiter sees all of them or none.
        std::lock_guard<std::mutex> lock(job->mutex);
        job->pixels = std::move(pixels);
        job->mips = std::move(mips);
        job->width = w;
        job->height = h;
        job->error = std::move(error);
        std::string().swap(job->encoded);
        job->finished = true;
        job->done.notify_all();
    });
}

// Each level is computed from the one above it, not from the full image. A 5 x 3 image gives 2 x 1
// and then 1 x 1; a 1 x 1 image gives an empty list, as do sizes that are not positive or too few
// bytes.
std::vector<std::vector<uint8_t>> Texture::MipChain(const std::vector<uint8_t>& rgba, int width, int height) {
    std::vector<std::vector<uint8_t>> levels;
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return levels;
    const uint8_t* src = rgba.data();
    int w = width;
    int h = height;
    while (w > 1 || h > 1) {
        const int nw = std::max(1, w / 2);
        const int nh = std::max(1, h / 2);
        std::vector<uint8_t> level(size_t(nw) * size_t(nh) * 4);
        for (int y = 0; y < nh; ++y) {
            // The clamp matters once a side is down to 1: for h = 1 both rows are row 0, and the
            // mean is taken along x alone.
            const int y0 = std::min(2 * y, h - 1);
            const int y1 = std::min(2 * y + 1, h - 1);
            for (int x = 0; x < nw; ++x) {
                const int x0 = std::min(2 * x, w - 1);
                const int x1 = std::min(2 * x + 1, w - 1);
                const uint8_t* a = src + (size_t(y0) * size_t(w) + size_t(x0)) * 4;
                const uint8_t* b = src + (size_t(y0) * size_t(w) + size_t(x1)) * 4;
                const uint8_t* c = src + (size_t(y1) * size_t(w) + size_t(x0)) * 4;
                const uint8_t* d = src + (size_t(y1) * size_t(w) + size_t(x1)) * 4;
                uint8_t* out = level.data() + (size_t(y) * size_t(nw) + size_t(x)) * 4;
                // The + 2 rounds to nearest: 10, 10, 11, 11 gives 44 / 4 = 11, where plain
                // division would give 10.
                for (int k = 0; k < 4; ++k) out[k] = uint8_t((unsigned(a[k]) + b[k] + c[k] + d[k] + 2) / 4);
            }
        }
        levels.push_back(std::move(level));
        src = levels.back().data();
        w = nw;
        h = nh;
    }
    return levels;
}

std::unique_ptr<Texture> Texture::FromPixels(int w, int h, std::vector<uint8_t> rgba) {
    auto t = std::make_unique<Texture>();
    t->width = w;
    t->height = h;
    t->pixels = std::move(rgba);
    return t;
}

std::unique_ptr<Texture> Texture::Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    auto t = FromPixels(1, 1, {r, g, b, a});
    t->nearest = true;
    t->mipmaps = false;
    return t;
}

const std::vector<uint8_t>& Texture::Pixels() {
    decode();
    return pixels;
}

void Texture::decode() {
    if (pending) {
        // Taking the job out first leaves pending null even if the error below throws.
        std::shared_ptr<Pending> job = std::move(pending);
        std::unique_lock<std::mutex> lock(job->mutex);
        // The predicate covers a job that finished before this wait, and spurious wake-ups.
        job->done.wait(lock, [&] { return job->finished; });
        if (!job->error.empty()) throw AssetError(file + ": cannot decode the image (" + job->error + ")");
        pixels = std::move(job->pixels);
        mips = std::move(job->mips);
        width = job->width;
        height = job->height;
        return;
    }
    if (encoded.empty()) return;
    LoadTimes::Scope timed(LoadTimes::TextureDecodes);
    int w = 0;
    int h = 0;
    int channels = 0;
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(encoded.data()), int(encoded.size()), &w,
                                          &h, &channels, 4);
    if (!data) throw AssetError(file + ": cannot decode the image (" + stbi_failure_reason() + ")");
    pixels.assign(data, data + size_t(w) * size_t(h) * 4);
    stbi_image_free(data);
    width = w;
    height = h;
    // Swapping releases the memory, and the empty string makes later calls return early with the
    // pixels kept.
    std::string().swap(encoded);
}

unsigned Texture::Handle() {
    // An object of an earlier context cannot be used or deleted in this one, so the number is
    // dropped and upload makes a new one.
    if (handle && generation != GlContext::Generation()) {
        handle = 0;
        changed = true;
    }
    if (changed || !handle) upload();
    return handle;
}

namespace {
// Anisotropic filtering (GL_EXT_texture_filter_anisotropic) where the driver has it: floors and
// walls seen at a grazing angle stay sharp instead of blurring into the mipmaps.
constexpr GLenum kTextureMaxAnisotropy = 0x84FE;
constexpr GLenum kMaxTextureMaxAnisotropy = 0x84FF;
constexpr float kWantedAnisotropy = 4.0f;

float maxAnisotropy() {
    static unsigned checkedFor = 0;
    static float value = 0.0f;
    // Queried once per context generation; 0 marks that nothing was asked yet.
    if (checkedFor == GlContext::Generation() && checkedFor != 0) return value;
    checkedFor = GlContext::Generation();
    value = 0.0f;
    // A software rasteriser (the offscreen screenshots, the test machines) filters every sample
    // on the CPU: there anisotropy costs much and shows little.
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (renderer && (std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe") ||
                     std::strstr(renderer, "SwiftShader")))
        return value;
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const char* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (name && std::strcmp(name, "GL_EXT_texture_filter_anisotropic") == 0) {
            GLfloat most = 0.0f;
            glGetFloatv(kMaxTextureMaxAnisotropy, &most);
            // A driver maximum of 16 gives 4, one of 2 gives 2. Without the extension value stays
            // 0 and upload sets no anisotropy.
            value = std::min(most, kWantedAnisotropy);
            break;
        }
    }
    return value;
}
}  // namespace

void Texture::upload() {
    decode();
    LoadTimes::Scope timed(LoadTimes::TextureUploads);
    const bool chain = mipmaps && !nearest;
    // The chain may be missing because the pixels were not decoded ahead, or because an earlier
    // upload dropped it.
    if (chain && mips.empty()) mips = MipChain(pixels, width, height);
    // Counts the full-size level too: 256 x 256 has 8 smaller levels, so 9.
    const int levels = chain ? 1 + int(mips.size()) : 1;
    // The storage of every level is made at once and for good (glTexStorage2D): level by level
    // with glTexImage2D, Mesa first stores level 0 alone and copies it again once the chain
    // comes, which costs a third more time and fresh memory per upload. A texture whose size
    // or levels change gets a new texture object.
    if (handle && (storedWidth != width || storedHeight != height || storedLevels != levels)) {
        glDeleteTextures(1, &handle);
        handle = 0;
    }
    if (!handle) {
        glGenTextures(1, &handle);
        generation = GlContext::Generation();
        glBindTexture(GL_TEXTURE_2D, handle);
        // glTexStorage2D rejects a size of 0, so an empty image gets a name without storage.
        if (width > 0 && height > 0) glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, width, height);
        storedWidth = width;
        storedHeight = height;
        storedLevels = levels;
    } else {
        glBindTexture(GL_TEXTURE_2D, handle);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL's rows go bottom-up; uploading our top-down rows as they are puts v = 0 at the top
    // row, which is what glTF uvs expect.
    if (width > 0 && height > 0 && pixels.size() >= size_t(width) * size_t(height) * 4) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        int w = width;
        int h = height;
        for (size_t level = 0; chain && level < mips.size(); ++level) {
            // Halves exactly as MipChain does; the sizes must match the bytes of each level.
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            glTexSubImage2D(GL_TEXTURE_2D, GLint(level + 1), 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, mips[level].data());
        }
    }
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (nearest) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    } else {
        // nearest is false here, so mipmaps equals chain and the filter asks for mipmaps only when
        // their levels were stored.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        if (mipmaps) {
            if (const float aniso = maxAnisotropy(); aniso > 1.0f) glTexParameterf(GL_TEXTURE_2D, kTextureMaxAnisotropy, aniso);
        }
    }
    // The chain lives on the GPU now.
    std::vector<std::vector<uint8_t>>().swap(mips);
    changed = false;
}

}  // namespace eng
