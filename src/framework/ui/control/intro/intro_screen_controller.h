#pragma once

#include "engine/core/asset.h"
#include "engine/scene/velder_behaviour.h"

namespace Velder {
class AudioSource;
class Graphic;
} // namespace Velder

namespace Tessaro::IntroAnimation {

/// Marks a field that the tools show but do not let anyone edit. The running game ignores it.
struct ReadOnlyAttribute {
    std::string field;
};

/// Plays the studio's intro in the first scene: a sound beside the animated logo, then the next scene loads on top of
/// the intro, which goes a moment later.
class IntroScreenController final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<IntroScreenController>& type);

    std::string NextSceneToLoadName;
    /// From the start of the sound.
    float DelaySecsBeforeLoading = 0.3f;
    /// From the end of the load to the removal of the intro.
    float DelaySecsDeleteAfterLoading = 1.0f;
    /// Only its presence matters: without it, or without the sound, the next scene loads at once.
    Velder::Ref<Velder::Graphic> IntroAnimation;
    Velder::Ref<Velder::AudioSource> IntroSound;

private:
    void Start() override;
    Velder::Routine PlayIntro();
    /// Each frame while it stands.
    Velder::Routine ReadAheadBeneath();
};

/// The intro's settings, as the tools keep them. The game only loads them.
class IntroScreenData final : public Velder::Asset {
public:
    static constexpr const char* FolderName = "IntroScreen/";
    static constexpr const char* FileName = "IntroScreen";

    static void Describe(Velder::TypeBuilder<IntroScreenData>& type);

    /// Loaded from the resources on first use, or else a new empty one.
    static Velder::Ref<IntroScreenData> GetInstance();
    static Velder::Ref<IntroScreenData> Instance() { return GetInstance(); }

    const std::string& NextScene() const { return _nextScene; }
    void SetNextScene(std::string scene) { _nextScene = std::move(scene); }

private:
    std::string _nextScene;
};

} // namespace Tessaro::IntroAnimation
