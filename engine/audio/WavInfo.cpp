/*
 * Walks the chunks of a RIFF/WAVE file in memory, takes the sample layout from the format chunk
 * and the position of the samples from the data chunk, and throws on the first thing it cannot
 * accept. The walk ends at the data chunk, and the collected values are range-checked only after
 * it, so a returned WavInfo has at least one whole frame.
 */
#include "engine/audio/WavInfo.h"

#include <cstdint>
#include <stdexcept>
#include <string>

namespace eng {
namespace {
constexpr uint16_t formatPcm = 1;
constexpr uint16_t formatFloat = 3;
constexpr uint16_t formatExtensible = 0xFFFE;

// Little-endian whatever the host. The casts through uint8_t stop a signed char from spreading its
// sign: bytes 44 AC 00 00 give 0xAC44, or 44100. The caller must have checked that the bytes
// exist.
uint32_t readU32(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

uint16_t readU16(std::string_view b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }

[[noreturn]] void fail(const std::string& what) { throw std::invalid_argument(what); }
}  // namespace

size_t WavInfo::FrameCount() const {
    // 24-bit stereo makes 2 * 3 = 6 bytes a frame, so 100 data bytes hold 16 frames and the
    // partial one is dropped. A default-constructed object has a frame size of zero, hence the
    // test before dividing.
    size_t frameBytes = size_t(channels) * size_t(bitsPerSample / 8);
    return frameBytes ? dataBytes / frameBytes : 0;
}

double WavInfo::Duration() const { return sampleRate > 0 ? double(FrameCount()) / sampleRate : 0.0; }

WavInfo WavInfo::Parse(std::string_view b) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") fail("not a RIFF/WAVE file");
    WavInfo info;
    bool haveFormat = false;
    bool haveData = false;
    size_t at = 12;
    while (at + 8 <= b.size() && !haveData) {
        std::string_view id = b.substr(at, 4);
        size_t size = readU32(b, at + 4);
        size_t body = at + 8;
        // The loop condition keeps body within the file, so the subtraction cannot wrap; adding
        // size to body instead could, where size_t has 32 bits.
        if (size > b.size() - body) fail("chunk '" + std::string(id) + "' runs past the end of the file");
        if (id == "fmt ") {
            if (size < 16) fail("format chunk too short");
            uint16_t tag = readU16(b, body);
            info.channels = readU16(b, body + 2);
            info.sampleRate = int(readU32(b, body + 4));
            info.bitsPerSample = readU16(b, body + 14);
            // The extensible header keeps the real format tag in the first two bytes of its sub-format GUID.
            if (tag == formatExtensible && size >= 26) tag = readU16(b, body + 24);
            if (tag != formatPcm && tag != formatFloat) fail("unsupported sample format " + std::to_string(tag));
            info.isFloat = tag == formatFloat;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) fail("sample data before the format chunk");
            info.dataOffset = body;
            info.dataBytes = size;
            haveData = true;
        }
        // Chunks are padded to an even length.
        at = body + size + (size & 1);
    }
    if (!haveFormat) fail("no format chunk");
    if (!haveData) fail("no sample data");
    if (info.channels < 1 || info.channels > 8) fail("unsupported channel count " + std::to_string(info.channels));
    if (info.sampleRate < 8000 || info.sampleRate > 192000)
        fail("unsupported sample rate " + std::to_string(info.sampleRate));
    bool bitsOk = info.isFloat ? info.bitsPerSample == 32
                               : (info.bitsPerSample == 8 || info.bitsPerSample == 16 || info.bitsPerSample == 24 ||
                                  info.bitsPerSample == 32);
    if (!bitsOk) fail("unsupported sample size " + std::to_string(info.bitsPerSample) + " bits");
    if (info.FrameCount() == 0) fail("no samples");
    return info;
}

}  // namespace eng
