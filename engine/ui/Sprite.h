#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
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
    ~Sprite() override;

    // Loads a PNG (or any format stb_image reads); throws AssetError naming the file when it
    // cannot be read or is no image (a file whose pixels turn out broken throws on first use).
    // With decodeAhead on, the decode starts at once on a worker thread.
    static std::unique_ptr<Sprite> Load(const std::string& name);
    // A sprite from straight (not premultiplied) RGBA pixels, row 0 at the top as in image files.
    static std::unique_ptr<Sprite> FromPixels(int width, int height, const std::vector<uint8_t>& rgba);

    // When on (a game with a window), every sprite loaded starts decoding on a worker thread
    // (eng::Workers), premultiplied and with its mipmap chain, so the images a loading scene's
    // canvases name are ready when the first frame draws them. Off by default: a headless run
    // never decodes what it never draws.
    static inline bool decodeAhead = false;
    // Starts the decode on a worker when decodeAhead is on and the pixels are not decoded yet;
    // the first use of the bitmap waits for it (and throws what it found wrong, naming the file).
    void DecodeAhead();
    // A decode started ahead that no use has waited for yet.
    bool DecodingAhead() const { return pending != nullptr; }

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
    // A decode running on a worker thread; the first use waits for it.
    struct Pending {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        std::string encoded;
        std::vector<uint8_t> pixels;  // premultiplied, rows from the bottom like the bitmap
        UIBitmap::MipLevels mips;
        int width = 0;
        int height = 0;
        std::string error;
    };
    void decode() const;
    mutable UIBitmap bitmap;
    mutable std::string encoded;  // the file's bytes until they are decoded
    mutable std::shared_ptr<Pending> pending;
    std::string file;             // for messages
};

}  // namespace eng
