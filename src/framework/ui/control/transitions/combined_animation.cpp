#include "framework/ui/control/transitions/combined_animation.h"

#include "engine/core/reflection/type_builder.h"

namespace Tessaro::GUIControl {

using namespace Velder;

namespace {

/// Steps one routine a frame at a time by hand, going into the routines that it nests as the engine would.
class Stepper {
public:
    explicit Stepper(Routine routine) { _stack.push_back(std::move(routine)); }

    /// Runs to the next wait, and says whether the routine still runs.
    bool Step() {
        if (!_stack.empty() && _stack.back().Current().GetKind() == Yielded::Kind::Condition &&
            !_stack.back().Current().IsConditionMet()) {
            return true;
        }
        while (!_stack.empty()) {
            const Routine top = _stack.back();
            if (!top.MoveNext()) {
                _stack.pop_back();
                continue;
            }
            const Yielded& wait = top.Current();
            if (wait.GetKind() == Yielded::Kind::Routine) {
                _stack.push_back(wait.Nested());
            } else if (wait.GetKind() != Yielded::Kind::Condition || !wait.IsConditionMet()) {
                return true;
            }
        }
        return false;
    }

private:
    std::vector<Routine> _stack;
};

} // namespace

void CombinedAnimation::Load(const Ref<VelderEntity>& entity) {
    for (const Ref<UIViewAnimation>& animation : _animations) {
        if (animation) {
            animation->Load(entity);
        }
    }
}

Routine CombinedAnimation::Animate() {
    std::vector<Stepper> running;
    for (const Ref<UIViewAnimation>& animation : _animations) {
        if (animation) {
            running.emplace_back(animation->Animate());
        }
    }
    while (!running.empty()) {
        for (std::size_t index = running.size(); index-- > 0;) {
            if (!running[index].Step()) {
                running.erase(running.begin() + static_cast<std::ptrdiff_t>(index));
            }
        }
        co_yield nullptr;
    }
}

void CombinedAnimationFactory::Describe(TypeBuilder<CombinedAnimationFactory>& type) {
    type.Field("Animations", &CombinedAnimationFactory::Animations);
}
VELDER_REGISTER(CombinedAnimationFactory);

Ref<UIViewAnimation> CombinedAnimationFactory::Create() const {
    if (Animations.empty()) {
        throw InvalidOperationException("Combined UIViewAnimation needs some simple animations to work properly");
    }
    std::vector<Ref<UIViewAnimation>> animations;
    for (const Ref<UIViewAnimationFactory>& factory : Animations) {
        animations.push_back(factory ? factory->Create() : nullptr);
    }
    return Make<CombinedAnimation>(std::move(animations));
}

} // namespace Tessaro::GUIControl
