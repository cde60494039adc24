/*
 * Puts a cutscene's dialogue on the screen: portraits at four corners, the speaker's line and
 * name, and the skip button. SetDialogue matches the portraits already shown against the new
 * entries by object name, makes or moves the others, and lets one entry speak through Speak.
 * SetDialogueBubbles handles the same kind of entries for the bubbles over the characters on the
 * map. Missions go through ShowMission to the banner's controller, and those for the core map are
 * taken only once Start has run.
 */
#include "game/meta/cutscenes/dialogue/ui_timeline_controller.h"

#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/layers.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/label.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/layers/ui_layers_controller.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/cutscenes/dialogue/dialogue_character.h"
#include "game/meta/cutscenes/dialogue/ui_mission_timeline_controller.h"
#include "game/meta/cutscenes/dialogue/ui_timeline_bubbles_controller.h"
#include "game/meta/cutscenes/dialogue/ui_typewriter_effect.h"
#include "game/meta/cutscenes/player/cutscene_stage.h"
#include "game/meta/cutscenes/registry/cached_timeline_objects_controller.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/dragons/popups/dragon_name_popup.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/map/map_manager.h"
#include "game/meta/missions/model/missions_type_model.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/popup_creation_utils.h"
#include "game/meta/text/zarn_text_utils.h"
#include "game/meta/unlocks/unlock_features_manager.h"

#include <algorithm>

using namespace Velder;
using namespace Tessaro::GUIControl;
using Tessaro::Dependency::Services;

namespace {

std::string LineOf(const Dialogue2DCharacter& entry) {
    return ZarnTextUtils::GetZarnText(Services::Resolve<ConfigModel>()->Dragons,
                                      Services::Resolve<PlayerModel>()->Dragons, entry.text);
}

} // namespace

void UITimelineController::Describe(TypeBuilder<UITimelineController>& type) {
    type.Field("dialogueTextPanel", &UITimelineController::_dialogueTextPanel);
    type.Field("dialogueSprites", &UITimelineController::_dialogueSprites);
    type.Field("dialogueText", &UITimelineController::_dialogueText);
    type.Field("typewriterEffect", &UITimelineController::_typewriterEffect);
    type.Field("characterNamePanel", &UITimelineController::_characterNamePanel);
    type.Field("characterNameLabel", &UITimelineController::_characterNameLabel);
    type.Field("skipButton", &UITimelineController::_skipButton);
    type.Field("_canvas", &UITimelineController::_canvas);
    type.Field("_characterLeftLeft", &UITimelineController::_characterLeftLeft);
    type.Field("_characterLeftCenter", &UITimelineController::_characterLeftCenter);
    type.Field("_characterRightRight", &UITimelineController::_characterRightRight);
    type.Field("_characterRightCenter", &UITimelineController::_characterRightCenter);
    type.Field("_missionTimelineController", &UITimelineController::_missionTimelineController);
    type.Method("OnSkipCutsceneClicked", &UITimelineController::OnSkipCutsceneClicked);
}
VELDER_REGISTER(UITimelineController);

void UITimelineController::OnEnable() {
    constexpr int SortingOrder = 100;
    _canvas->SetPlaneDistance(1);
    _canvas->SetOverrideSorting(true);
    _canvas->SetSortingOrder(SortingOrder);
}

void UITimelineController::Start() {
    const Ref<UILayersController> layers = Services::Resolve<UIStackController>()->LayersController();
    const int layer = Layers::NameToLayer(UILayersController::LayerNames.back());
    Entity()->SetLayerRecursively(layer);
    layers->EnableCameraTop(Entity());
    _canvas->SetWorldCamera(layers->GetCameraDataTopByLayer(layer)->Camera->GetComponent<Camera>());
    // SetCoreMission drops its requests until this is set, when the canvas has its layer and
    // camera.
    _hasStarted = true;
}

void UITimelineController::SetDialogue(const std::vector<Dialogue2DCharacter>& entries) {
    // Portraits that no new entry names are destroyed and leave the list in the same pass. An
    // entry for a 3D bubble alone still keeps a portrait that is already there, since its flag is
    // not looked at here. An empty list of entries removes the portraits but does not close the
    // panel.
    std::erase_if(_currentCharacterList, [&](const Ref<DialogueCharacter>& portrait) {
        const bool stays = std::ranges::any_of(
            entries, [&](const auto& entry) { return entry.character && entry.character->Name() == portrait->Name(); });
        if (!stays) {
            Destroy(portrait->Entity());
        }
        return !stays;
    });

    bool hasSpeaker = false;
    for (const Dialogue2DCharacter& entry : entries) {
        if (!entry.character || entry.only3dBubble) {
            continue;
        }
        // Called inside the loop so that the panel opens only if some entry has a portrait to
        // show. The first call that opens it also wakes the portraits that were kept; later calls
        // return early.
        SetActiveDialoguePanel(true);
        // The first entry with a text speaks. An empty text does not reach the exchange and so
        // does not use up the turn: with the texts "", "A" and "B", the second entry speaks and
        // the third stays silent.
        const bool speaks = !entry.text.empty() && !std::exchange(hasSpeaker, true);
        const Ref<DialogueCharacter> portrait = CreateCharacter(entry.character, entry.corner);
        portrait->SetPose(entry.corner, EnumName(entry.pose), entry.mirrorImage);
        portrait->SetupCharacterView(!speaks, !speaks);
        if (speaks) {
            Speak(entry, *portrait);
        }
    }
}

