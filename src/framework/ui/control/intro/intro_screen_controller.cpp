#include "framework/ui/control/intro/intro_screen_controller.h"

#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/manager/named_sounds.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/graphics.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/graphics/graphic.h"
#include "framework/collections/extensions/velder_entity_extension.h"

namespace Tessaro::IntroAnimation {

using namespace Velder;

void IntroScreenController::Describe(TypeBuilder<IntroScreenController>& type) {
    type.Field("NextSceneToLoadName", &IntroScreenController::NextSceneToLoadName);
    type.Field("DelaySecsBeforeLoading", &IntroScreenController::DelaySecsBeforeLoading);
    type.Field("DelaySecsDeleteAfterLoading", &IntroScreenController::DelaySecsDeleteAfterLoading);
    type.Field("IntroAnimation", &IntroScreenController::IntroAnimation);
    type.Field("IntroSound", &IntroScreenController::IntroSound);
    type.Mark(ReadOnlyAttribute{"NextSceneToLoadName"});
}
VELDER_REGISTER(IntroScreenController);

void IntroScreenController::Start() {
    // The intro goes when its time is up: a scene that the next one loads in its turn does not cut it short.
    DontDestroyOnLoad(Entity());
    StartRoutine(PlayIntro());
    StartRoutine(ReadAheadBeneath());
}

Routine IntroScreenController::ReadAheadBeneath() {
    // Over the whole screen, the intro keeps the cameras beneath it from drawing, and what they would show is read in
    // the background and put on the device a few pictures a frame: otherwise the frames of the intro would each wait
    // for the pictures that the screens beneath meet as they wake, the map's sky and pages among them, while its logo
    // rises. The frame in which it goes finds them there.
    for (;;) {
        Graphics::ReadAheadForCoveredCameras();
        co_yield nullptr;
    }
}

Routine IntroScreenController::PlayIntro() {
    if (IntroAnimation && IntroSound) {
        // The intro's sound is one of the game's sound effects and keeps quiet while the player has them switched off;
        // the intro keeps its time all the same.
        if (!NamedSounds::IsMuted()) {
            IntroSound->Play();
        }
        if (DelaySecsBeforeLoading > 0) {
            co_yield WaitSeconds{DelaySecsBeforeLoading};
        }
    }
    // The intro stays on screen while the next scene loads beside it.
    const Ref<SceneLoad> load = SceneManager::LoadSceneAsync(NextSceneToLoadName, LoadSceneMode::Additive);
    while (load && !load->IsDone()) {
        co_yield nullptr;
    }
    if (DelaySecsDeleteAfterLoading > 0) {
        co_yield WaitSeconds{DelaySecsDeleteAfterLoading};
    }
    // Its pictures leave the device once it has gone. What the device still holds of them from the frames that drew
    // them would make the map's third frame wait tens of milliseconds for the device to give it up, a hitch as the map
    // begins to move; given up before this frame is drawn, while the intro stands still, they go at once.
    Graphics::ReclaimBeforeThisFramesDraw();
    if (const Ref<VelderEntity> entity = Entity()) {
        Base::VelderEntityExtension::DestroyAnyway(entity);
    }
    Resources::UnloadUnused();
}

void IntroScreenData::Describe(TypeBuilder<IntroScreenData>& type) {
    type.Property("NextScene", &IntroScreenData::NextScene, &IntroScreenData::SetNextScene);
}
VELDER_REGISTER(IntroScreenData);

Ref<IntroScreenData> IntroScreenData::GetInstance() {
    static Ref<IntroScreenData>& shared = *new Ref<IntroScreenData>();
    if (!shared) {
        shared = Resources::Load<IntroScreenData>(std::string(FolderName) + FileName);
        if (!shared) {
            shared = Make<IntroScreenData>();
        }
    }
    return shared;
}

} // namespace Tessaro::IntroAnimation
