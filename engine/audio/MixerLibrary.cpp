/*
 * Looks up the SDL_mixer functions once and serves them as a table of pointers. The first Get
 * fills the table, from linked functions under Emscripten and from a shared library opened at run
 * time elsewhere, and later calls reuse that outcome, failure included. Loaded only reports the
 * outcome and starts no loading, so it returns null until a Get has succeeded.
 */
#include "engine/audio/MixerLibrary.h"

namespace eng {

namespace {
struct Loading {
    bool tried = false;
    bool ok = false;
    std::string why;
    MixerLibrary table;
};

Loading& loading() {
    static Loading l;
    return l;
}

#ifdef __EMSCRIPTEN__
bool fill(MixerLibrary& t, std::string&) {
    t.OpenAudio = &Mix_OpenAudio;
    t.CloseAudio = &Mix_CloseAudio;
    t.AllocateChannels = &Mix_AllocateChannels;
    t.Playing = &Mix_Playing;
    t.HaltChannel = &Mix_HaltChannel;
    t.MasterVolume = &Mix_MasterVolume;
    t.Volume = &Mix_Volume;
    t.PlayChannelTimed = &Mix_PlayChannelTimed;
    t.LoadWAV_RW = &Mix_LoadWAV_RW;
    t.FreeChunk = &Mix_FreeChunk;
    return true;
}
#else
template <class F>
bool bind(void* lib, const char* name, F& out, std::string& why) {
    out = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
    // Keeps the first missing function's name; later misses find why already set.
    if (!out && why.empty()) why = std::string("the mixer library has no ") + name;
    return out != nullptr;
}

bool fill(MixerLibrary& t, std::string& why) {
    // Kept loaded for the rest of the program: chunks and the device live in it.
    void* lib = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
    if (!lib) {
        why = std::string("cannot load the mixer library: ") + SDL_GetError();
        return false;
    }
    bool ok = true;
    // bind stands to the left of && so that it still runs after an earlier miss, and one miss is
    // enough to leave ok false.
    ok = bind(lib, "Mix_OpenAudio", t.OpenAudio, why) && ok;
    ok = bind(lib, "Mix_CloseAudio", t.CloseAudio, why) && ok;
    ok = bind(lib, "Mix_AllocateChannels", t.AllocateChannels, why) && ok;
    ok = bind(lib, "Mix_Playing", t.Playing, why) && ok;
    ok = bind(lib, "Mix_HaltChannel", t.HaltChannel, why) && ok;
    ok = bind(lib, "Mix_MasterVolume", t.MasterVolume, why) && ok;
    ok = bind(lib, "Mix_Volume", t.Volume, why) && ok;
    ok = bind(lib, "Mix_PlayChannelTimed", t.PlayChannelTimed, why) && ok;
    ok = bind(lib, "Mix_LoadWAV_RW", t.LoadWAV_RW, why) && ok;
    ok = bind(lib, "Mix_FreeChunk", t.FreeChunk, why) && ok;
    return ok;
}
#endif
}  // namespace

const MixerLibrary* MixerLibrary::Get(std::string* why) {
    Loading& l = loading();
    if (!l.tried) {
        l.tried = true;
        l.ok = fill(l.table, l.why);
    }
    // The stored reason is copied out on each failed Get, not just the one that tried to load.
    if (!l.ok && why) *why = l.why;
    return l.ok ? &l.table : nullptr;
}

const MixerLibrary* MixerLibrary::Loaded() {
    const Loading& l = loading();
    return l.ok ? &l.table : nullptr;
}

}  // namespace eng
