#pragma once

#include "engine/core/maths/geometry.h"
#include "game/match3/kit/content/i_live_content.h"
#include "game/match3/kit/grid/int2.h"

#include <memory>
#include <optional>
#include <vector>

namespace Velder {
class SpriteRenderer;
}

/// The hand that shows the player which pieces to swap: it walks a path of cells, over and over, until it is
/// hidden or the player moves.
class DialogueHelper final : public ILiveContent {
public:
    enum class LoopingMode { Loop, PingPong, Circle };

    static void Describe(Velder::TypeBuilder<DialogueHelper>& type);

    void Initialize() override;

    /// Does not wait for the hand. The list is shared with the caller, and emptied when the hand hides.
    Velder::Routine Show(std::shared_ptr<std::vector<int2>> slots);
    Velder::Routine Hide();
    Velder::Routine Autohide();
    Velder::Routine Animation();

    /// Where its picture lies on the screen at its full size, standing on each cell of its path in turn: it hangs
    /// below the cell that it rests on, and what must leave it in sight leaves it so wherever it stands on the way.
    std::vector<Velder::Rect> PicturesAlongThePath() const;
    /// The same for every hand shown.
    static std::vector<Velder::Rect> AllPicturesAlongTheirPaths();

    std::shared_ptr<std::vector<int2>> slots = std::make_shared<std::vector<int2>>();
    bool autohide = true;
    LoopingMode loopingMode = LoopingMode::Loop;
    Velder::Ref<Velder::SpriteRenderer> renderer;

private:
    void SetVisible(bool visible);
    /// The cell's place in the world; a coordinate without a cell gives none.
    static std::optional<Velder::Vector3> PositionOf(int2 coord);
    /// Walks straight to the cell at two units a second.
    Velder::Routine WalkTo(int2 coord);

    Velder::RoutineHandle _animation;
    Velder::RoutineHandle _autohide;
};
