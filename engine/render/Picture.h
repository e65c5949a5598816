#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// An RGBA8 picture with rows from the top, as screenshots and golden images are stored.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    bool Empty() const { return width <= 0 || height <= 0; }
    const uint8_t* Pixel(int x, int y) const { return &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4]; }
    // Writes a PNG; false when the file cannot be written.
    bool SavePng(const std::string& path) const;
    // Reads a PNG (any channel count, converted to RGBA); empty when it cannot be read.
    static Picture LoadPng(const std::string& path);
};

}  // namespace eng
