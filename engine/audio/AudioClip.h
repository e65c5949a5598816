#pragma once
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/audio/WavInfo.h"

struct Mix_Chunk;

namespace eng {

// A sound loaded by name ("sounds/impact_1.wav"). The file's bytes are kept, and the mixer's copy
// in the device's format is made while a device is open, so a clip works the same whether the
// game runs with sound or silent, and survives the device being closed and opened again.
class AudioClip : public Asset {
public:
    // Reads and checks the named file; throws AssetError naming it when it is missing or broken.
    static std::unique_ptr<AudioClip> Load(const std::string& name);
    // A clip from a whole WAV file in memory; `name` is used in messages.
    static std::unique_ptr<AudioClip> FromBytes(const std::string& name, std::string bytes);

    AudioClip() = default;
    ~AudioClip() override;
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Seconds of sound.
    float Length() const { return float(info.Duration()); }
    const WavInfo& Info() const { return info; }

private:
    friend class Audio;
    // The mixer's copy for the open device, converted on first use; nullptr when it cannot be made.
    Mix_Chunk* chunkForDevice();
    // Drops the mixer's copy (the device is closing).
    void releaseChunk();

    std::string bytes;
    WavInfo info;
    Mix_Chunk* chunk = nullptr;
};

}  // namespace eng
