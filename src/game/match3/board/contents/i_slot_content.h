#pragma once

#include "game/match3/board/contents/capabilities.h"
#include "game/match3/kit/content/i_live_content.h"
#include "game/match3/kit/grid/side.h"

namespace pugi {
class xml_node;
}

class ContentAnimator;
class ContentSound;
class HitContext;
class IEffect;

/// Anything that stands on a cell. It is hit through its cell, and destroyed by one routine common to all kinds.
class ISlotContent : public ILiveContent, public ISounded, public IAnimated {
public:
    static void Describe(Velder::TypeBuilder<ISlotContent>& type);

    /// Does nothing to a content without colour.
    static void Repaint(const Velder::Ref<ISlotContent>& coloredObject, ItemColor color);
    /// The Euler angles that turn something drawn for upward motion to face a side.
    static Velder::Vector3 GetSideRotation(Side side);
    /// The same, for facing against a cell's gravity.
    static Velder::Vector3 GetSideRotation(const Velder::Ref<Slot>& cell);

    void Initialize() override;
    void OnKill() override;
    std::vector<std::string> GetAnimationNames() const override;
    std::vector<std::string> GetSoundNames() const override;

    void Setup(const Velder::Ref<Slot>& cell);
    /// Peels a layer or starts the destruction, and gives the reward.
    virtual int Hit(const Velder::Ref<HitContext>& hit);
    /// Removes it at once, without effects or events, and without detaching it from its cell.
    void Hide();

    virtual void OnPress();
    virtual void OnUnpress();
    virtual void OnStartDestroying() {}
    virtual void OnEndDestroying() {}
    virtual void OnCreateDestroyingEffect(const Velder::Ref<IEffect>& effect) {}
    /// A live copy of the template at this content's place; none without a template.
    virtual Velder::Ref<IEffect> CreateDestroyingEffect(const Velder::Ref<IEffect>& effect);

    /// The content's part of a session snapshot. A kind without state of its own keeps these as they are.
    virtual void Serialize(pugi::xml_node& xContent) {}
    virtual void Deserialize(const pugi::xml_node& xContent, const Velder::Ref<SlotContent>& slotContent) {}

    bool IsActiveContent() const;
    /// Null when the content lacks the capability.
    ILayered* Layered() { return Velder::Cast<ILayered>(this); }
    IDestroyable* Destroyable() { return Velder::Cast<IDestroyable>(this); }
    IColored* Colored() { return Velder::Cast<IColored>(this); }

    /// These two do nothing when the template has no player, or does not map the name.
    void PlayClip(const std::string& name) const;
    void PlaySound(const std::string& name) const;

    /// Each stops gravity in its column, and the level waits until there are none.
    static inline std::vector<Velder::Ref<ILiveContent>> gravityLockers;
    /// Any of these stops all gravity.
    static inline std::vector<Velder::Ref<ILiveContent>> rainbowLockers;

    std::string shortName;
    /// The matching step that made it; it cannot be hit in that step.
    int birthDate = -1;
    bool bombMerged = false;
    float creationDate = -1;
    /// For a big object, its anchor cell.
    Velder::Ref<Slot> slot;
    Velder::Ref<ContentAnimator> animator;
    Velder::Ref<ContentSound> sound;
    Velder::Ref<IEffect> destroyingEffect;
    Velder::Ref<IEffect> swappingEffect;
    /// Of the last hit that reached it.
    Velder::Ref<HitContext> context;
    bool hasBeenCollected = false;
    bool destroying = false;

protected:
    /// The common destruction. It sets `destroying` before its first wait.
    Velder::Routine RunDestruction(Velder::Ref<HitContext> hit);

private:
    void PlayDestroyingEffect();
};

/// A content that shields everything else on its cell. A cell holds one at most.
class IBlock : public ISlotContent {
public:
    virtual bool CanItContainChip() const = 0;
};

/// A content of which a cell holds any number, beside its chip and its block.
class ISlotModifier : public ISlotContent {};
