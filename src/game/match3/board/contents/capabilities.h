#pragma once

#include "engine/scene/routine.h"
#include "game/match3/board/contents/item_color.h"

#include <string>
#include <vector>

class LevelDesign;
class Slot;
class SlotContent;
class SlotSettings;

/// A content whose layers are peeled by hits, one at a time.
class ILayered {
public:
    virtual ~ILayered() = default;
    /// The most that it can have.
    virtual int GetLayerCount() const = 0;
    /// Shows that this many are left.
    virtual void OnChangeLayer(int layer) = 0;
    virtual int DestroyLayerReward() const = 0;

    int layer = 0;
};

/// A content that a hit can destroy. `ISlotContent::destroying` says whether that has begun.
class IDestroyable {
public:
    virtual ~IDestroyable() = default;
    /// Its own animation, which the common destruction waits for.
    virtual Velder::Routine Destroying() = 0;
    virtual int DestroyReward() const = 0;
};

/// A content with a colour. `ISlotContent::Repaint` changes the colour and the look together.
class IColored {
public:
    virtual ~IColored() = default;

    ItemColor color = ItemColor::Red;
};

/// Names the clips that a component asks its `ContentAnimator` for.
class IAnimated {
public:
    virtual ~IAnimated() = default;
    virtual std::vector<std::string> GetAnimationNames() const = 0;
};

/// Names the sounds that a component asks its `ContentSound` for.
class ISounded {
public:
    virtual ~ISounded() = default;
    virtual std::vector<std::string> GetSoundNames() const = 0;
};

/// A content that finishes its set-up once it stands on its cell.
class INeedToBeSetup {
public:
    virtual ~INeedToBeSetup() = default;
    /// For a content of the level design.
    virtual void OnSetupByContentInfo(const Velder::Ref<Slot>& slot, const Velder::Ref<SlotContent>& info) = 0;
    /// For one that is placed during play.
    virtual void OnSetup(const Velder::Ref<Slot>& slot) = 0;
};

/// Marks the ordinary contents, which a new cell of a design gets by default.
class IDefaultSlotContent {
public:
    virtual ~IDefaultSlotContent() = default;
    virtual bool CanBeSetInNewSlot(const Velder::Ref<LevelDesign>& design,
                                   const Velder::Ref<SlotSettings>& slot) const = 0;
};
