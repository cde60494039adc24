#pragma once

#include "engine/core/asset.h"
#include "engine/core/reflection/type.h"
#include "engine/scene/routine.h"

namespace Velder {
class VelderEntity;
}

namespace Tessaro::GUIControl {

/// A transition of a view. Siblings may share one, so it is bound to its entity anew before each play.
class UIViewAnimation : public Velder::Object {
public:
    virtual void Load(const Velder::Ref<Velder::VelderEntity>& entity) = 0;
    virtual Velder::Routine Animate() = 0;
};

/// The settings of a transition as an asset.
class UIViewAnimationFactory : public Velder::Asset {
public:
    virtual Velder::Ref<UIViewAnimation> Create() const = 0;
};

} // namespace Tessaro::GUIControl
