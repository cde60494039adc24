#pragma once

#include "game/match3/board/contents/capabilities.h"
#include "game/match3/kit/grid/int2.h"
#include "game/match3/levels/bomb_mix.h"
#include "game/match3/rules/level_rule.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace Velder {
class BoxCollider2D;
}

class HitContext;
class IChip;
class IChipMix;
class ISlotContent;

/// The rule of the swap levels: the player swaps two neighbours to line up pieces of one colour. It finds the
/// matches and the special pieces they earn, turns drags and clicks into swaps, and searches moves for hints.
class MatchThreeSwapRule final : public LevelRule, public ISounded {
public:
    /// One match found on the board.
    class Solution final : public Velder::Object {
    public:
        /// The cell that stands for the match; `condition` tests a piece, and an empty one lets all pass.
        Velder::Ref<Slot> GetCenteredSlot(const std::function<bool(const Velder::Ref<ISlotContent>&)>& condition);

        int count = 0;
        /// The worth of the match; higher is better.
        int potential = 0;
        ItemColor color = ItemColor::Unknown;
        /// The matched pieces, the centre first, each once.
        std::vector<Velder::Ref<ISlotContent>> contents;
        /// The special piece it earns.
        Velder::Ref<IChip> bomb;
        Velder::Ref<Slot> bombSlot;
        int x = 0;
        int y = 0;
        bool vertical = false;
        bool horizontal = false;
        bool square = false;
    };

    /// Which special piece a shape of match earns.
    struct Combination {
        enum class Type { Horizontal, Vertical, Cross, Square, Lined, Any };

        static void Describe(Velder::TypeBuilder<Combination>& type);

        bool horizontal() const { return type == Type::Horizontal || type == Type::Cross; }
        bool vertical() const { return type == Type::Vertical || type == Type::Cross; }
        bool square() const { return type == Type::Square; }

        Velder::Ref<IChip> bomb;
        Type type = Type::Horizontal;
        int minCount = 4;
    };

    /// Two special pieces swapped together, waiting for the next matching to fire them.
    struct ChipMixMove {
        Velder::Ref<IChipMix> ChipMix;
        Velder::Ref<IChip> ChipA;
        Velder::Ref<IChip> ChipB;
        Velder::Ref<Slot> SlotA;
        Velder::Ref<Slot> SlotB;
        Velder::Ref<::HitContext> HitContext;
        bool Active = false;
    };

    /// One swap that the player could make.
    struct Move {
        int2 from;
        /// To the right of `from`, or above it.
        int2 to;
        Velder::Ref<Solution> solution;
        int potencial = 0;
    };

    static void Describe(Velder::TypeBuilder<MatchThreeSwapRule>& type);

    static bool IsInteractableChip(const Velder::Ref<ISlotContent>& content);
    static bool IsInteractableContent(const Velder::Ref<ISlotContent>& content);
    /// A flood fill of one colour from `first`.
    static std::vector<Velder::Ref<Slot>> Matcher(std::vector<Velder::Ref<Slot>> all, const Velder::Ref<Slot>& first);
    static Side GetSideCoordinate(int2 from, int2 to);

    void Initialize() override;
    std::vector<std::string> GetSoundNames() const override;

    // Matches.
    Velder::Ref<Solution> MatchAnaliz(const Velder::Ref<Slot>& slot,
                                      const std::vector<Velder::Ref<Slot>>* excludedSlots);
    std::vector<Velder::Ref<Solution>> FindSolutions();
    std::vector<Velder::Ref<Solution>> FindSolutions(const std::vector<Velder::Ref<Slot>>& excludedSlots);
    std::vector<Velder::Ref<Solution>> FindCurrentSolutions() { return FindSolutions(); }
    bool IsThereAnySolutions() override;
    bool IsThereAnySolutions(const std::vector<Velder::Ref<Slot>>& excludedSlots) override;
    bool ThereIsASolution(const Velder::Ref<Slot>& slot) override;
    /// Resolves one batch of matches: hits, special pieces, and a pending mix.
    Velder::Routine MatchSolutions(std::vector<Velder::Ref<Solution>> solutions);
    /// Resolves the matches that form while pieces fall, for as long as the board falls, waits or runs its bonus.
    Velder::Routine MatchSolutionsDuringGravity();

