#pragma once

#include "engine/scene/component.h"
#include "engine/tween/curve_path.h"

namespace Velder {

/// A smooth line through its entity's children, in their order.
class Spline final : public Component {
public:
    static void Describe(TypeBuilder<Spline>& type);

    std::vector<Ref<Transform>> ControlPoints() const;
    /// In world space, through where the control points stand now.
    const CurvePath& Path() const;
    float Length() const { return Path().Length(); }

private:
    bool _closed = false;
    mutable std::vector<Vector3> _measuredPoints;
    mutable CurvePath _path;
};

} // namespace Velder
