/*
 * Charges a dragon from the chips broken on the board and pays the charge out as special pieces.
 * Initialize sets the goal and subscribes to the board's events; a broken chip of a fitting
 * element then reaches AddChip, at once or when its flying effect lands. AddChip raises the count
 * and starts a fill routine, which starts the volley once its bar has caught up with a full count.
 * The volley throws its pieces, then empties the count and both bars so that charging can begin
 * again. While _waitForActivation is set, arriving chips add nothing.
 */
#include "game/match3/hud/boosters/dragon_booster.h"

#include "engine/core/maths/maths.h"
#include "engine/core/random.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/image.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/match3/board/contents/capabilities.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/slot.h"
#include "game/match3/chips/i_chip.h"
#include "game/match3/effects/strikes/collection_effect.h"
#include "game/match3/hud/ui_assistant.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/kit/utils/transform_utils.h"
#include "game/match3/session/project.h"
#include "game/match3/view/real_colors.h"
#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/dragons/widgets/dragon_portrait_component.h"

#include <algorithm>

using namespace Velder;
using namespace Ondrel::GameCore;

VELDER_REGISTER(DragonBooster);

void DragonBooster::Describe(TypeBuilder<DragonBooster>& type) {
    type.Field("bombTypes", &DragonBooster::bombTypes);
    type.Field("collectionEffect", &DragonBooster::collectionEffect);
    type.Field("_chipsNumberLbl", &DragonBooster::_chipsNumberLbl);
    type.Field("_dragonPortraitComponent", &DragonBooster::_dragonPortraitComponent);
    type.Field("_radialBar", &DragonBooster::_radialBar);
    type.Field("_radialBarCurrentState", &DragonBooster::_radialBarCurrentState);
    type.Field("_easeType", &DragonBooster::_easeType);
}

void DragonBooster::Initialize(const Ref<DragonTypeModel>& dragonTypeModel, const Ref<ElementsTypeModel>& elements,
                               float chipsMultiplier) {
    _dragonElements = dragonTypeModel->Elements;
    _radialBar->SetFillAmount(0);
    _radialBarCurrentState->SetFillAmount(0);
    _currentChips = 0;
    // The product is cut down to a whole number: 25 chips at a multiplier of 0.5 give 12.5, so the
    // goal becomes 12.
    _totalChips = static_cast<int>(static_cast<float>(dragonTypeModel->ChipsNumber) * chipsMultiplier);
    RefreshText();
    if (_dragonPortraitComponent) {
        _dragonPortraitComponent->InitDragonComponent(dragonTypeModel, "", elements, true, false, false, -1, 0);
    }
    // Drops earlier subscriptions first, so that a repeated call cannot leave a handler on twice
    // and count each chip double.
    Unsubscribe();
    Project::onSlotContentPrepareToDestroy.Add(this, &DragonBooster::OnSlotContentPrepareToDestroy);
    Project::onDisableInput.Add(this, &DragonBooster::OnLevelCompleted);
}

// Chips broken after input is disabled charge nothing. Effects already in flight still call
// AddChip when they land, since their onReach is not touched here.
void DragonBooster::OnLevelCompleted() {
    Unsubscribe();
}

void DragonBooster::Unsubscribe() {
    Project::onSlotContentPrepareToDestroy.RemoveAllOf(this);
    Project::onDisableInput.RemoveAllOf(this);
}

void DragonBooster::OnDestroy() {
    Unsubscribe();
}

void DragonBooster::RefreshText() {
    if (_chipsNumberLbl) {
        _chipsNumberLbl->SetText(std::to_string(_currentChips) + " / " + std::to_string(_totalChips));
    }
}

// Takes only content that is both coloured and a chip, and whose colour maps to one of the
// dragon's elements. Anything else returns before it is marked as collected.
void DragonBooster::OnSlotContentPrepareToDestroy(const Ref<ISlotContent>& content) {
    const Ref<IColored> colored = content.As<IColored>();
    if (!colored || !content.Is<IChip>()) {
        return;
    }
    const Element element = RealColors::GetElement(colored->color);
    if (std::ranges::find(_dragonElements, element) == _dragonElements.end()) {
        return;
    }
    content->hasBeenCollected = true;
    // With no effect set, or none emitted, the chip counts at once; otherwise the charge waits
    // until the effect lands.
    const Ref<CollectionEffect> effect = collectionEffect ? Content::Emit<CollectionEffect>(collectionEffect) : nullptr;
    if (!effect) {
        AddChip(element);
        return;
    }
    if (FieldAssistant::main) {
        effect->GetTransform()->SetParent(FieldAssistant::main->sceneFolder);
    }
    Utils::Reset(effect->GetTransform());
    // Set after the new parent and the reset, so that the effect starts at the chip whatever those
    // two did to its transform.
    effect->GetTransform()->SetPosition(content->GetTransform()->Position());
    effect->SetItem(content, ItemColor::Unknown);
    effect->SetTarget(GetTransform());
    // Captures the element by value rather than the content, which is already on its way to
    // destruction when the flight begins.
    effect->onReach.Add(this, [this, element] { AddChip(element); });
    effect->Play();
}

