#pragma once

#include "game/match3/kit/content/i_live_content.h"

#include <optional>
#include <vector>

class CollectionEffect;
class IChip;
class LevelRule;
class RocketEffect;
class Slot;

/// Content that works only under some level rules.
class ILevelRuleExclusive {
public:
    virtual ~ILevelRuleExclusive() = default;

    virtual bool IsCompatibleWith(const Velder::Ref<LevelRule>& rule) const = 0;
};

/// What a won level does with its remaining moves before the win shows. The rule runs `Logic` in batches, letting
/// the board settle between them, until `IsComplete` holds.
class CompleteBonus : public ILiveContent {
public:
    static void Describe(Velder::TypeBuilder<CompleteBonus>& type);

    virtual Velder::Routine Logic() = 0;
    virtual bool IsComplete() = 0;

protected:
    /// Spends what moves are left, one every tenth of a second, when the bonus finds nothing to do with them.
    static Velder::Routine DrainMoves();
};

/// Throws special pieces from the moves counter onto the board, one per move left, then fires them all.
class BombsBonus final : public CompleteBonus {
public:
    static void Describe(Velder::TypeBuilder<BombsBonus>& type);

    Velder::Routine Logic() override;
    bool IsComplete() override;

    static constexpr float kTimeTravelling = 1.0f;
    static constexpr float kWaitTimeNextTrail = 0.2f;

    int bombsCount = 8;
    std::vector<Velder::Ref<IChip>> bombTypes;
    Velder::Ref<CollectionEffect> nodeEffect;

private:
    Velder::Routine OnThrowTrailRandom(Velder::Ref<Slot> cell);
    Velder::Routine OnThrowTrail(Velder::Ref<Slot> cell, Velder::Ref<Velder::VelderEntity> emitter);
    Velder::Ref<IChip> RandomPiece() const;
    static Velder::Routine CollapseAllPowerups();
};

/// Strikes cells from the air, one per move left.
class AirstrikeBonus final : public CompleteBonus {
public:
    static void Describe(Velder::TypeBuilder<AirstrikeBonus>& type);

    Velder::Routine Logic() override;
    bool IsComplete() override;
    void Hit(const Velder::Ref<Slot>& cell);

    int bombsCount = 8;
    Velder::Ref<RocketEffect> rocketEffect;
};

/// Plays the moves left by itself, at ten times the speed; the speed comes back once it is done.
class AutoPlayBonus final : public CompleteBonus, public ILevelRuleExclusive {
public:
    static void Describe(Velder::TypeBuilder<AutoPlayBonus>& type);

    Velder::Routine Logic() override;
    bool IsComplete() override;
    /// Only a rule of swaps can be played by itself.
    bool IsCompatibleWith(const Velder::Ref<LevelRule>& rule) const override;

private:
    void OnKill() override { RestoreTimeScale(); }
    void OnDestroy() override { RestoreTimeScale(); }
    void RestoreTimeScale();

    /// The time scale before the bonus sped the board up; none while it runs at its own.
    std::optional<float> _previousTimeScale;
};
