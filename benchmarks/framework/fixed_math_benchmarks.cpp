#include "../allocation_check.h"
#include "framework/simulation/fixed/fix64_bbox.h"
#include "framework/simulation/fixed/fix64_quaternion.h"

using namespace Tessaro::FixedMath;

namespace {

/// One step of a tumbling body: move it, turn it, refit its box and look along it.
void FixedBodyStep(benchmark::State& state) {
    Fix64Vector position{1, 5, -2};
    Fix64Vector velocity{3, 0, 2};
    const Fix64Vector gravity{0, -10, 0};
    const Fix64 dt = Fix64::One / Fix64{60};
    Fix64Quaternion orientation = Fix64Quaternion::Identity;
    Fix64Quaternion spin;
    Fix64Quaternion::CreateFromYawPitchRoll(Fix64Math::Deg2Rad(3), Fix64Math::Deg2Rad(-2), Fix64Math::Deg2Rad(1), spin);
    RunWithoutAllocating(state, [&] {
        velocity = velocity + gravity * dt;
        position = position + velocity * dt;
        if (position.y < Fix64::Zero) {
            velocity.y = -velocity.y;
        }
        orientation = orientation * spin;
        orientation.Normalize();
        const Fix64Matrix rotation = Fix64Matrix::CreateFromQuaternion(orientation);
        Fix64BBox hull{{-1, -1, -1}, {1, 2, 1}};
        hull.Transform(rotation);
        benchmark::DoNotOptimize(hull);
        benchmark::DoNotOptimize(Fix64QuaternionExtension::Forward(orientation));
        benchmark::DoNotOptimize(Fix64Quaternion::CreateFromMatrix(rotation));
    });
}
BENCHMARK(FixedBodyStep);

/// The two inverses and a product of a general matrix.
void FixedMatrixInverse(benchmark::State& state) {
    const Fix64Matrix matrix{2, 1, 0, 0, 3, 1, 1, 0, 4};
    RunWithoutAllocating(state, [&] {
        Fix64Matrix inverted;
        Fix64Matrix::Invert(matrix, inverted);
        benchmark::DoNotOptimize(inverted * Fix64Matrix::Inverse(matrix));
    });
}
BENCHMARK(FixedMatrixInverse);

/// A ray and a segment against a box, through all three slabs.
void FixedBoxRay(benchmark::State& state) {
    const Fix64BBox box{{2, -1, -1}, {3, 1, 1}};
    const Fix64Vector origin{0, 3, 0};
    const Fix64Vector direction{3, -3, 1};
    RunWithoutAllocating(state, [&] {
        benchmark::DoNotOptimize(box.RayIntersect(origin, direction));
        benchmark::DoNotOptimize(box.SegmentIntersect(origin, direction));
    });
}
BENCHMARK(FixedBoxRay);

} // namespace
