#pragma once

#include "framework/ui/control/transitions/ui_view_animation.h"

#include <vector>

namespace Tessaro::GUIControl {

/// Plays several transitions side by side, until the last has ended.
class CombinedAnimation final : public UIViewAnimation {
public:
    explicit CombinedAnimation(std::vector<Velder::Ref<UIViewAnimation>> animations)
        : _animations(std::move(animations)) {}

    void Load(const Velder::Ref<Velder::VelderEntity>& entity) override;
    Velder::Routine Animate() override;

private:
    std::vector<Velder::Ref<UIViewAnimation>> _animations;
};

class CombinedAnimationFactory final : public UIViewAnimationFactory {
public:
    static void Describe(Velder::TypeBuilder<CombinedAnimationFactory>& type);

    /// Throws when there is nothing to combine.
    Velder::Ref<UIViewAnimation> Create() const override;

    std::vector<Velder::Ref<UIViewAnimationFactory>> Animations;
};

} // namespace Tessaro::GUIControl
