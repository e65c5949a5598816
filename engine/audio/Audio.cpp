#include "engine/audio/Audio.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace eng {
namespace {

// The mixer's functions; only called while the device is open, which loaded them.
const MixerLibrary& mix() { return *MixerLibrary::Loaded(); }

// What we know about the sound on one mixer channel.
struct Slot {
    bool active = false;
    uint32_t serial = 0;
    std::string group;
    float volume = 0.0f;
    bool loop = false;
    double silentEnd = 0.0;  // frame-clock time the sound ends when there is no device
};

struct State {
    bool sdlAudioUp = false;
    bool deviceOpen = false;
    bool muted = false;
    uint32_t nextSerial = 1;
    std::array<Slot, Audio::VoiceCount> slots;
    std::unordered_map<std::string, int> groupLimits;
};

State& state() {
    static State s;
    return s;
}

// Clips holding a mixer copy. Never freed: clips are assets, destroyed during static destruction,
// possibly after this file's statics would be.
std::vector<AudioClip*>& convertedClips() {
    static auto* clips = new std::vector<AudioClip*>();
    return *clips;
}

int mixerVolume(float volume) { return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Rounded so that traces of identical runs compare equal and read easily.
double traced(float v) { return std::round(double(v) * 1e4) / 1e4; }

bool slotPlaying(int channel) {
    State& s = state();
    Slot& slot = s.slots[size_t(channel)];
    if (!slot.active) return false;
    bool playing = s.deviceOpen ? mix().Playing(channel) != 0 : (slot.loop || Time::unscaledTime < slot.silentEnd);
    if (!playing) slot.active = false;
    return playing;
}

void stopSlot(int channel) {
    State& s = state();
    if (s.deviceOpen) mix().HaltChannel(channel);
    s.slots[size_t(channel)].active = false;
}

// The playing sound that matters least: the quietest, the oldest among equals. -1 when none plays.
// An empty group means any sound.
int leastImportant(const std::string* group) {
    State& s = state();
    int best = -1;
    for (int ch = 0; ch < Audio::VoiceCount; ++ch) {
        if (!slotPlaying(ch)) continue;
        const Slot& slot = s.slots[size_t(ch)];
        if (group && slot.group != *group) continue;
        if (best < 0) {
            best = ch;
            continue;
        }
        const Slot& b = s.slots[size_t(best)];
        if (slot.volume < b.volume || (slot.volume == b.volume && slot.serial < b.serial)) best = ch;
    }
    return best;
}

// Makes room by the group rule; false when the new sound is the one to give way.
bool makeRoom(const std::string* group, float volume) {
    int victim = leastImportant(group);
    if (victim < 0 || state().slots[size_t(victim)].volume > volume) return false;
    stopSlot(victim);
    return true;
}

int freeChannel() {
    for (int ch = 0; ch < Audio::VoiceCount; ++ch)
        if (!slotPlaying(ch)) return ch;
    return -1;
}

void applyMute() {
    if (state().deviceOpen) mix().MasterVolume(state().muted ? 0 : MIX_MAX_VOLUME);
}

}  // namespace

bool Audio::Init() {
    State& s = state();
    if (s.sdlAudioUp) return s.deviceOpen;
    std::string reason;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        reason = SDL_GetError();
    } else if (!MixerLibrary::Get(&reason)) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else if (mix().OpenAudio(SampleRate, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        reason = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        s.deviceOpen = true;
        mix().AllocateChannels(VoiceCount);
        applyMute();
    }
    // Sounds "played" before the device opened are forgotten with the silent clock they ran on.
    for (Slot& slot : s.slots) slot.active = false;
    s.sdlAudioUp = true;
    if (s.deviceOpen)
        Log::Info(std::string("Audio: playing through '") + SDL_GetCurrentAudioDriver() + "'");
    else
        Log::Warn("Audio: no sound device (" + reason + "), the game runs silent");
    return s.deviceOpen;
}

void Audio::InitSilent(const std::string& why) {
    State& s = state();
    if (s.sdlAudioUp) return;
    for (Slot& slot : s.slots) slot.active = false;
    s.sdlAudioUp = true;
    Log::Info("Audio: " + why + ", the game runs silent");
}

void Audio::Shutdown() {
    State& s = state();
    if (!s.sdlAudioUp) return;
    StopAll();
    if (s.deviceOpen) {
        // Copies made for this device would not fit the next one.
        std::vector<AudioClip*> clips = convertedClips();
        for (AudioClip* clip : clips) clip->releaseChunk();
        mix().CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    s.deviceOpen = false;
    s.sdlAudioUp = false;
}

bool Audio::DeviceOpen() { return state().deviceOpen; }

void Audio::SetMuted(bool muted) {
    state().muted = muted;
    applyMute();
}

bool Audio::Muted() { return state().muted; }

void Audio::SetGroupLimit(const std::string& group, int limit) {
    if (limit > 0) state().groupLimits[group] = limit;
    else state().groupLimits.erase(group);
}

int Audio::GroupLimit(const std::string& group) {
    auto it = state().groupLimits.find(group);
    return it == state().groupLimits.end() ? 0 : it->second;
}

int Audio::PlayingCount(const std::string& group) {
    int n = 0;
    for (int ch = 0; ch < VoiceCount; ++ch)
        if (slotPlaying(ch) && state().slots[size_t(ch)].group == group) ++n;
    return n;
}

int Audio::PlayingCount() {
    int n = 0;
    for (int ch = 0; ch < VoiceCount; ++ch)
        if (slotPlaying(ch)) ++n;
    return n;
}

void Audio::StopAll() {
    for (int ch = 0; ch < VoiceCount; ++ch) stopSlot(ch);
}

Audio::Voice Audio::play(AudioClip& clip, float volume, bool loop, const std::string& group) {
    State& s = state();
    volume = std::clamp(volume, 0.0f, 1.0f);
    // The event's fields are built only while someone reads the trace.
    const bool tracing = Trace::Enabled();
    nlohmann::json ev;
    if (tracing) {
        ev = {{"kind", clip.name}, {"volume", traced(volume)}};
        if (s.muted) ev["muted"] = true;
    }

    int limit = group.empty() ? 0 : GroupLimit(group);
    bool room = limit <= 0 || PlayingCount(group) < limit || makeRoom(&group, volume);
    int channel = room ? freeChannel() : -1;
    if (room && channel < 0 && makeRoom(nullptr, volume)) channel = freeChannel();

    Mix_Chunk* chunk = channel >= 0 && s.deviceOpen ? clip.chunkForDevice() : nullptr;
    if (chunk) {
        mix().Volume(channel, mixerVolume(volume));
        if (mix().PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1) < 0) channel = -1;
    } else if (s.deviceOpen) {
        channel = -1;
    }
    if (channel < 0) {
        if (tracing) {
            ev["dropped"] = true;
            Trace::Event("sound", std::move(ev));
        }
        return {};
    }
    Slot& slot = s.slots[size_t(channel)];
    slot.active = true;
    slot.serial = s.nextSerial++;
    slot.group = group;
    slot.volume = volume;
    slot.loop = loop;
    slot.silentEnd = Time::unscaledTime + clip.info.Duration();
    if (tracing) Trace::Event("sound", std::move(ev));
    return {channel, slot.serial};
}

void Audio::stop(Voice voice) {
    if (isPlaying(voice)) stopSlot(voice.channel);
}

bool Audio::isPlaying(Voice voice) {
    if (voice.channel < 0 || voice.channel >= VoiceCount) return false;
    return state().slots[size_t(voice.channel)].serial == voice.serial && slotPlaying(voice.channel);
}

void Audio::setVolume(Voice voice, float volume) {
    if (!isPlaying(voice)) return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    state().slots[size_t(voice.channel)].volume = volume;
    if (state().deviceOpen) mix().Volume(voice.channel, mixerVolume(volume));
}

void Audio::clipConverted(AudioClip* clip) { convertedClips().push_back(clip); }

void Audio::clipReleased(AudioClip* clip) {
    auto& clips = convertedClips();
    clips.erase(std::remove(clips.begin(), clips.end(), clip), clips.end());
}

}  // namespace eng
