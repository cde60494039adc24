/*
 * Lets a cutscene set a picture, set a text and silence the music. The image and text mixers write
 * to a component of the bound object in each frame in which a clip outweighs `DominantWeight`, and
 * leave the last value standing when none does. The music mixer ignores frames and weights: it
 * acts when the mixer itself starts and pauses, and reads its settings from the track's single
 * clip. The tracks also derive each clip's listed name from its settings.
 */
#include "engine/audio/manager/playlist_controller.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/texture/sprite.h"
#include "engine/ui/graphics/image.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/meta/cutscenes/tracks/cutscene_mixer.h"

using namespace Velder;
using Tessaro::GUIControl::ZarnTextPro;

namespace ZarnExtension {

namespace {

/// Of two clips that blend, the one above this weight shows.
constexpr float DominantWeight = 0.5f;
constexpr int MediaCaps = ClipCaps::Blending | ClipCaps::Extrapolation;

} // namespace

/// Shows a sprite on the bound image.
class TimelineImageDataPlayable final : public CutsceneBehaviour {
public:
    static void Describe(TypeBuilder<TimelineImageDataPlayable>& type) {
        type.Field("ImageToDisplay", &TimelineImageDataPlayable::ImageToDisplay);
    }

    Ref<Sprite> ImageToDisplay;
};

class TimelineImageMixer final : public CutsceneMixer<TimelineImageDataPlayable> {
    void Continue(TimelineImageDataPlayable& clip, Playable&, float weight) override {
        // The comparison is strict, so at an even blend of 0.5 and 0.5 neither clip writes and the
        // earlier sprite stays. A lone clip that fades in likewise shows only once it is past
        // half.
        if (const Ref<Image> image = _bound && weight > DominantWeight ? _bound->GetComponent<Image>() : nullptr) {
            image->SetSprite(clip.ImageToDisplay);
        }
    }
};

class TimelineImageData final : public ClipAsset<TimelineImageDataPlayable, MediaCaps> {};
/// How the clip is listed.
std::string NameOfImageClip(const TimelineImageData& clip) {
    // A missing sprite and a sprite without a name are listed alike.
    const Ref<Sprite>& sprite = clip.Template.ImageToDisplay;
    return sprite && !sprite->Name().empty() ? sprite->Name() : std::string("<<No image>>");
}
class TimelineImageTrack final : public NamedClipsTrack<TimelineImageData, TimelineImageMixer, NameOfImageClip> {};

VELDER_REGISTER(TimelineImageDataPlayable);
VELDER_REGISTER(TimelineImageData);
VELDER_REGISTER(TimelineImageTrack);

/// Shows a text on the bound label. A key, once given, wins over later plain texts.
class TimelineTextDataPlayable final : public CutsceneBehaviour {
public:
    static void Describe(TypeBuilder<TimelineTextDataPlayable>& type) {
        type.Field("Text", &TimelineTextDataPlayable::Text);
        type.Field("LocalisationKey", &TimelineTextDataPlayable::LocalisationKey);
    }

    std::string Text;
    std::string LocalisationKey;
};

class TimelineTextMixer final : public CutsceneMixer<TimelineTextDataPlayable> {
    void Continue(TimelineTextDataPlayable& clip, Playable&, float weight) override {
        const Ref<ZarnTextPro> label =
            _bound && weight > DominantWeight ? _bound->GetComponent<ZarnTextPro>() : nullptr;
        if (!label) {
            return;
        }
        // An empty key is skipped, not written, so the label keeps the key that an earlier clip
        // gave it. Clearing it here would end the precedence of keys over plain texts.
        if (!clip.LocalisationKey.empty()) {
            label->Key = clip.LocalisationKey;
        }
        // A clip with only a key leaves the label's text alone.
        if (!clip.Text.empty()) {
            label->SetText(clip.Text);
        }
        // Runs after both writes, so that the label works from this clip's key and text together.
        label->Refresh();
    }
};

class TimelineTextData final : public ClipAsset<TimelineTextDataPlayable, MediaCaps> {};
/// How the clip is listed.
std::string NameOfTextClip(const TimelineTextData& clip) {
    const TimelineTextDataPlayable& text = clip.Template;
    // The listed name prefers the plain text, although a key wins on the label itself.
    return !text.Text.empty() ? text.Text : !text.LocalisationKey.empty() ? text.LocalisationKey : "<<Empty>>";
}
class TimelineTextTrack final : public NamedClipsTrack<TimelineTextData, TimelineTextMixer, NameOfTextClip> {};

VELDER_REGISTER(TimelineTextDataPlayable);
VELDER_REGISTER(TimelineTextData);
VELDER_REGISTER(TimelineTextTrack);

/// Silences the music for the whole cutscene, wherever the track's one clip lies.
class TimelineMusicDataPlayable final : public PlayableBehaviour {
public:
    static void Describe(TypeBuilder<TimelineMusicDataPlayable>& type) {
        type.Field("MuteOnStart", &TimelineMusicDataPlayable::MuteOnStart);
        type.Field("UnmuteOnEnd", &TimelineMusicDataPlayable::UnmuteOnEnd);
    }

    bool MuteOnStart = true;
    bool UnmuteOnEnd = true;
};

class TimelineMusicMixer final : public PlayableBehaviour {
    // The clip whose settings count, or null when the track must leave the music alone: with no
    // clip, with several, or with a playlist count below 2. Both hooks ask afresh, so the count at
    // that moment decides.
    static Ref<TimelineMusicDataPlayable> ClipInCharge(const Playable& mixer) {
        return mixer.InputCount() == 1 && PlaylistController::Count() >= 2
                   ? mixer.InputBehaviour<TimelineMusicDataPlayable>(0)
                   : nullptr;
    }

    void OnBehaviourPlay(Playable& playable) override {
        if (const auto clip = ClipInCharge(playable); clip && clip->MuteOnStart) {
            PlaylistController::StopAll();
        }
    }

    // Does not look at `MuteOnStart`: a clip with only `UnmuteOnEnd` set still resumes the
    // playlists, even though this track did not stop them.
    void OnBehaviourPause(Playable& playable) override {
        if (const auto clip = ClipInCharge(playable); clip && clip->UnmuteOnEnd) {
            PlaylistController::ResumeAll();
        }
    }
};

class TimelineMusicData final : public ClipAsset<TimelineMusicDataPlayable> {};
/// How the clip is listed.
std::string NameOfMusicClip(const TimelineMusicData& clip) {
    // Both settings give "Mute On Start - UnMute On End"; with neither, the name is empty.
    std::string name;
    if (clip.Template.MuteOnStart) {
        name += "Mute On Start - ";
    }
    if (clip.Template.UnmuteOnEnd) {
        name += "UnMute On End";
    }
    return name;
}
class TimelineMusicTrack final : public NamedClipsTrack<TimelineMusicData, TimelineMusicMixer, NameOfMusicClip> {};

VELDER_REGISTER(TimelineMusicDataPlayable);
VELDER_REGISTER(TimelineMusicData);
VELDER_REGISTER(TimelineMusicTrack);

} // namespace ZarnExtension
