#pragma once

#include "game/match3/board/contents/capabilities.h"
#include "game/match3/kit/content/i_live_content.h"

#include <string>
#include <vector>

namespace Velder {
class Sprite;
}
class ContentAnimator;
class ContentSound;

/// Names the text keys that a component needs from the localisation tables.
class ILocalized {
public:
    virtual ~ILocalized() = default;
    virtual std::vector<std::string> RequriedLocalizationKeys() const = 0;
};

/// What the player holds and spends; the enumerator's name forms text keys.
enum class ItemID { coin = 0, life = 1, lifeslot = 2, extramoves = 10, hammer = 11 };

/// A tool that the player uses during a level at the price of one booster from the stock. The booster assistant
/// runs its `Logic` to completion.
class IBooster : public ILiveContent, public ILocalized, public IAnimated, public ISounded {
public:
    static void Describe(Velder::TypeBuilder<IBooster>& type);

    void Initialize() override;
    std::vector<std::string> GetSoundNames() const override { return {}; }
    std::vector<std::string> GetAnimationNames() const override { return {}; }
    virtual Velder::Routine Logic() = 0;
    virtual std::string FirstMessage() const = 0;
    std::vector<std::string> RequriedLocalizationKeys() const override { return {FirstMessageLocalizedKey()}; }

    std::string FirstMessageLocalizedKey() const;

    Velder::Ref<ContentAnimator> animator;
    Velder::Ref<ContentSound> sound;
    ItemID itemID = ItemID::hammer;
    Velder::Ref<Velder::Sprite> icon;
    std::string title;
    std::string description;
};

/// A booster that cannot be called off once it has started.
class ISingleUseBooster : public IBooster {};

/// A booster that the player can call off until it strikes.
class IMultipleUseBooster : public IBooster {
public:
    /// Only clears the cancellation: such boosters take no animator or sound.
    void Initialize() override { canceled = false; }
    /// Does nothing once the booster has accepted its target: the blow lands and is paid for.
    void Cancel();
    bool IsCanceled() const { return canceled; }
    void Commit() { _committed = true; }

    bool canceled = false;

private:
    bool _committed = false;
};
