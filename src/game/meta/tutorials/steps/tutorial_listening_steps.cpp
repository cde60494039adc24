/*
 * Runs the tutorial steps that wait for the player to press a button, a text field or a building.
 * OnBegin registers one handler per condition and points at the target; matching script events
 * raise a counter, which OnUpdate compares with the number of conditions. Button and building
 * steps can also finish sooner, through the touch check. OnEnd hides the highlight and gives the
 * handlers back, and Reset must clear the counter before the step runs again.
 */
#include "game/meta/tutorials/steps/tutorial_listening_steps.h"

#include "framework/core/dependency/services.h"
#include "framework/data/attributes/attr.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/hud_tile_map.h"
#include "game/meta/map/buildings/base_building.h"
#include "game/meta/map/map_core_manager.h"
#include "game/meta/tutorials/model/tutorial_step_type_model.h"
#include "game/meta/tutorials/overlay/tutorial_screen_view.h"

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::ScriptEvents::IScriptCondition;
using Tessaro::ScriptEvents::IScriptEventProcessor;

// The conditions are read from StepModel because row has already been moved into the base class by
// then. The row must not be null.
TutorialListeningStep::TutorialListeningStep(Ref<TutorialStepTypeModel> row)
    : TutorialStepBase(std::move(row)), _conditions(StepModel->Conditions) {}

void TutorialListeningStep::RegisterListeners() {
    _dispatcher = Services::Resolve<IScriptEventProcessor>({}, nullptr);
    const Ref<IScriptEventProcessor> processor = _dispatcher;
    // A run that was never ended gives its handlers back first, so that none is stored twice.
    UnregisteredListeners();
    for (const Ref<IScriptCondition>& condition : _conditions) {
        const IScriptEventProcessor::EventHandler handler(this, &TutorialListeningStep::OnButtonMatched);
        // The handler is stored as well as registered, because UnregisteredListeners needs it to
        // take the registration back.
        _listenersByCondition.Set(condition, handler);
        if (processor) {
            processor->RegisterHandler(condition, handler);
        }
    }
}

void TutorialListeningStep::UnregisteredListeners() {
    const Ref<IScriptEventProcessor> processor = _dispatcher;
    for (const auto& [condition, handler] : _listenersByCondition) {
        if (processor) {
            processor->UnregisterHandler(handler);
        }
    }
    // Cleared even when the processor is gone, so a second call finds no handlers and does
    // nothing.
    _listenersByCondition.Clear();
}

void TutorialListeningStep::OnButtonMatched(const std::string&, const Ref<Tessaro::Attributes::Attr>&) {
    ++_conditionsSuccessful;
}

void TutorialListeningStep::OnUpdate(float) {
    if (Finished) {
        return;
    }
    // With two conditions, a count of 1 keeps waiting and 2 finishes. A row without conditions
    // compares 0 with 0 and finishes on its first update.
    if (_conditionsSuccessful == static_cast<int>(_conditions.size())) {
        Finish();
    }
}

void TutorialListeningStep::OnEnd() {
    if (_tutorialScreenView) {
        _tutorialScreenView->HideElementHightlighted();
    }
    UnregisteredListeners();
}

void TutorialListeningStep::Reset() {
    TutorialStepBase::Reset();
    // Steps are reused, so a count left from the last run would carry over: a step with one
    // condition would finish on its first update without any event.
    _conditionsSuccessful = 0;
}

void TutorialListeningStep::PointAtElement() {
    if (_tutorialScreenView && !_tutorialScreenView->ShowElementPointing(StepModel)) {
        Finish();
    }
    if (_tutorialScreenView && !StepModel->TextMentor.empty()) {
        _tutorialScreenView->ShowMentor(StepModel, false);
    }
}

bool TutorialListeningStep::AcceptOnlyElement(const std::string& buttonId) {
    // A row that names no element accepts any button. With a name set, another button is refused
    // and the step stays open.
    if (!StepModel->ElementNameToPoint.empty() && StepModel->ElementNameToPoint != buttonId) {
        return false;
    }
    Finish();
    return true;
}

void TutorialStepClickButton::OnBegin() {
    RegisterListeners();
    const Ref<Tessaro::Attributes::Attr> parameters = StepModel->Parameters;
    // The presence of the key is enough; its value is not read. The button is shown before
    // PointAtElement, which finishes the step if the view cannot point at the element.
    if (parameters && parameters->IsDic() && parameters->AsDic()->ContainsKey(kShowIfHiddendKey)) {
        const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>({}, nullptr);
        if (hub && hub->IsCoreDragons() && hub->MapCoreManager && hub->MapCoreManager->HUDTileMap) {
            hub->MapCoreManager->HUDTileMap->ShowButton(StepModel->ElementNameToPoint);
        }
    }
    PointAtElement();
}

void TutorialStepClickInputField::OnBegin() {
    RegisterListeners();
    PointAtElement();
}

void TutorialStepClickBuilding::OnBegin() {
    const Ref<Tessaro::Attributes::Attr> parameters = StepModel->Parameters;
    // The arrow is shown unless the row has the key with a false value. GetValue is reached only
    // when the key is known to exist.
    const bool showArrow = !(parameters && parameters->IsDic() && parameters->AsDic()->ContainsKey(kShowArrowKey)) ||
                           parameters->AsDic()->GetValue(kShowArrowKey)->ToBool();
    // Registered before the early return below, so a step without an arrow still waits for its
    // conditions.
    RegisterListeners();
    if (!showArrow) {
        return;
    }
    const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>({}, nullptr);
    const Ref<BuildingsCoreManager> buildings =
        hub && hub->MapCoreManager ? hub->MapCoreManager->BuildingsManager : nullptr;
    if (const Ref<BaseBuilding> building = GetBaseBuildingComponent(buildings, StepModel->ElementNameToPoint)) {
        building->ShowForceTooltip();
    }
    if (_tutorialScreenView) {
        _tutorialScreenView->ShowBuildingPointing(GetBuildingPosition(buildings, StepModel->ElementNameToPoint),
                                                  StepModel->ShowBackground, StepModel->PositionOffsetArrow,
                                                  StepModel->Rotation);
    }
}
