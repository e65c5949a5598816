#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/ui/UIBitmap.h"

namespace eng {

// A UI image loaded by name from the assets folder ("ui/icons/coin.png"), kept with
// premultiplied alpha so that scaled and blended edges have no dark fringes. The load reads the
// file and its size; the pixels are decoded when the bitmap is first asked for (the first time
// the image is drawn), so a run that draws nothing (headless) decodes nothing.
class Sprite : public Asset {
public:
    explicit Sprite(int width, int height) : bitmap(width, height, 4) {}

    // Loads a PNG (or any format stb_image reads); throws AssetError naming the file when it
    // cannot be read or is no image (a file whose pixels turn out broken throws on first use).
    static std::unique_ptr<Sprite> Load(const std::string& name);
    // A sprite from straight (not premultiplied) RGBA pixels, row 0 at the top as in image files.
    static std::unique_ptr<Sprite> FromPixels(int width, int height, const std::vector<uint8_t>& rgba);

    int Width() const { return bitmap.Width(); }
    int Height() const { return bitmap.Height(); }
    UIBitmap& Bitmap() {
        decode();
        return bitmap;
    }
    const UIBitmap& Bitmap() const {
        decode();
        return bitmap;
    }

private:
    void decode() const;
    mutable UIBitmap bitmap;
    mutable std::string encoded;  // the file's bytes until they are decoded
    std::string file;             // for messages
};

}  // namespace eng
