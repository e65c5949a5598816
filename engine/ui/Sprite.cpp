/*
 * Turns encoded images or raw RGBA into premultiplied, bottom-up bitmaps, putting off the decode
 * of files until the pixels are needed. Load reads the size from the header and keeps the bytes;
 * DecodeAhead may hand them to a worker through a shared Pending, and decode() either waits for
 * that job or decodes on the spot. The decoded size must match the header's, since the bitmap was
 * already created from it.
 */
#include "engine/ui/Sprite.h"

#include <cstring>

#include "engine/core/LoadTimes.h"
#include "engine/core/Workers.h"
#include "engine/render/Texture.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace eng {

namespace {
// Straight RGBA rows from the top into rows from the bottom (like the screen and the bitmap),
// with the colour premultiplied by alpha.
void premultiplyFlipped(int width, int height, const uint8_t* rgba, uint8_t* out) {
    for (int y = 0; y < height; ++y) {
        // Output row 0 takes the last source row: with height 3, y = 0 reads row 2.
        const uint8_t* src = rgba + size_t(height - 1 - y) * size_t(width) * 4;
        uint8_t* dst = out + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x) {
            unsigned a = src[x * 4 + 3];
            // Adding 127 rounds to the nearest value: colour 3 at alpha 128 gives (384 + 127) /
            // 255 = 2, where plain division gives 1.
            for (int c = 0; c < 3; ++c) dst[x * 4 + c] = uint8_t((src[x * 4 + c] * a + 127) / 255);
            dst[x * 4 + 3] = uint8_t(a);
        }
    }
}

void fill(UIBitmap& bitmap, int width, int height, const uint8_t* rgba) {
    premultiplyFlipped(width, height, rgba, bitmap.Row(0));
    bitmap.Touch();
}

std::string failureReason() {
    const char* why = stbi_failure_reason();
    return why ? why : "unknown error";
}
}  // namespace

Sprite::~Sprite() = default;

std::unique_ptr<Sprite> Sprite::FromPixels(int width, int height, const std::vector<uint8_t>& rgba) {
    // Widened to size_t before multiplying, so large sizes do not overflow int; a longer buffer
    // passes and its tail is ignored.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4)
        throw AssetError("sprite: pixel data does not match " + std::to_string(width) + "x" + std::to_string(height));
    auto s = std::make_unique<Sprite>(width, height);
    fill(s->bitmap, width, height, rgba.data());
    return s;
}

std::unique_ptr<Sprite> Sprite::Load(const std::string& name) {
    std::string bytes = Assets::ReadFile(name);
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w, &h, &n) || w <= 0 ||
        h <= 0)
        throw AssetError(name + ": not a readable image (" + failureReason() + ")");
    auto s = std::make_unique<Sprite>(w, h);
    s->encoded = std::move(bytes);
    s->file = name;
    // Comes last, as it may move the bytes out of encoded.
    s->DecodeAhead();
    return s;
}

void Sprite::DecodeAhead() {
    if (!decodeAhead || !Workers::Threaded() || pending || encoded.empty()) return;
    auto job = std::make_shared<Pending>();
    job->encoded = std::move(encoded);
    job->width = bitmap.Width();
    job->height = bitmap.Height();
    pending = job;
    // The job captures the shared Pending and not the sprite, so the sprite may be destroyed while
    // the worker still runs.
    Workers::Run([job] {
        LoadTimes::Scope timed(LoadTimes::InterfaceDecodes);
        int w = 0, h = 0, n = 0;
        stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(job->encoded.data()),
                                              int(job->encoded.size()), &w, &h, &n, 4);
        std::vector<uint8_t> pixels;
        UIBitmap::MipLevels mips;
        std::string error;
        if (!data) {
            error = failureReason();
        } else if (w != job->width || h != job->height) {
            error = "the pixels are not the size the header gave";
        } else {
            pixels.resize(size_t(w) * size_t(h) * 4);
            premultiplyFlipped(w, h, data, pixels.data());
            mips = Texture::MipChain(pixels, w, h);
        }
        if (data) stbi_image_free(data);
        // The slow work is done by now; the lock covers only the handover of the results and the
        // finished flag.
        std::lock_guard<std::mutex> lock(job->mutex);
        job->pixels = std::move(pixels);
        job->mips = std::move(mips);
        job->error = std::move(error);
        std::string().swap(job->encoded);
        job->finished = true;
        job->done.notify_all();
    });
}

void Sprite::decode() const {
    if (pending) {
        // Moving pending out leaves it null, so a later call neither waits nor copies again.
        std::shared_ptr<Pending> job = std::move(pending);
        std::unique_lock<std::mutex> lock(job->mutex);
        // The predicate also covers a worker that finished before this wait began, whose notify
        // has already passed.
        job->done.wait(lock, [&] { return job->finished; });
        if (!job->error.empty()) throw AssetError(file + ": not a readable image (" + job->error + ")");
        std::memcpy(bitmap.Row(0), job->pixels.data(), job->pixels.size());
        bitmap.Touch();
        bitmap.SetMipChain(std::move(job->mips));
        return;
    }
    if (encoded.empty()) return;
    LoadTimes::Scope timed(LoadTimes::InterfaceDecodes);
    std::string bytes;
    bytes.swap(encoded);
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w, &h,
                                          &n, 4);
    if (!data) throw AssetError(file + ": not a readable image (" + failureReason() + ")");
    const bool fits = w == bitmap.Width() && h == bitmap.Height();
    // fill writes w * h pixels, so a size other than the bitmap's must not reach it; the throw
    // waits until data is freed.
    if (fits) fill(bitmap, w, h, data);
    stbi_image_free(data);
    if (!fits) throw AssetError(file + ": not a readable image (the pixels are not the size the header gave)");
}

}  // namespace eng
