#pragma once

#include "engine/core/maths/vector.h"
#include "engine/core/ordered_map.h"
#include "game/match3/board/contents/item_color.h"
#include "game/match3/kit/content/i_live_content.h"
#include "game/match3/kit/grid/side.h"
#include "game/match3/rules/playing_mode.h"

#include <functional>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

class CoinsManager;
class CompleteBonus;
class ContentSound;
class IChip;
namespace Tessaro::Locale {
class Localization;
}
class LivesManager;
class PlayerManager;
class Slot;
class SlotRenderer;

/// A piece of logic that runs after a move or a round of matches, such as clearing what a piece left behind.
class Reaction : public Velder::Object {
public:
    /// One of every kind whose `IsSuitable` holds, by ascending priority.
    static std::vector<Velder::Ref<Reaction>> GetReactions();
    /// Kinds make themselves known here, each with a function that makes one.
    static void RegisterKind(std::function<Velder::Ref<Reaction>()> factory);

    virtual int GetPriority() const = 0;
    /// It may yield `ReactionResult`s; the last one counts, and none means `Complete`.
    virtual Velder::Routine React() = 0;
    virtual ReactionType GetReactionType() const = 0;
    virtual bool IsSuitable() const { return true; }
};

/// Reactions that a level brings with it, registered with the session.
class IReactionProvider : public Velder::Object {
public:
    using ReactorLogic = std::function<Velder::Routine()>;

    virtual ReactorLogic GetReactorLogic() = 0;
    virtual void Serialize(pugi::xml_node& element) = 0;
    virtual void Deserizalie(const pugi::xml_node& element) = 0;
};

/// Runs one level: waits for the board, starts the level, then turns the board through its play modes until the
/// level is won or lost, and takes the board down.
class LevelRule : public ILiveContent {
public:
    enum class GenerationType { AllUnkonwn, EvenSlots, OddSlots, EvenFinal };

    /// One pending reaction of the current turn.
    class Reactor {
    public:
        Reactor(IReactionProvider::ReactorLogic provider, Velder::Ref<Reaction> reaction);

        const Velder::Routine& logic() const { return _logic; }
        /// Starts the logic afresh.
        void Reset() { _logic = provider(); }

        Velder::Ref<Reaction> reaction;
        IReactionProvider::ReactorLogic provider;

    private:
        Velder::Routine _logic;
    };

    using ColorNears = Velder::OrderedMap<Side, ItemColor>;

    /// The coin counting after a win adds coins in steps of this many seconds.
    static constexpr float kTimeUpdateCoins = 1.0f / 120.0f;

    static void Describe(Velder::TypeBuilder<LevelRule>& type);
    static std::vector<Reactor> GenerateRectionList(LevelRule& rule);

    void Initialize() override;
    virtual std::vector<std::string> RequriedLocalizationKeys() const;
    virtual void UnselectCurrentSlot() {}
    /// The rule's own part of a play mode.
    virtual Velder::Routine SessionModes(PlayingMode mode);
    /// Drag input on the board.
    virtual void Control(bool isBegan, bool isPress, bool IsOverUI, Velder::Vector2 point) = 0;
    /// Tap input, each frame.
    virtual void ClickControl(bool isClick, bool isDoubleClick, bool isBegan, bool isPress, bool IsOverUI,
                              Velder::Vector2 point) = 0;
    /// Whether a swap that makes a match exists.
    virtual bool IsThereAnyMoves() = 0;
    /// Whether a match stands on the board now.
    virtual bool IsThereAnySolutions() = 0;
    virtual bool ThereIsASolution(const Velder::Ref<Slot>& slot) = 0;
    virtual bool IsThereAnySolutions(const std::vector<Velder::Ref<Slot>>& excludedSlots) = 0;
    /// Empty when the rule has no such colours to offer.
    virtual std::vector<ItemColor> ColorGeneration(const std::vector<ItemColor>& colors, const ColorNears& nears,
                                                   GenerationType type) = 0;
    virtual void Serialize(pugi::xml_node& element) {}
    virtual void Deserialize(const pugi::xml_node& element) {}