    // Input and swaps.
    void ClickControl(bool isClick, bool isDoubleClick, bool isBegan, bool isPress, bool IsOverUI,
                      Velder::Vector2 point) override;
    void Control(bool isBegan, bool isPress, bool IsOverUI, Velder::Vector2 point) override;
    Velder::Ref<Slot> GetSlotFromPoint(Velder::Vector2 point);
    void SwapByPlayer(const Velder::Ref<Slot>& slot, Side side);
    /// A swap of the player's, or of the end-of-level bonus (`byBonus`), which plays on after the target is reached
    /// and has paid for its move already.
    Velder::Routine SwapByPlayerRoutine(Velder::Ref<Slot> a, Velder::Ref<Slot> b, Side side, bool byBonus = false);
    /// Fires the special piece in the cell, for one move.
    Velder::Routine Match(Velder::Ref<Slot> slot);
    void PrepareMix(const Velder::Ref<IChipMix>& chipMix, const Velder::Ref<IChip>& chipA,
                    const Velder::Ref<IChip>& chipB);
    static void ChangeOrderInLayer(const Velder::Ref<IChip>& chipA, const Velder::Ref<IChip>& chipB, bool isOk,
                                   Side side);
    static void ResetOrderInLayer(const Velder::Ref<IChip>& chipA, const Velder::Ref<IChip>& chipB);
    void UnselectCurrentSlot() override;
    /// The mix entry of two pieces, by their names in either order.
    const BombMix* FindBombMix(const std::string& first, const std::string& second) const;

    // Moves and hints.
    /// Tries each swap on the board as it stands: the pieces are matched as though exchanged, and none is moved.
    std::vector<Move> FindMoves();
    /// Exchanges the chips of the move's cells in place; a second call exchanges them back.
    void AnalizSwap(const Move& move);
    static std::optional<Move> GetBestMove(std::vector<Move> moves);
    bool IsThereAnyMoves() override;
    Velder::Routine ShowHint();
    void RebuildHintRenderer(std::vector<int2> slots);
    Velder::Routine RebuildHintRenderCoroutine(std::vector<int2> slots);
    void EmitHintRenderer(const std::vector<int2>& slots);
    void StopHintRenderer();
    void BoosterActive(bool active);

    Velder::Routine SessionModes(PlayingMode playingMode) override;
    std::vector<ItemColor> ColorGeneration(const std::vector<ItemColor>& colors, const ColorNears& nears,
                                           GenerationType type) override;

    std::vector<Combination> combinations;
    std::vector<BombMix> bombMixes;
    bool squares = true;
    /// Swaps and clicks are taken only while the rule waits for a move.
    bool swapOnlyInWaitMode = false;
    float swap_duration = 0.2f;
    float hint_delay = 10;
    float delay_between_hints = 5;
    float gravity_delay = 0.3f;
    float gravity_delay_between_chips = 0.15f;
    int colorsCountBonusMode = 4;
    Velder::Vector2 startPoint;
    Velder::Ref<Slot> pressedSlot;
    Velder::Ref<Slot> slotSelected;

    /// Draws the hint's outline; made once and kept for the run.
    static inline Velder::Ref<SlotRenderer> hintsRenderer;
    /// The two cells of the last accepted swap.
    static inline std::vector<Velder::Ref<Slot>> lastSwaped;

private:
    /// The two cells whose chips `AnalizSwap` would exchange for the move, or none where it would leave them.
    static std::optional<std::pair<Velder::Ref<Slot>, Velder::Ref<Slot>>> ExchangedCells(const Move& move);
    /// A cell's current content, as it would be with the chips of `_supposedSwap`'s two cells exchanged.
    Velder::Ref<ISlotContent> ContentOf(const Slot& cell) const;

    void OnDisableInput();
    bool AcceptsInput() const;
    /// Picks the cell that stands for the match and the special piece that its shape earns; true when it earns one.
    bool ChooseSpecialPiece(const Velder::Ref<Solution>& solution);
    /// Fires the two special pieces swapped together, once, with the batch that follows their swap.
    void ActivatePendingMix();
    void DetachMixedChip(const Velder::Ref<IChip>& chip, bool hide);
    /// Readies the mix of two special pieces that the player swapped, `chipA` from cell `a` and `chipB` from `b`;
    /// the next batch of matches fires it.
    void BeginMix(const BombMix& mix, const Velder::Ref<Slot>& a, const Velder::Ref<Slot>& b,
                  const Velder::Ref<IChip>& chipA, const Velder::Ref<IChip>& chipB);

    /// The cells whose chips the move search supposes exchanged while it matches.
    std::array<const Slot*, 2> _supposedSwap{};
    Velder::RoutineHandle _hintCoroutine;
    Velder::Ref<Velder::BoxCollider2D> hit;
    ChipMixMove _chipMixMove;
    /// The press held now made a double tap: it may still drag, but its release is no tap of its own.
    bool _pressMadeADoubleTap = false;
};
