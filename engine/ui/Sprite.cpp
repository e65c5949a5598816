#include "engine/ui/Sprite.h"

#include <cstring>

#include "engine/core/LoadTimes.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace eng {

namespace {
// Straight RGBA rows from the top into a bitmap (row 0 at the bottom, like the screen), with
// the colour premultiplied by alpha.
void fill(UIBitmap& bitmap, int width, int height, const uint8_t* rgba) {
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = rgba + size_t(height - 1 - y) * size_t(width) * 4;
        uint8_t* dst = bitmap.Row(y);
        for (int x = 0; x < width; ++x) {
            unsigned a = src[x * 4 + 3];
            for (int c = 0; c < 3; ++c) dst[x * 4 + c] = uint8_t((src[x * 4 + c] * a + 127) / 255);
            dst[x * 4 + 3] = uint8_t(a);
        }
    }
    bitmap.Touch();
}
}  // namespace

std::unique_ptr<Sprite> Sprite::FromPixels(int width, int height, const std::vector<uint8_t>& rgba) {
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
        throw AssetError(name + ": not a readable image (" + stbi_failure_reason() + ")");
    auto s = std::make_unique<Sprite>(w, h);
    s->encoded = std::move(bytes);
    s->file = name;
    return s;
}

void Sprite::decode() const {
    if (encoded.empty()) return;
    LoadTimes::Scope timed(LoadTimes::InterfaceDecodes);
    std::string bytes;
    bytes.swap(encoded);
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), int(bytes.size()), &w, &h,
                                          &n, 4);
    if (!data) throw AssetError(file + ": not a readable image (" + stbi_failure_reason() + ")");
    if (w == bitmap.Width() && h == bitmap.Height()) fill(bitmap, w, h, data);
    stbi_image_free(data);
}

}  // namespace eng
