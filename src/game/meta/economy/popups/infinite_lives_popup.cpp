/*
 * Shows a running countdown of infinite lives and takes itself off the screen stack when they end.
 * Init caches the finish time, subscribes to the semidurables and pushes the popup; Update then
 * redraws the texts from the cached time. The popup leaves either through OnClose or through the
 * finished event, and both drop the subscriptions first.
 */
#include "game/meta/semidurables/infinite_lives_popup.h"

#include "engine/core/reflection/type_builder.h"
#include "framework/core/time/time_utils.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/lives/lives_manager.h"
#include "game/meta/semidurables/semidurables_manager.h"

using namespace Velder;
using Tessaro::GUIControl::UIStackController;
using Tessaro::Locale::Localization;
namespace TimeUtils = Tessaro::Utils::TimeUtils;

VELDER_REGISTER(InfiniteLivesPopup);

void InfiniteLivesPopup::Describe(TypeBuilder<InfiniteLivesPopup>& type) {
    type.Field("_cooldownTimer", &InfiniteLivesPopup::_cooldownTimer);
    type.Field("_descriptionTimer", &InfiniteLivesPopup::_descriptionTimer);
    type.Method("OnClose", &InfiniteLivesPopup::OnClose);
}

void InfiniteLivesPopup::Init(const Ref<LivesManager>& livesManager, const Ref<UIStackController>& stackController,
                              const Ref<Localization>& localization) {
    _livesManager = livesManager;
    _stackController = stackController;
    _localization = localization;
    _finishTimestamp = livesManager->GetSemidurableLiveTimestamp();
    _semidurables = livesManager->SemidurablesManager;
    // Without semidurables the countdown still runs, but no event can extend it or close the
    // popup.
    if (_semidurables) {
        _semidurables->OnSemidurableItemUpdated.Add(this, &InfiniteLivesPopup::OnSemidurableUpdated);
        _semidurables->OnSemidurableItemFinished.Add(this, &InfiniteLivesPopup::OnSemidurableFinished);
    }
    _stackController->Push(Entity(), true);
}

void InfiniteLivesPopup::Update() {
    // Nothing is drawn until Init has supplied the manager.
    if (!_livesManager) {
        return;
    }
    // The remainder is computed afresh from the clock, so skipped updates cause no drift: a finish
    // of 5000 read at 4940 leaves 60.
    const std::string remaining = TimeUtils::FormatTime(_finishTimestamp - TimeUtils::Timestamp(), true);
    if (_cooldownTimer) {
        _cooldownTimer->SetText(remaining);
    }
    if (_descriptionTimer && _localization) {
        _descriptionTimer->SetText(_localization->GetWithParams("LID_SEMIDURABLE_LIVES", remaining));
    }
}

// Both events report other resources too, so the key is compared first. Update reads only the
// cached timestamp, which makes this the place where a changed end reaches the texts.
void InfiniteLivesPopup::OnSemidurableUpdated(const std::string& resourceKey) {
    if (resourceKey == "l") {
        _finishTimestamp = _livesManager->GetSemidurableLiveTimestamp();
    }
}

void InfiniteLivesPopup::OnSemidurableFinished(const std::string& resourceKey) {
    if (resourceKey != "l") {
        return;
    }
    Unsubscribe();
    // The lives may end while another screen stands above: only this popup goes, wherever it is.
    const auto top = _stackController->Top();
    if (top && top->Controller.Get() == this) {
        _stackController->PopImmediate();
    } else {
        _stackController->RemoveScreen(Ref<UIViewController>(this));
    }
}

// Runs before the popup leaves the stack, so that a later finished event cannot make a closed
// popup remove a screen again.
void InfiniteLivesPopup::Unsubscribe() {
    if (_semidurables) {
        _semidurables->OnSemidurableItemUpdated.Remove(this, &InfiniteLivesPopup::OnSemidurableUpdated);
        _semidurables->OnSemidurableItemFinished.Remove(this, &InfiniteLivesPopup::OnSemidurableFinished);
    }
}

void InfiniteLivesPopup::OnClose() {
    Unsubscribe();
    if (_stackController) {
        _stackController->PopImmediate();
    }
}
