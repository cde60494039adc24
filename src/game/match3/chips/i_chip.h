#pragma once

#include "game/match3/board/contents/i_slot_content.h"

#include <optional>

namespace Velder {
class SpriteRenderer;
}

/// A piece that sits in a cell's chip place and moves. It is a child of its cell, and by itself removes whatever
/// offset it has from the centre: falling after a hand-over, or springing back after an explosion.
class IChip : public ISlotContent {
public:
    enum class SwapType { SwapOkFront, SwapOkBack, SwapFailFront, SwapFailBack };

    static constexpr float maxImpuls = 6;
    static constexpr float minImpuls = 0.5f;

    static void Describe(Velder::TypeBuilder<IChip>& type);

    /// Pushes the chips around a point; a negative force pulls them.
    static void Explode(Velder::Vector3 center, float radius, float force);

    void Initialize() override;
    void OnKill() override;
    virtual void OnLand();

    void AddImpuls(Velder::Vector3 push) { impuls += push; }
    void ParentRemove();

    void Swap(SwapType swap, Side side = Side::Null);
    /// Repeats a hint until the player acts.
    void Flashing(Side side = Side::Null);
    /// The side of the hint last started.
    Side HintSide() const { return _hintSide; }
    void FlashingBeforDestroying();
    void SetOrderInLayer(bool increase, int steps);
    void ResetOrderInLayer() { SetOrderInLayer(true, 0); }
    void ShowGlow(bool active);

    Velder::Ref<Velder::SpriteRenderer> glowSprite;
    Velder::Ref<Velder::SpriteRenderer> normalSprite;
    /// The sprites whose sorting order it manages; `normalSprite` when the template lists none.
    std::vector<Velder::Ref<Velder::SpriteRenderer>> normalSpriteList;
    float velocity = 0;
    Velder::Vector3 impuls;
    bool falling = false;
    /// Made beyond the board by a generator, and shown only inside it until it lands.
    bool hiddenBeyondEntry = false;
    /// The current fall has yet to end in a landing.
    bool toLand = true;

private:
    Velder::Routine ChipPhysics();
    bool IsDisplaced() const;
    /// Gives the speed of the last approach when the fall ends in this cell.
    std::optional<float> GravityStep();
    void ImpulseStep();
    /// Ends a fall that has reached the centre.
    void Land();

    Velder::Routine IdleCoroutine();
    Velder::Routine RepeatHint(Side side);
    Velder::Routine RainbowFlash();
    void ShowHint(Side side);
    void StopFlashing();
    void BoosterActive(bool active);
    void StopListening();

    Velder::RoutineHandle _flashingCoroutine;
    float _delayBetweenHints = 5;
    int _orderInLayerDefault = 1;
    Side _hintSide = Side::Null;
};
