#pragma once

namespace eng {

// Registers the audio component types and the clip loader; call once at start-up.
void RegisterAudioComponents();

}  // namespace eng
