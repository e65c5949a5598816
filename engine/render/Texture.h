#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"

namespace eng {

// An RGBA8 image for sampling, kept on the CPU and uploaded on first use. Loaded from PNG by
// name ("textures/palette_warm.png"): the size is read at load, the pixels are decoded when they
// are first needed (the upload, or Pixels()), so a texture nobody draws costs no decoding. Palette textures (a file name containing "palette") are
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
    // Rows from the top, 4 bytes per texel; decoded on first use.
    const std::vector<uint8_t>& Pixels();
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
    void decode();
    std::vector<uint8_t> pixels;
    std::string encoded;  // the file's bytes until they are decoded
    std::string file;     // for messages
    unsigned handle = 0;
    unsigned generation = 0;
    bool changed = true;
};

}  // namespace eng