    /// Starts the session and takes the board's input.
    void Run();
    /// A running booster's mode wins over the rule's own.
    PlayingMode GetMode() const;
    /// Leaves `Wait` for another mode; in any other mode it does nothing.
    void SetMode(PlayingMode newMode);
    /// While the pieces left at the end explode, or the bonus runs.
    bool IsFinishedMode() const;
    /// Deals the movable chips anew until a move exists and no match stands. False after 100 failed deals.
    bool Shuffle(bool immediate);
    bool TargetIsReached() const { return targetIsReached; }

    /// Test actions: win or lose from `Wait`.
    void Complete();
    void Fail();

    /// Drops the pieces onto cells of a colour, one at a time; ends once the last of them is at rest.
    Velder::Routine UsePrebooster(std::vector<std::string> specialPiecesNames, int quantity);
    void DisablePreboosters();
    /// Hands the board to the in-level booster that the player chose.
    void BoosterMode();
    /// Called by the target-reached popup once its coins are counted.
    void FinishStateCollectingGold();
    /// The cells with special pieces, airplanes first, then rockets, then bombs.
    std::vector<Velder::Ref<Slot>> FindPowerups() const;
    void SendFunnel() const;
    /// The purchase of the more-moves offer.
    void AddMovements();
    /// One step of the coin count after a win.
    void IncrementCointer();
    /// What the coin count after the goals are met has still to add of the level's coin reward; 0 where no coins are
    /// counted.
    int CoinsLeftToCount() const;

    int movesOfferCount = 5;
    /// Contents born at or after it are not hit by it.
    int matchDate = 0;
    bool forceGravity = false;
    int startMatchingDate = 0;
    bool replayLevelShown = false;
    bool targetIsReached = false;
    bool finishLevelFirstPass = false;
    /// True from the level's start until the last of the pieces that the player took along is at rest: a timed level's
    /// clock waits for it.
    bool placingPreboosters = false;
    Velder::Ref<ContentSound> sound;
    Velder::Ref<SlotRenderer> slotRenderer;
    std::string soundTrack = "None";
    PlayingMode mode = PlayingMode::NA;
    std::vector<Velder::Ref<Reaction>> reactions;
    std::vector<Reactor> reactors;
    int eachMoveReaction = -1;
    Velder::Ref<CompleteBonus> bonus;

protected:
    Velder::Routine NoMoreMoves();
    void OnCompletedLevel();
    Velder::Routine ActivateBoosters();

    Velder::Weak<CoinsManager> _coinsManager;
    Velder::Weak<LivesManager> _livesManager;
    Velder::Weak<PlayerManager> _playerManager;
    StateLevelComplete _stateLevelComplete = StateLevelComplete::NONE;
    Velder::Ref<Tessaro::Locale::Localization> _localization;
    bool _inputDisabled = false;
    int _maxCoinsToAdd = 0;
    int _coinsIncreased = 0;

private:
    Velder::Routine Session();
    Velder::Routine SessionPipeline(PlayingMode mode);
    Velder::Routine PreSessionModes(PlayingMode mode);
    Velder::Routine PostSessionModes(PlayingMode mode);
    Velder::Routine WaitPost();
    Velder::Routine MatchingPost();
    Velder::Routine GravityPost();
    Velder::Routine ReactionPre();
    Velder::Routine TargetCheckingPre();
    Velder::Routine TargetCheckingPost();
    Velder::Routine ShufflePre();
    Velder::Routine ResourceCheckingPre();
    Velder::Routine BonusPre();
    Velder::Routine YouWinPre();
    Velder::Routine YouLosePre();
    Velder::Routine ActivePrebooster(bool colorBombActive, bool doubleBombActive, bool doubleAirplaneActive);
    Velder::Routine DropIn(Velder::Ref<Velder::Transform> piece);
    Velder::Routine BoosterRoutine();
    Velder::Routine AddMovementsRoutine();
    Velder::Routine CompletionRoutine();
    Velder::Routine OnIncrementCounter();
    void Update() override;
    void RemoveChipsWithoutCell();

    /// The chips seen moving without a cell, and since when (level time).
    std::vector<std::pair<const IChip*, float>> _withoutCell;
    bool _toldOfChipWithoutCell = false;
};
