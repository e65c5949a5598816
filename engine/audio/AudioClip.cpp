#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <stdexcept>

#include "engine/audio/Audio.h"
#include "engine/audio/MixerLibrary.h"

namespace eng {

std::unique_ptr<AudioClip> AudioClip::Load(const std::string& name) {
    return FromBytes(name, Assets::ReadFile(name));
}

std::unique_ptr<AudioClip> AudioClip::FromBytes(const std::string& name, std::string bytes) {
    auto clip = std::make_unique<AudioClip>();
    clip->name = name;
    try {
        clip->info = WavInfo::Parse(bytes);
    } catch (const std::invalid_argument& e) {
        throw AssetError(name + ": " + e.what());
    }
    clip->bytes = std::move(bytes);
    // With a device open, convert now: a file the mixer cannot read fails here, at load, not at
    // its first play in the middle of a level.
    if (Audio::DeviceOpen() && !clip->chunkForDevice())
        throw AssetError(name + ": the mixer cannot read it (" + Mix_GetError() + ")");
    return clip;
}

AudioClip::~AudioClip() { releaseChunk(); }

Mix_Chunk* AudioClip::chunkForDevice() {
    if (chunk || !Audio::DeviceOpen()) return chunk;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    chunk = rw ? MixerLibrary::Loaded()->LoadWAV_RW(rw, 1) : nullptr;
    if (chunk) Audio::clipConverted(this);
    return chunk;
}

void AudioClip::releaseChunk() {
    if (!chunk) return;
    Audio::clipReleased(this);
    MixerLibrary::Loaded()->FreeChunk(chunk);
    chunk = nullptr;
}

}  // namespace eng
