#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// A whole WAV file in memory: a 440 Hz sine at `amplitude` (0 to 1), for clips made by tests.
struct ToneFormat {
    int channels = 1;
    int sampleRate = 44100;
    int bitsPerSample = 16;
    size_t frames = 5 * 44100;  // long enough never to end during a test
    float amplitude = 0.5f;
    uint16_t formatTag = 1;      // 1 PCM, 3 float, 0xFFFE extensible (PCM inside)
};

std::string MakeWav(const ToneFormat& tone);
