#include "game/meta/widgets/zarn_button.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/core/dependency/services.h"
#include "game/meta/analytics/track_manager.h"
#include "game/meta/audio/audio_manager.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/tutorials/tutorial_manager.h"

using namespace Velder;
using Tessaro::Dependency::Services;

void ZarnButton::Describe(TypeBuilder<ZarnButton>& type) {
    type.Field("sound", &ZarnButton::sound);
    type.Method("OnEmptyClick", &ZarnButton::OnEmptyClick);
}
VELDER_REGISTER(ZarnButton);

void ZarnButton::OnStarted() {
    const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>({}, nullptr);
    _playerManager = hub;
    if (hub) {
        _tutorialManager = hub->TutorialManager;
        _trackManager = hub->TrackManager;
    }
}

bool ZarnButton::CanHandleTouch() {
    // Without a hub (a button of the loading screen) there is no tutorial to ask.
    const Ref<TutorialManager> tutorials = _tutorialManager;
    return !tutorials || tutorials->CanHandleTouch(_buttonId);
}

void ZarnButton::OnPointerClick(PointerEventData& eventData) {
    TQButton::OnPointerClick(eventData);
    if (CanHandleTouch()) {
        if (const Ref<TrackManager> track = _trackManager) {
            track->ClickButton(Name());
        }
    }
    // The sound answers the finger even when the tutorial holds the click back.
    if (!sound.empty()) {
        if (const Ref<PlayerManager> hub = _playerManager; hub && hub->AudioManager) {
            hub->AudioManager->PlaySound(sound);
        }
    }
}
