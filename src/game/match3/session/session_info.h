#pragma once

#include "engine/core/object.h"
#include "engine/core/ordered_map.h"
#include "game/match3/board/contents/item_color.h"
#include "game/match3/kit/grid/area.h"

#include <typeinfo>

class IBooster;
class IChipPhysic;
class ILevelGoal;
class IReactionProvider;
class LevelDesign;
class LevelRule;
class MatchThreeSwapRule;

/// The state of one attempt at one level.
class SessionInfo final : public Velder::Object {
public:
    /// From the design's colours to those in play.
    using ColorMask = Velder::OrderedMap<ItemColor, ItemColor>;

    struct Settings {
        bool mBoostersEnable = true;
        bool sBoostersEnable = false;
        bool allowsToSave = true;
        bool showHints = true;
    };

    enum class SpecialPieces { None, HorizontalGrayBomb, VerticalGrayBomb, GrayBomb, Cake, Airplane };

    /// The colours that the first, second, ... design colour stands for in a level, under the board scene's seed.
    static std::vector<ItemColor> ColorOrder(int level, bool randomize);

    /// Copies the design, builds the colour mask and bakes.
    explicit SessionInfo(const Velder::Ref<LevelDesign>& source);

    /// These three do nothing once the session is baked.
    void SetDesign(const Velder::Ref<LevelDesign>& replacement);
    void SetMask();
    void SetMask(ColorMask mask);
    /// Emits the rule and the goals, settles the open colours, and chooses the first window and the falling rule.
    void Bake(bool colorGeneration);
    bool IsBaked() const { return _baked; }

    int Level() const;
    /// Throws `InvalidCastException` when the rule is of another kind.
    Velder::Ref<MatchThreeSwapRule> SwapRule() const;
    /// One of the colours in play, from the engine's generator.
    ItemColor RandomColor() const;
    /// Narrows or widens the colours in play for the end bonus.
    void SetBonusMask();

    int GetMovesCount() const;
    bool OutOfLimit() const { return GetMovesCount() < 1; }
    bool AnyMoveDone() const;
    void SetMovesByConfig(int moves);
    /// False when no move was left.
    bool BurnMove(bool inputDisabled = false);
    void AddMove();
    void AddTestMove() { AddMove(); }
    void RemoveTestMove();
    int GetMovesPurchasedCount() const { return PurchasedMoves; }
    int GetBoostersCount() const { return boostersCount; }
    void ResetCounters();

    const std::vector<Velder::Ref<ILevelGoal>>& GetGoals() const { return goals; }
    void AddReaction(const Velder::Ref<IReactionProvider>& provider) { reactions.push_back(provider); }
    const std::vector<Velder::Ref<IReactionProvider>>& GetReactions() const { return reactions; }

    bool IsCompletedTarget() const { return _isCompleteTarget; }
    /// Asks the goals. The first yes disables input, and the first yes that may send it announces the win.
    bool IsCompleteTarget(bool sendCompletedEvent);
    bool IsFaildedTarget() const;
    void TestCompleteTarget() { _isCompleteTarget = true; }

    /// Asks the first goal that is a `T`; true without one.
    template <class T>
    bool IsCompleteTarget() const {
        for (const Velder::Ref<ILevelGoal>& goal : goals) {
            if (goal.Is<T>()) {
                return _isCompleteTarget || goal.As<T>()->IsComplete();
            }
        }
        return true;
    }

    /// The first goal whose class is exactly `T`.
    template <class T>
    Velder::Ref<T> GetLevelGoal() const {
        return FindGoal(typeid(T)).template As<T>();
    }

    template <class T>
    bool IsLevelGoal() const {
        return static_cast<bool>(FindGoal(typeid(T)));
    }

    /// Moves a deep level's window to where its first open goal wants it, and says whether it did.
    bool DeepIndexUpdate(bool force = false);

    /// The running session, or the last one: it is never cleared.
    static inline Velder::Ref<SessionInfo> current;
    /// The cells in play of `current`; none before the first session.
    static area CurrentActiveArea() { return current ? current->activeArea : area{}; }

    Settings settings;
    /// The session's own copy; its `movesCount` is the moves left.
    Velder::Ref<LevelDesign> design;
    Velder::Ref<LevelRule> rule;
    Velder::Ref<IChipPhysic> chipPhysic;
    std::vector<Velder::Ref<ILevelGoal>> goals;
    std::vector<Velder::Ref<IReactionProvider>> reactions;
    ColorMask colorMask;
    /// The cells in play.
    area activeArea;
    int deepVerticalIndex = 0;
    int deepHorizontalIndex = 0;

    bool isPlaying = false;
    /// Set once the player has left the level from the pause question, a life paid: the board then rests under the
    /// offer of a replay, and neither a win nor the offer of more moves comes after it.
    bool left = false;
    bool fisrtMove = false;
    Velder::Ref<IBooster> mBooster;
    bool boosterSelected = false;
    SpecialPieces testingSpecialPiece = SpecialPieces::None;

    int buyMovesCounter = 0;
    int PurchasedMoves = 0;
    int swapEvent = 0;
    int boostersCount = 0;
    int reshuffleCount = 0;
    int airplanesCount = 0;
    int rocketCount = 0;
    int bombCount = 0;
    int discoBallCount = 0;

private:
    Velder::Ref<ILevelGoal> FindGoal(const std::type_info& exactType) const;
    /// Gives each content of open colour one that avoids ready-made lines where it can, then maps the
    /// design's colours to those in play.
    void GenerateColors();
    void EmitGoals();
    void PlaceDeepWindow();
    void ReportMove();

    bool _baked = false;
    bool _completedLevelMsgSent = false;
    bool _isCompleteTarget = false;
};
