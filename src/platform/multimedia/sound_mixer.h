// Starts the desktop's sound mixer (PulseAudio's volume control) on its playback or its
// recording controls, without waiting for it.
#pragma once

namespace tresko {

enum class MixerControls { Playback, Recording };

// False when no mixer program could be started.
bool startSoundMixer(MixerControls controls);

}  // namespace tresko
