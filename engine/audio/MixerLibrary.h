#pragma once
// The functions of SDL_mixer the sound system calls, reached through this table. Native builds
// load the mixer's library when a sound device is first opened, not with the program: it brings
// some thirty libraries of codecs and synthesisers with it (about 10 ms of every start spent
// loading and linking them), and runs without a device (headless, no sound card) never need it.
// The browser build links the mixer in and fills the table at once.
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace eng {

struct MixerLibrary {
    int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunksize) = nullptr;
    void (*CloseAudio)() = nullptr;
    int (*AllocateChannels)(int count) = nullptr;
    int (*Playing)(int channel) = nullptr;
    int (*HaltChannel)(int channel) = nullptr;
    int (*MasterVolume)(int volume) = nullptr;
    int (*Volume)(int channel, int volume) = nullptr;
    int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks) = nullptr;
    Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* src, int freesrc) = nullptr;
    void (*FreeChunk)(Mix_Chunk* chunk) = nullptr;

    // The table, loading the library on the first call; nullptr when it cannot be loaded (`why`
    // then says why). Later calls return the same answer.
    static const MixerLibrary* Get(std::string* why = nullptr);
    // The table once loaded, without loading it; nullptr before.
    static const MixerLibrary* Loaded();
};

}  // namespace eng
