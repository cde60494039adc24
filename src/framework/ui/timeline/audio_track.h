#pragma once

#include "framework/ui/timeline/base_playable.h"
#include "framework/ui/timeline/i_sound_manager.h"

namespace Tessaro::TimelinePlayables {

/// Named sounds to play once as the playhead enters the clip.
class AudioPlayableData final : public BasePlayableData {
public:
    static void Describe(Velder::TypeBuilder<AudioPlayableData>& type);

    AudioPlayableData();
    /// A copy is a clip of its own, and so plays its sounds of its own.
    AudioPlayableData(const AudioPlayableData& other);
    AudioPlayableData& operator=(const AudioPlayableData& other);

    /// Tells the clips of one run apart.
    int GetHashCode() const { return _hashCode; }
    const std::vector<std::string>& GetClipEnumerator() const { return _clipList; }
    /// Within the clip, its ends included; never without a clip reference.
    bool IsPlayTimeInCurrentClip(double time) const;

private:
    std::vector<std::string> _clipList;
    int _hashCode;
};

class AudioPlayableAsset final : public BasePlayableAsset<AudioPlayableData> {};

class AudioPlayableMixer final : public BasePlayableMixer {
public:
    void SetSoundManagerReference(const Velder::Ref<ISoundManager>& soundManager) { _soundManager = soundManager; }

    void ProcessFrame(Velder::Playable& playable, const Velder::FrameData& frame,
                      const Velder::Ref<Velder::Object>& binding) override;
    /// A replay plays the sounds again.
    void OnGraphStop(Velder::Playable& playable) override { _soundsPlayedHashList.clear(); }

private:
    Velder::Ref<ISoundManager> _soundManager;
    std::vector<int> _soundsPlayedHashList;
};

/// Plays through the sound service of the container; without one its clips play nothing.
class AudioPlayableTrack final : public BasePlayableTrack<AudioPlayableAsset, AudioPlayableMixer> {
public:
    Velder::Ref<Velder::PlayableBehaviour> CreateMixer(Velder::PlayableDirector& director) override;

private:
    Velder::Ref<ISoundManager> _soundManager;
};

} // namespace Tessaro::TimelinePlayables
