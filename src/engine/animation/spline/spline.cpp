/*
 * Offers an entity's children as the control points of a Catmull-Rom path.
 */
#include "engine/animation/spline/spline.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/scene/transform.h"

namespace Velder {

void Spline::Describe(TypeBuilder<Spline>& type) {
    type.Field("closed", &Spline::_closed);
}
VELDER_REGISTER(Spline);

std::vector<Ref<Transform>> Spline::ControlPoints() const {
    return GetTransform()->Children();
}

const CurvePath& Spline::Path() const {
    constexpr int samplesPerSegment = 24;
    std::vector<Vector3> points;
    for (const Transform* point : GetTransform()->ChildList()) {
        points.push_back(point->Position());
    }
    // Building the path is saved while the points stay the same. The reference returned is to the
    // cached path, so a later call can change what it shows.
    if (points != _measuredPoints) {
        _path = CurvePath(points, PathType::CatmullRom, _closed, samplesPerSegment);
        _measuredPoints = std::move(points);
    }
    return _path;
}

} // namespace Velder