// Tests the element again because not every caller has done so. Chips that land during the volley
// are dropped, not saved for the next charge.
void DragonBooster::AddChip(Element element) {
    if (_waitForActivation || std::ranges::find(_dragonElements, element) == _dragonElements.end()) {
        return;
    }
    // Restarts the clock shared by the running fill routines, so a chip that lands mid-fill also
    // puts off the volley.
    _timeStartDecreasing = Time::SinceSceneLoad();
    _currentChips = std::clamp(_currentChips + 1, 0, _totalChips);
    // A goal of zero shows a full bar instead of dividing by zero.
    _radialBar->SetFillAmount(_totalChips > 0 ? static_cast<float>(_currentChips) / static_cast<float>(_totalChips)
                                              : 1.f);
    // The slower bar sets out from where it stands now, not from its last goal, so a chip that
    // lands mid-fill does not make it jump.
    _valueTransitionStart = _radialBarCurrentState->FillAmount();
    _valueTransitionEnd = _radialBar->FillAmount();
    StartRoutine(FillRadiaBarCoroutine());
    RefreshText();
}

// Each chip starts its own copy of this routine. Copies that overlap read the same clock and end
// points, so they write the same value and finish together.
Routine DragonBooster::FillRadiaBarCoroutine() {
    const Tessaro::Utils::Easing::Function ease = Tessaro::Utils::Easing::ToFunction(_easeType);
    while (Time::SinceSceneLoad() <= _timeStartDecreasing + kTimeDecrease) {
        // Scales the elapsed time to the range 0 to 1: 0.3 seconds in, t is 0.3 / 0.75 = 0.4, and
        // a linear ease from 0.2 to 0.3 shows 0.24.
        const float t = (Time::SinceSceneLoad() - _timeStartDecreasing) / kTimeDecrease;
        _radialBarCurrentState->SetFillAmount(
            Maths::Lerp(_valueTransitionStart, _valueTransitionEnd, ease(t, 0, 1, 1)));
        co_yield NextFrame{};
    }
    _radialBarCurrentState->SetFillAmount(_valueTransitionEnd);
    if (_currentChips == _totalChips) {
        _waitForActivation = true;
        // Several overlapping fill routines can get here with a full count; only the first may
        // start the volley.
        if (!_activateDragonBoosterCoroutine.IsRunning()) {
            _activateDragonBoosterCoroutine = StartRoutine(ActivateDragonBooster());
        }
    }
}

// Throws one piece per dragon element, half a second apart, at cells gathered once at the start.
// With three elements the throws come at 0, 0.5 and 1 second, and the charge is emptied at 2
// seconds.
Routine DragonBooster::ActivateDragonBooster() {
    std::vector<Ref<Slot>> candidates;
    for (const auto& [position, cell] : Slot::allActive) {
        const Ref<IChip> chip = cell ? cell->GetCurrentContent().As<IChip>() : nullptr;
        if (chip && !chip->falling && Slot::IsInteractive(cell) && ItemColorUtils::IsPhysicalColor(cell->GetColor())) {
            candidates.push_back(cell);
        }
    }
    for (std::size_t i = 0; i < _dragonElements.size(); ++i) {
        // The last candidate is never drawn, as everywhere that the kit picks by count less one.
        const int index = Random::Range(0, std::max(static_cast<int>(candidates.size()) - 1, 0));
        if (!candidates.empty()) {
            OnThrowTrail(candidates[index]);
            // Removing the cell keeps two pieces of one volley from being thrown at the same
            // place. When the cells run out, the remaining turns only wait.
            candidates.erase(candidates.begin() + index);
        }
        co_yield WaitSeconds{0.5f};
    }
    co_yield WaitSeconds{0.5f};
    // Charging opens again only here, in the same step that clears the count and the bars.
    _waitForActivation = false;
    _currentChips = 0;
    _radialBar->SetFillAmount(0);
    _radialBarCurrentState->SetFillAmount(0);
    RefreshText();
}

void DragonBooster::OnThrowTrail(const Ref<Slot>& cell) {
    if (bombTypes.empty() || !UIAssistant::main) {
        return;
    }
    const Ref<IChip> piece = bombTypes[Random::Range(0, static_cast<int>(bombTypes.size()))];
    // A piece that lands in the middle of a swap through its cell waits for the swap to end, which would
    // otherwise put its own chip back over it.
    UIAssistant::main->ThrowTrail(GetTransform(), cell->GetTransform()->Position(),
                                  {this, [cell, piece] {
                                       if (const Ref<FieldAssistant> field = FieldAssistant::main; field && cell) {
                                           field->StartRoutine(
                                               field->AddAfterSwap(piece.As<ISlotContent>(), cell, ItemColor::Unknown));
                                       }
                                   }});
}

void DragonBooster::Update() {
    if (Input::GetKeyDown(KeyCode::U)) {
        AddChip(Element::Fire);
    }
}
