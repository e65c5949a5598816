/*
 * Builds the samples first and the format chunk second, then joins them behind the RIFF header,
 * since the header needs both sizes. Numbers go through put16 and put32, low byte first, whatever
 * the machine's own byte order.
 */
#include "tests/engine/audio/WavBytes.h"

#include <cmath>
#include <cstring>

namespace {
void put16(std::string& s, uint32_t v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
}
}  // namespace

std::string MakeWav(const ToneFormat& tone) {
    int bytesPerSample = tone.bitsPerSample / 8;
    bool extensible = tone.formatTag == 0xFFFE;
    std::string data;
    for (size_t i = 0; i < tone.frames; ++i) {
        double x = tone.amplitude * std::sin(2.0 * M_PI * 440.0 * double(i) / tone.sampleRate);
        for (int c = 0; c < tone.channels; ++c) {
            // Writes four bytes per sample whatever bitsPerSample says, so a float tone needs 32
            // there for the header to agree.
            if (tone.formatTag == 3) {
                float f = float(x);
                uint32_t bits = 0;
                std::memcpy(&bits, &f, 4);
                put32(data, bits);
            } else if (bytesPerSample == 1) {
                // 8-bit samples are unsigned around 128: x = 0.5 gives 191.5, rounded to 192.
                data += char(uint8_t(std::lround(128 + 127 * x)));
            } else {
                // For 16 bits the scale is 32767, so full amplitude stays in range.
                int64_t v = std::llround(x * double((int64_t(1) << (tone.bitsPerSample - 1)) - 1));
                for (int b = 0; b < bytesPerSample; ++b) data += char((uint64_t(v) >> (8 * b)) & 0xFF);
            }
        }
    }
    std::string fmt;
    put16(fmt, tone.formatTag);
    put16(fmt, uint32_t(tone.channels));
    put32(fmt, uint32_t(tone.sampleRate));
    put32(fmt, uint32_t(tone.sampleRate * tone.channels * bytesPerSample));
    put16(fmt, uint32_t(tone.channels * bytesPerSample));
    put16(fmt, uint32_t(tone.bitsPerSample));
    if (extensible) {
        // The extension's size: 2 + 4 + 16 bytes follow, which makes the format chunk 40 bytes
        // long.
        put16(fmt, 22);
        put16(fmt, uint32_t(tone.bitsPerSample));
        put32(fmt, 0);
        // KSDATAFORMAT_SUBTYPE_PCM
        put32(fmt, 1);
        put32(fmt, 0x00100000);
        put32(fmt, 0xAA000080);
        put32(fmt, 0x719B3800);
    }
    std::string wav = "RIFF";
    // Counts what comes after this field: "WAVE", two chunk headers of 8 bytes, and both bodies.
    put32(wav, uint32_t(4 + 8 + fmt.size() + 8 + data.size()));
    wav += "WAVEfmt ";
    put32(wav, uint32_t(fmt.size()));
    wav += fmt;
    wav += "data";
    put32(wav, uint32_t(data.size()));
    wav += data;
    return wav;
}
