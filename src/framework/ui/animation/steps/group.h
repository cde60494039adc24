#pragma once

#include "framework/ui/animation/steps/step.h"

#include <vector>

namespace Velder {
class Transform;
class Type;
} // namespace Velder

namespace Tessaro::GUIAnimation {

/// A step that holds steps. They are components of one child entity of its own, the items root, so that the entities
/// below an animation mirror its tree.
class Group : public Step {
public:
    static void Describe(Velder::TypeBuilder<Group>& type);

    /// Made when it is missing.
    const Velder::Ref<Velder::Transform>& ItemsRoot();
    /// Read from the items root when the list is empty.
    const std::vector<Velder::Ref<Step>>& AnimItems();

    void Refresh() override;
    void OnRemoved() override;
    void SaveValuesAt(float localTimeNormalized) override;
    /// `other` must be a group; its children are copied too.
    void Copy(Step& other) override;
    void Invert(bool invertTime) override;
    void Init(const Velder::Ref<GUIAnimation::Animation>& animation, const Velder::Ref<Step>& parent) override;

    void CopyCollection(Group& other);
    /// Named after the type when the name is empty.
    Velder::Ref<Step> AddAnimationItem(const Velder::Type& type, std::string name);
    Velder::Ref<Step> AddAndCopyAnimationItem(Step& animItem, const Velder::Ref<Step>& newParent);
    /// Copies the steps where they stand in time, each on a free lane; with `calculateContainerTime` the group first
    /// spans them all.
    void AddAndCopyAnimationItems(std::vector<Velder::Ref<Step>> animItems, bool calculateContainerTime);
    /// The lowest lane from `min` below `max` that no child takes; `max` when all are taken.
    int GetFirstFreeSlot(int min, int max);
    void RemoveAnimItem(const Velder::Ref<Step>& item);
    bool ContainsAnimItem(const Velder::Ref<Step>& item);
    /// For the root as it is first played: spans exactly the animation's ending time, the children keeping their
    /// times in seconds.
    void OnAnimationStartPlaying();

    /// A copy of the source's child in the target, or none when it is not the source's child.
    template <class T>
    static Velder::Ref<T> CopyItem(Group& target, Group& source, const Velder::Ref<T>& sourceItem, bool isRecursive) {
        return CopyChild(target, source, sourceItem, Velder::TypeOf<T>()).template As<T>();
    }
    template <class T>
    static Velder::Ref<T> MoveItem(Group& target, Group& source, const Velder::Ref<T>& sourceItem) {
        const Velder::Ref<T> copy = CopyItem(target, source, sourceItem, false);
        if (copy) {
            source.RemoveAnimItem(sourceItem);
        }
        return copy;
    }

protected:
    void SetOrCreateItemsRoot();
    /// Refreshes and initialises the owning animation, when there is one.
    void RefreshAnimation();
    void InitAnimation();
    /// Drops the list, so that it is read again.
    void ForgetItems() { _animItems.clear(); }
    void ForgetItemsRoot() { _itemsRoot = nullptr; }

private:
    static Velder::Ref<Step> CopyChild(Group& target, Group& source, const Velder::Ref<Step>& sourceItem,
                                       const Velder::Type& type);

    Velder::Ref<Velder::Transform> _itemsRoot;
    std::vector<Velder::Ref<Step>> _animItems;
};

} // namespace Tessaro::GUIAnimation
