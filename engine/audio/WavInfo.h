#pragma once
#include <cstddef>
#include <string_view>

namespace eng {

// What the header of a RIFF/WAVE file says about its samples. We read it ourselves rather than
// asking the mixer, so that a clip's length is known (and a broken file is caught) even when the
// game runs without a sound device.
struct WavInfo {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    bool isFloat = false;
    size_t dataOffset = 0;  // first byte of the sample data
    size_t dataBytes = 0;

    size_t FrameCount() const;
    // Seconds of sound in the file.
    double Duration() const;

    // Reads the header of a whole file held in memory. Throws std::invalid_argument saying what is
    // wrong: not a WAVE file, a chunk that runs past the end, a format other than PCM or float.
    static WavInfo Parse(std::string_view bytes);
};

}  // namespace eng
