#pragma once
#include <chrono>
#include <cstdint>
#include <string>

namespace eng {

// Time the program has spent in a few kinds of loading work, summed since it started, for the
// start-up report. Cheap (two clock reads per piece of work) and safe from any thread, so
// decoding on worker threads is counted too (as work, not as waiting on the frame thread).
class LoadTimes {
public:
    enum Kind {
        ShaderPrograms,
        TextureDecodes,
        TextureUploads,
        Meshes,
        MeshUploads,
        InterfaceDecodes,  // UI images (sprites) decoded, with their mipmap chains
        InterfaceUploads,  // UI images and glyph pages sent to the GPU
        Glyphs,            // glyphs rasterised into the font atlas
        InterfaceAhead,    // the interface laid out ahead of the first frame, beside the window
        Count
    };

    // Adds the time from construction to destruction to one kind.
    class Scope {
    public:
        explicit Scope(Kind kind) : kind(kind), start(std::chrono::steady_clock::now()) {}
        ~Scope() {
            const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
            Add(kind, us.count());
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Kind kind;
        std::chrono::steady_clock::time_point start;
    };

    static void Add(Kind kind, int64_t microseconds);
    static double Milliseconds(Kind kind);
    static int Pieces(Kind kind);
    // "shader programs 6 in 41.0 ms, texture decodes 28 in 60.2 ms, ..." (kinds with no work left out).
    static std::string Summary();
    static void Reset();

private:
    struct Slot;
    static Slot slots[Count];
};

}  // namespace eng
