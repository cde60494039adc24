/*
 * Lifts the board above the HUD while a booster runs, by moving the whole scene folder to another
 * layer and telling listeners through Project::onBoosterActive. Show and Hide are a pair, and a
 * Show without its Hide would leave the board lifted. The small menu class only marks the
 * session's booster as chosen.
 */
#include "game/match3/hud/boosters/booster_ui.h"

#include "engine/animation/animation_player.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/scene/layers.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_info.h"
#include "game/match3/view/camera/game_camera.h"

using namespace Velder;

VELDER_REGISTER(BoosterUI);
VELDER_REGISTER(BoosterMenu);

void BoosterUI::Describe(TypeBuilder<BoosterUI>& type) {}

void BoosterMenu::Describe(TypeBuilder<BoosterMenu>& type) {
    type.Method("StartLevel", &BoosterMenu::StartLevel);
}

void BoosterMenu::StartLevel() {
    SessionInfo::current->boosterSelected = true;
}

void BoosterUI::Awake() {
    main = this;
    anim = GetComponent<AnimationPlayer>();
    // The overlay starts hidden but stays reachable through main, so that Show can switch it on
    // later.
    Entity()->SetActive(false);
    _layerTop = Layers::NameToLayer("GUILevel7");
    _layerDefault = Layers::NameToLayer("Default");
}

void BoosterUI::ChangeLayer(bool active) {
    // The camera of the lifted board must frame it exactly as the board's own camera does.
    if (const Ref<GameCamera> board = GameCamera::main;
        active && board && board->boostersCamera && GameCamera::camera) {
        const Ref<Camera> camera = GameCamera::camera;
        board->boostersCamera->orthographicSize = camera->orthographicSize;
        board->boostersCamera->orthographic = camera->orthographic;
    }
    if (FieldAssistant::main && FieldAssistant::main->sceneFolder) {
        // The way back puts everything under the folder on the default layer, whatever layer an
        // object had before.
        FieldAssistant::main->sceneFolder->Entity()->SetLayerRecursively(active ? _layerTop : _layerDefault);
    }
    Project::onBoosterActive.Raise(active);
}

Routine BoosterUI::Show() {
    ChangeLayer(true);
    Entity()->SetActive(true);
    co_yield NextFrame{};
}

// Undoes Show after a frame's delay, with the board put back before the overlay is switched off.
Routine BoosterUI::Hide() {
    co_yield NextFrame{};
    ChangeLayer(false);
    Entity()->SetActive(false);
}

Routine BoosterUI::Play(std::string clip) {
    const Ref<AnimationState> state = anim ? anim->State(clip) : nullptr;
    if (!state) {
        co_return;
    }
    state->time = 0;
    // Time moves on before each sample, so the last one may lie past the end: a clip of 0.5 with
    // steps of 0.2 is sampled at 0.2, 0.4 and 0.6. A clip of no length is never sampled.
    while (state->time < state->Length()) {
        state->time += Time::UnscaledDeltaTime();
        anim->Sample();
        co_yield NextFrame{};
    }
}
