/*
 * Saves and loads PNG files through the stb image libraries, as tightly packed rows of four bytes
 * per pixel.
 */
#include "engine/render/Picture.h"

#include <stb_image.h>
#include <stb_image_write.h>

namespace eng {

bool Picture::SavePng(const std::string& path) const {
    if (Empty()) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

Picture Picture::LoadPng(const std::string& path) {
    Picture img;
    int channels = 0;
    // `channels` receives the file's own channel count; the last argument makes the returned data
    // RGBA regardless.
    stbi_uc* data = stbi_load(path.c_str(), &img.width, &img.height, &channels, 4);
    if (!data) return Picture{};
    img.rgba.assign(data, data + size_t(img.width) * size_t(img.height) * 4);
    stbi_image_free(data);
    return img;
}

}  // namespace eng
