#pragma once

#include "game/match3/kit/content/i_live_content.h"
#include "game/match3/kit/grid/side.h"

#include <vector>

class ContentAnimator;
class ContentSound;
class IChip;
class IEffect;

/// What fires when two pieces of the swap rule's mix list are swapped together. It holds the gravity of its
/// column while its pattern runs, and goes when the pattern ends.
class IChipMix : public ILiveContent {
public:
    static void Describe(Velder::TypeBuilder<IChipMix>& type);

    void Initialize() override;
    /// The mix's whole life after it is activated.
    virtual Velder::Routine Process();
    virtual void OnCreateDestroyingEffect(const Velder::Ref<IEffect>& effect) {}
    virtual void OnCreateDestroyingEffect(const Velder::Ref<IEffect>& effect, const std::vector<Side>& sides) {}
    virtual Velder::Ref<IEffect> CreateDestroyingEffect(const Velder::Ref<IEffect>& effect);
    virtual void Prepare(const Velder::Ref<IChip>& firstChip, const Velder::Ref<IChip>& secondChip) = 0;
    /// The pattern itself.
    virtual Velder::Routine Destroying() = 0;

    void Activate();

    Velder::Ref<ContentAnimator> animator;
    Velder::Ref<ContentSound> sound;
    Velder::Ref<IEffect> mixEffect;
};

/// Hands the whole mix to one of the two pieces: the one whose mixing logic has the higher priority, the second of
/// the swap on a tie.
class IMixableChipMix final : public IChipMix {
public:
    static void Describe(Velder::TypeBuilder<IMixableChipMix>& type);

    /// Throws when neither piece can lead a mix.
    void Prepare(const Velder::Ref<IChip>& firstChip, const Velder::Ref<IChip>& secondChip) override;
    Velder::Routine Destroying() override;

    Velder::Routine logic;
};
