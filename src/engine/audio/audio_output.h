#pragma once

#include "engine/core/object.h"

namespace Velder {
class AudioClip;
} // namespace Velder

/// The sound device. Until it is opened, and where there is none, sounds take their time in silence.
namespace Velder::AudioOutput {

/// Says whether a device was found; having none is not an error.
bool Open();
void Close();
bool IsOpen();

/// For `Voice`. A channel is the caller's until it is released; each of these does nothing with `NoChannel`.
inline constexpr int NoChannel = -1;
int Start(const Ref<AudioClip>& clip, bool loop, float volume, float pan);
void Adjust(int channel, float volume, float pan, bool paused);
/// Without `cut` the clip plays out.
void Release(int channel, bool cut);
/// Whether a channel holds the clip or still plays it out.
bool IsSounding(const AudioClip& clip);

} // namespace Velder::AudioOutput