void UITimelineController::Speak(const Dialogue2DCharacter& entry, DialogueCharacter& portrait) {
    _characterNameLabel->SetText(GetCharacterName(*entry.character));
    _typewriterEffect->PlayText(LineOf(entry));
    SetBubbleCorner(entry.corner);
    // The corner that spoke last becomes the last of its siblings, and takes along the name panel
    // that SetBubbleCorner has just hung on it.
    AnchorOf(entry.corner)->SetAsLastSibling();
    if (!entry.iconID.empty()) {
        portrait.SetThinkingBubble(entry.iconID);
    }
}

std::string UITimelineController::GetCharacterName(const DialogueCharacter& dialogueCharacter) {
    const Ref<TimelineCharacter> character =
        CutsceneStage::Registry()->FindCharacterByName(dialogueCharacter.characterName);
    if (character && character->IsDragon) {
        // The search uses the name of the registry's character, not `characterName`. A dragon
        // found among the player's own goes by the name stored there; a dragon that is not found,
        // or a character that is no dragon, falls through to the text of its name key.
        if (const auto dragon = Services::Resolve<PlayerModel>()->Dragons->GetDragonByAsset(character->Name())) {
            return dragon->DragonName;
        }
    }
    return ZarnTextUtils::GetText(dialogueCharacter.characterKeyName);
}

const Ref<Transform>& UITimelineController::AnchorOf(Corner corner) const {
    switch (corner) {
    case Corner::RightRight:
        return _characterRightRight;
    case Corner::LeftCenter:
        return _characterLeftCenter;
    case Corner::RightCenter:
        return _characterRightCenter;
    // LeftLeft and a value not listed above both end here, so the caller gets an anchor for
    // whatever corner it passes.
    default:
        return _characterLeftLeft;
    }
}

Ref<DialogueCharacter> UITimelineController::CreateCharacter(const Ref<DialogueCharacter>& hudPrefab, Corner corner) {
    const auto shown = std::ranges::find(_currentCharacterList, hudPrefab->Name(),
                                         [](const auto& portrait) { return portrait->Name(); });
    // A portrait already on the list is used again, even if its corner has changed. Otherwise a
    // new one is made from the prefab and added to the list, where SetDialogue later decides
    // whether it stays.
    const Ref<DialogueCharacter> portrait =
        shown != _currentCharacterList.end()
            ? *shown
            : _currentCharacterList.emplace_back(Instantiate(hudPrefab, AnchorOf(corner)));
    // This name is the key by which SetDialogue and the search above recognise the portrait, so it
    // must equal the prefab's.
    portrait->Entity()->SetName(hudPrefab->Name());
    portrait->Entity()->SetLayerRecursively(Entity()->Layer());
    // Matters for a portrait that is used again, which may still hang on its former corner.
    portrait->GetTransform()->SetParent(AnchorOf(corner), false);
    // Keeps the portrait ahead of the name panel, which may already hang on the same corner.
    portrait->GetTransform()->SetAsFirstSibling();
    portrait->GetTransform()->SetLocalPosition(Vector3::Zero);
    return portrait;
}

void UITimelineController::SetBubbleCorner(Corner corner) {
    // The art is drawn for the left, and -1 flips it for the right. If the name panel's offset
    // were 100, it would stand at 100 on the left and at -100 on the right.
    const float side = IsOnTheRight(corner) ? -1 : 1;
    // The text lies inside the mirrored bubble, so mirroring it too leaves it readable.
    _dialogueSprites->SetLocalScale({side, 1, 1});
    _dialogueText->GetTransform()->SetLocalScale({side, 1, 1});
    _characterNamePanel->SetParent(AnchorOf(corner));
    // Read after the parent has changed, because the local position is relative to the new corner.
    const Vector3 position = _characterNamePanel->LocalPosition();
    _characterNamePanel->SetLocalPosition({side * kCharacterNamePivotXPos, position.y, position.z});
}

void UITimelineController::SetActiveDialoguePanel(bool active) {
    // The name panel hangs on a speaker's corner, so it is brought back under the text panel to be
    // hidden with it. This stands before the early return and so happens even if the panel is
    // already off.
    if (!active) {
        _characterNamePanel->SetParent(_dialogueTextPanel->GetTransform());
    }
    if (_dialogueTextPanel->IsActiveSelf() == active) {
        return;
    }
    // Portraits are switched off, not destroyed: they stay on the list and come back when the
    // panel is shown again.
    for (const Ref<DialogueCharacter>& portrait : _currentCharacterList) {
        portrait->Entity()->SetActive(active);
    }
    _dialogueTextPanel->SetActive(active);
}

