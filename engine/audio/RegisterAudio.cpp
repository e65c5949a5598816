/*
 * Makes audio sources known to the type registry and teaches the asset store to load clips by
 * name.
 */
#include "engine/audio/RegisterAudio.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace eng {

void RegisterAudioComponents() {
    Types::Register<AudioSource>();
    Assets::RegisterLoader<AudioClip>([](const std::string& name) { return AudioClip::Load(name); });
}

}  // namespace eng
