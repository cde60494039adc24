/*
 * Plays the named sounds of audio clips on a timeline, once per clip and run. Each
 * AudioPlayableData gets a number of its own, and the mixer remembers the numbers it has handled,
 * so a clip under the playhead fires on the first frame only. The track resolves the sound manager
 * and passes it to the mixer.
 */
#include "framework/ui/timeline/audio_track.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/core/dependency/services.h"

#include <algorithm>

namespace Tessaro::TimelinePlayables {

using namespace Velder;

namespace {

int NextHashCode() {
    static int counter = 0;
    return ++counter;
}

} // namespace

void AudioPlayableData::Describe(TypeBuilder<AudioPlayableData>& type) {
    type.Field("_clipList", &AudioPlayableData::_clipList);
}
VELDER_REGISTER(AudioPlayableData);
VELDER_REGISTER(AudioPlayableAsset);
VELDER_REGISTER(AudioPlayableTrack);

AudioPlayableData::AudioPlayableData() : _hashCode(NextHashCode()) {}

AudioPlayableData::AudioPlayableData(const AudioPlayableData& other)
    : BasePlayableData(other), _clipList(other._clipList), _hashCode(NextHashCode()) {}

// Keeps its own _hashCode: taking over the other's would make the mixer treat both clips as one
// and play just the first.
AudioPlayableData& AudioPlayableData::operator=(const AudioPlayableData& other) {
    BasePlayableData::operator=(other);
    _clipList = other._clipList;
    return *this;
}

bool AudioPlayableData::IsPlayTimeInCurrentClip(double time) const {
    return CustomClipReference && CustomClipStart() <= time && time <= CustomClipEnd();
}

void AudioPlayableMixer::ProcessFrame(Playable& playable, const FrameData&, const Ref<Object>&) {
    const double time = playable.Root().Time();
    for (int i = 0; i < playable.InputCount(); ++i) {
        const AudioPlayableData& data = *playable.InputBehaviour<AudioPlayableData>(i);
        if (std::ranges::find(_soundsPlayedHashList, data.GetHashCode()) != _soundsPlayedHashList.end() ||
            !data.IsPlayTimeInCurrentClip(time)) {
            continue;
        }
        // Noted even without a sound manager, so a manager set later does not play a clip that was
        // already entered.
        _soundsPlayedHashList.push_back(data.GetHashCode());
        if (_soundManager) {
            for (const std::string& name : data.GetClipEnumerator()) {
                _soundManager->PlaySound(name);
            }
        }
    }
}

Ref<PlayableBehaviour> AudioPlayableTrack::CreateMixer(PlayableDirector& director) {
    const Ref<AudioPlayableMixer> mixer = BasePlayableTrack::CreateMixer(director).As<AudioPlayableMixer>();
    // Falls back to null when there is no such service, which ProcessFrame checks for.
    _soundManager = Dependency::Services::Resolve<ISoundManager>({}, nullptr);
    mixer->SetSoundManagerReference(_soundManager);
    return mixer;
}

} // namespace Tessaro::TimelinePlayables