void UITimelineController::SetDialogueBubbles(const std::vector<Dialogue2DCharacter>& entries, float clipDuration,
                                              const std::string& trackName) {
    const Ref<UITimelineBubblesController> bubbles = CutsceneStage::Map()->UIBubbles;
    // Only this track's bubbles go, so tracks running side by side leave each other's alone. A
    // bubble counts for the track that set it last. The predicate refers to `trackName` by
    // reference and is good for this call only.
    bubbles->ClearFilteredBubbles({this, [&](const UITimelineBubble& bubble) { return bubble.Track == trackName; }});
    for (const Dialogue2DCharacter& entry : entries) {
        if (!entry.character) {
            continue;
        }
        const auto character = CutsceneStage::Registry()->FindCharacterByName(entry.character->characterName);
        // An entry with a text gets a bubble even if SetDialogue left it silent because another
        // spoke first. An entry with neither a text nor the flag gets none, and neither does a
        // character the registry does not find.
        if (character && (entry.only3dBubble || !entry.text.empty())) {
            // With the flag set the line itself stands in the bubble; without it the panel has the
            // line and the bubble is given no text.
            bubbles->ShowBubble(character->GetTransform(), entry.character->bubble3dOffset, clipDuration,
                                entry.only3dBubble ? LineOf(entry) : "", trackName);
        }
    }
}

void UITimelineController::SetMission(const Ref<MissionTypeModel>& mission) {
    ShowMission(mission, false);
}

void UITimelineController::SetCoreMission(const Ref<MissionTypeModel>& mission, bool completed) {
    if (_hasStarted) {
        ShowMission(mission, completed);
    }
}

void UITimelineController::ShowMission(const Ref<MissionTypeModel>& mission, bool completed) {
    // Only the first required dragon counts; 0 stands for none.
    const int required = mission->DragonsRequired.empty() ? 0 : mission->DragonsRequired.front();
    // An egg to receive goes before a required dragon, and its value is itself the dragon's id: an
    // egg of 7 with a required 3 gives 7, and an egg of 0 gives 3.
    const int dragonId = mission->ReceiveAnEgg >= 1 ? mission->ReceiveAnEgg : required;
    const Ref<DragonTypeModel> dragon = Services::Resolve<ConfigModel>()->Dragons->GetDragonTypeById(dragonId);
    // When the id has no dragon type, the mission counts as obtained, and the player's dragons are
    // not searched.
    const bool obtained = !dragon || Services::Resolve<PlayerModel>()->Dragons->GetDragonById(dragonId);
    _missionTimelineController->SetMission(mission, dragon, obtained, completed);
}

void UITimelineController::HideMission() {
    _missionTimelineController->HideMission();
}

void UITimelineController::FinishCinematic() {
    _missionTimelineController->FinishCinematic();
}

// The callback is called on both paths: at once if the popup could not be made, otherwise when it
// has been hidden.
void UITimelineController::ShowDragonNamePopup(int dragonId, Callback<> closeCallback) {
    Ref<DragonNamePopup> popup;
    Debug::Guard([&] {
        const Ref<DragonNamePopup> made = PopupCreationUtils::CreateDragonNamePopup();
        made->Init(dragonId, Services::Resolve<UIStackController>(), Services::Resolve<PlayerManager>(),
                   Services::Resolve<Tessaro::Locale::Localization>(), true);
        // Handed over only after Init has returned, so a failure in making or setting up the popup
        // leaves `popup` null, and the cutscene is not left waiting for it.
        popup = made;
    });
    if (!popup) {
        closeCallback();
        return;
    }
    // The cutscene's canvas is drawn above every popup: the skip button would stand on the popup's shade and
    // skip the cutscene under an open popup. It steps away until the popup has closed.
    const bool skipShown = _skipButton->IsActiveSelf();
    _skipButton->SetActive(false);
    popup->ViewEvent.Add(
        this, [this, closeCallback, skipShown](const Ref<UIViewController>& view, UIViewController::ViewState state) {
            if (state == UIViewController::ViewState::Hidden) {
                // Unsubscribes first, so that the callback is not called again if the view reports
                // Hidden once more.
                view->ViewEvent.RemoveAllOf(this);
                // DisableSkipButton may have run while the popup was open. It empties the
                // callback, and the button then stays hidden, as does one that was not showing
                // before.
                if (skipShown && _skipCutsceneButtonCallback) {
                    _skipButton->SetActive(true);
                }
                closeCallback();
            }
        });
}

void UITimelineController::SetSkipButton(Callback<> callback) {
    _skipCutsceneButtonCallback = callback;
    const Ref<UnlockFeaturesManager> unlocks = Services::Resolve<PlayerManager>()->UnlockFeaturesManager;
    // While the feature is locked the callback is kept but the button stays hidden.
    _skipButton->SetActive(unlocks->IsFeatureUnlocked(UnlockFeatureTypeModel::FeatureUnlockType::SKIP_MISSIONS));
}

void UITimelineController::DisableSkipButton() {
    _skipCutsceneButtonCallback = nullptr;
    _skipButton->SetActive(false);
}
