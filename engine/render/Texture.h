#pragma once
#include <cstdint>
#include <memory>
#include <condition_variable>
#include <mutex>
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
    // When on (a game with a window), DecodeAhead starts decoding the pixels on a background
    // thread (eng::Workers), so the images a loading scene puts on its materials decode while it
    // loads and the first frame only uploads them. Off by default: a headless run never decodes
    // what it never draws.
    static inline bool decodeAhead = false;
    // Starts the decode (and the mipmap chain) on a worker thread when decodeAhead is on and the
    // pixels are not decoded yet; the first use waits for it. Materials call it for the textures
    // put on them, so images that are only listed (the texture sets not chosen) stay encoded.
    void DecodeAhead();
    // A decode started ahead that no use has waited for yet.
    bool DecodingAhead() const { return pending != nullptr; }
    static std::unique_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> rgba);
    // A 1x1 texture of one colour (stands in for a missing map).
    static std::unique_ptr<Texture> Solid(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);

    // The smaller levels of a mipmap chain below an RGBA8 image (w x h), down to 1 x 1: each
    // level halves the size (rounding down, never below 1) and every texel is the mean of the
    // 2 x 2 texels above it (an odd last row or column is left out, as a box filter does; a side
    // of 1 averages along the other).
    // Built on the CPU (on the worker thread when decoded ahead): a software rasteriser's own
    // mipmap generation costs tens of milliseconds per texture.
    static std::vector<std::vector<uint8_t>> MipChain(const std::vector<uint8_t>& rgba, int width, int height);

    void MarkChanged() { changed = true; }
    // ----- GPU side, used by the renderer only -----
    unsigned Handle();

private:
    void upload();
    void decode();
    // A decode started ahead on a worker thread; the first use waits for it.
    struct Pending {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::string encoded;
        std::vector<uint8_t> pixels;
        std::vector<std::vector<uint8_t>> mips;
        int width = 0;
        int height = 0;
        std::string error;
    };
    std::shared_ptr<Pending> pending;
    std::vector<uint8_t> pixels;
    std::vector<std::vector<uint8_t>> mips;  // built ahead with the decode, dropped once uploaded
    std::string encoded;  // the file's bytes until they are decoded
    std::string file;     // for messages
    unsigned handle = 0;
    unsigned generation = 0;
    // What the handle's storage was made for (it cannot change once made).
    int storedWidth = 0;
    int storedHeight = 0;
    int storedLevels = 0;
    bool changed = true;
};

}  // namespace eng
