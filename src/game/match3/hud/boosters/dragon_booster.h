/*
 * Declares a charge meter with two bars: one jumps to the new charge at once, the other eases
 * after it and triggers the volley when it arrives full. The count, the goal and the transition
 * fields are shared by AddChip and the two routines, so they must change together. Initialize has
 * to run before chips arrive, since it sets the goal and the accepted elements.
 */
#pragma once

#include "engine/scene/velder_behaviour.h"
#include "framework/core/easing/easing.h"
#include "game/meta/model/element.h"

#include <vector>

namespace Velder {
class Image;
}
namespace Tessaro::GUIControl {
class ZarnTextPro;
}
class CollectionEffect;
class DragonPortraitComponent;
class DragonTypeModel;
class ElementsTypeModel;
class IChip;
class ISlotContent;
class Slot;

/// The dragon beside the board: matching its colours charges it, and when full it throws special pieces.
class DragonBooster final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<DragonBooster>& type);

    /// Once, before the first frame: which dragon, its elements' icons, and how fast it charges.
    void Initialize(const Velder::Ref<DragonTypeModel>& dragonTypeModel, const Velder::Ref<ElementsTypeModel>& elements,
                    float chipsMultiplier);
    // Adds one chip if the element is the dragon's and no volley is running; the count stops at
    // the goal.
    void AddChip(Element element);

    const std::vector<Element>& DragonElements() const { return _dragonElements; }
    // Replaces the accepted elements and so also the number of pieces per volley; the count and
    // the goal stay as they are.
    void SetDragonElements(std::vector<Element> elements) { _dragonElements = std::move(elements); }
    int CurrentChips() const { return _currentChips; }
    int TotalChips() const { return _totalChips; }
    bool IsWaitingForActivation() const { return _waitForActivation; }

    // Seconds that the slower bar takes to catch up.
    static constexpr float kTimeDecrease = 0.75f;

    // Pieces that a volley draws from at random; while this is empty, nothing is thrown.
    std::vector<Velder::Ref<IChip>> bombTypes;
    Velder::Ref<CollectionEffect> collectionEffect;

private:
    void Update() override;
    void OnDestroy() override;
    void OnSlotContentPrepareToDestroy(const Velder::Ref<ISlotContent>& content);
    void OnLevelCompleted();
    void Unsubscribe();
    void RefreshText();
    Velder::Routine FillRadiaBarCoroutine();
    Velder::Routine ActivateDragonBooster();
    void OnThrowTrail(const Velder::Ref<Slot>& cell);

    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> _chipsNumberLbl;
    Velder::Ref<DragonPortraitComponent> _dragonPortraitComponent;
    Velder::Ref<Velder::Image> _radialBar;
    Velder::Ref<Velder::Image> _radialBarCurrentState;
    Tessaro::Utils::EaseType _easeType = Tessaro::Utils::EaseType::Linear;
    // Scene time of the last accepted chip, from which the easing is measured.
    float _timeStartDecreasing = 0;
    float _valueTransitionStart = 0;
    float _valueTransitionEnd = 0;
    int _currentChips = 0;
    int _totalChips = 0;
    // True from the moment the slower bar arrives full until the volley has ended.
    bool _waitForActivation = false;
    Velder::RoutineHandle _activateDragonBoosterCoroutine;
    std::vector<Element> _dragonElements;
};
