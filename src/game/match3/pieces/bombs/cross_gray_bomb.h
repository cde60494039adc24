#pragma once

#include "game/match3/chips/i_bomb.h"
#include "game/match3/chips/i_chip.h"
#include "game/match3/pieces/bombs/side_offset.h"

#include <map>
#include <vector>

/// The line rocket: it clears lines in its directions, each cell a little later the farther it lies.
class CrossGrayBomb : public IChip, public IBomb, public IDestroyable {
public:
    static void Describe(Velder::TypeBuilder<CrossGrayBomb>& type);

    bool IsHorizontal() const { return left && right && !top && !bottom; }
    bool IsVertical() const { return top && bottom && !left && !right; }

    void Initialize() override;
    void Explode() override;
    Velder::Routine Destroying() override;
    int DestroyReward() const override { return 3; }
    void OnCreateDestroyingEffect(const Velder::Ref<IEffect>& effect) override;
    /// The rocket shows its own start in its routine.
    Velder::Ref<IEffect> CreateDestroyingEffect(const Velder::Ref<IEffect>& effect) override { return nullptr; }

    /// In the order top, top right, right, bottom right, bottom, bottom left, left, top left.
    std::vector<Side> Sides() const;
    /// A piece named as horizontal fires left and right whatever its flags say.
    void SetSides();
    void CreateSideEffect(Side side, int offset);
    /// Ends the beam after `offsetTime` steps of the line.
    void RemoveSideEffect(Side side, int offset, int offsetTime);

    /// Lines beside each fired one, on either side.
    int offset = 0;
    bool top = false;
    bool topRight = false;
    bool right = false;
    bool bottomRight = false;
    bool bottom = false;
    bool bottomLeft = false;
    bool left = false;
    bool topLeft = false;
    Velder::Ref<IEffect> bulletEffect;
    /// The beams still flying.
    LineBeams effectsDic;
};
