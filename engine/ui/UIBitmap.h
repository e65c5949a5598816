#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// A CPU-side image that the UI draws from: a sprite (RGBA, premultiplied alpha) or a page of
// the glyph atlas (one coverage channel). The UI renderer uploads it to the GPU and uploads it
// again whenever the version changes, so everything above the renderer stays free of GL.
class UIBitmap {
public:
    UIBitmap(int width, int height, int channels);
    // A picture that already lives on the GPU (drawn there by the renderer, e.g. a model atlas
    // page): no pixels here; the UI renderer binds that texture name as it stands.
    static UIBitmap External(int width, int height, unsigned textureName);

    int Width() const { return width; }
    int Height() const { return height; }
    int Channels() const { return channels; }
    // Unique for the program's run; the renderer keys its textures by it, not by address.
    uint64_t Id() const { return id; }
    unsigned Version() const { return version; }
    const std::vector<uint8_t>& Pixels() const {
        allocate();
        return pixels;
    }
    uint8_t* Row(int y) {
        allocate();
        return pixels.data() + size_t(y) * size_t(width) * size_t(channels);
    }
    // Call after writing pixels.
    void Touch() { ++version; }
    unsigned ExternalTexture() const { return external; }
    void SetExternalTexture(unsigned name) { external = name; }

    // The smaller levels of a mipmap chain below these pixels (as Texture::MipChain builds them),
    // made ahead (on a worker thread, with the decode) so that the upload needs no mipmap
    // generation on the GPU. Only good for the version it was built for; the upload takes it.
    using MipLevels = std::vector<std::vector<uint8_t>>;
    void SetMipChain(MipLevels levels) {
        mips = std::move(levels);
        mipsVersion = version;
    }
    bool HasMipChain() const { return mipsVersion == version && !mips.empty(); }
    // Hands the chain over (empty when there is none for this version); the bitmap keeps none.
    MipLevels TakeMipChain() const {
        MipLevels out;
        if (HasMipChain()) out.swap(mips);
        mips.clear();
        return out;
    }

private:
    // The pixels (zero until written) are only made when first read or written: a run without a
    // picture never decodes the interface's images, and need not touch the memory for them.
    void allocate() const {
        if (pixels.empty() && !external) pixels.assign(size_t(width) * size_t(height) * size_t(channels), 0);
    }

    int width = 0;
    int height = 0;
    int channels = 1;
    uint64_t id = 0;
    unsigned version = 1;
    mutable std::vector<uint8_t> pixels;
    unsigned external = 0;
    // A cache for the upload, not part of the picture: taken (and so emptied) by the renderer.
    mutable MipLevels mips;
    unsigned mipsVersion = 0;
};

}  // namespace eng
