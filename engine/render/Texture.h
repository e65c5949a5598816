#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace eng {

// An RGBA8 image for sampling, kept on the CPU and uploaded on first use. Loaded from PNG by
// name ("textures/palette_warm.png"). Palette textures (a file name containing "palette") are
// sampled NEAREST without mipmaps, so each texel stays one flat colour of the low-poly look;
// everything else is linear with mipmaps.
class Texture : public Asset {
public:
    Texture() = default;
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // rows from the top, 4 bytes per texel
    bool nearest = false;
    bool mipmaps = true;
    bool repeat = true;

    // Throws AssetError naming the file ("textures/missing.png: cannot open ...").
    static std::unique_ptr<Texture> Load(const std::string& name);
    static std::unique_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba);
    // A 1x1 texture of one colour (stands in for a missing map).
    static std::unique_ptr<Texture> Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

    void MarkChanged() { changed = true; }
    // ----- GPU side, used by the renderer only -----
    unsigned Handle();

private:
    void upload();
    unsigned handle = 0;
    unsigned generation = 0;
    bool changed = true;
};

}  // namespace eng
