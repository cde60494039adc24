/*
 * Steps a bouncing, spinning body with Fix64 arithmetic and appends the raw bits of its state to a
 * byte list. Each step feeds the next, so a difference in one operation carries into later output.
 * The inputs are integers and quotients of integers, which keeps floating point out of the run.
 * Every fiftieth step also exercises the costlier matrix, quaternion and angle functions.
 */
#include "scripted_run.h"

#include "framework/simulation/fixed/fix64_bbox.h"
#include "framework/simulation/fixed/fix64_quaternion.h"

namespace Testing {

using namespace Tessaro::FixedMath;

namespace {

void Put(std::vector<std::uint8_t>& bytes, Fix64 value) {
    // Shifting an unsigned copy puts the lowest byte first whatever the machine's byte order. The
    // number 1, raw 2^32, becomes four zero bytes, a 1 and three more zeros.
    const auto raw = static_cast<std::uint64_t>(value.RawValue());
    for (int shift = 0; shift < 64; shift += 8) {
        bytes.push_back(static_cast<std::uint8_t>(raw >> shift));
    }
}

void Put(std::vector<std::uint8_t>& bytes, const Fix64Vector& value) {
    Put(bytes, value.x);
    Put(bytes, value.y);
    Put(bytes, value.z);
}

void BounceOffWall(Fix64& position, Fix64& speed, Fix64 min, Fix64 max) {
    if (position < min || position > max) {
        // Moving the body back onto the wall keeps the next step from finding it outside and
        // reversing its speed again. A position exactly on a limit does not count as outside.
        position = Fix64Math::Clamp(position, min, max);
        speed = -speed;
    }
}

} // namespace

std::vector<std::uint8_t> FixedScriptedRun(int steps) {
    const Fix64 dt = Fix64::One / Fix64{60};
    const Fix64Vector gravity{Fix64{0}, Fix64{-981} / Fix64{100}, Fix64{0}};
    const Fix64BBox room{{-10, 0, -10}, {10, 20, 10}};
    Fix64Vector position{1, 15, -2};
    Fix64Vector velocity = Fix64Vector{Fix64{3}, Fix64{0}, Fix64{7} / Fix64{3}};
    Fix64Quaternion orientation = Fix64Quaternion::Identity;
    Fix64Quaternion spin;
    Fix64Quaternion::CreateFromYawPitchRoll(Fix64Math::Deg2Rad(3), Fix64Math::Deg2Rad(-2), Fix64Math::Deg2Rad(1), spin);
    const Fix64 restitution = Fix64{9} / Fix64{10};

    std::vector<std::uint8_t> bytes;
    for (int step = 0; step < steps; ++step) {
        // Velocity changes before position, so the first step already falls by 9.81 / 3600.
        // Swapping the two lines would change the recorded bytes.
        velocity = velocity + gravity * dt;
        position = position + velocity * dt;
        if (position.y < room.Min.y) {
            position.y = room.Min.y;
            velocity.y = -velocity.y * restitution;
        }
        BounceOffWall(position.x, velocity.x, room.Min.x, room.Max.x);
        BounceOffWall(position.z, velocity.z, room.Min.z, room.Max.z);
        orientation = orientation * spin;
        // Repeated products drift away from unit length through rounding, so the orientation is
        // brought back every step.
        orientation.Normalize();

        const Fix64Matrix rotation = Fix64Matrix::CreateFromQuaternion(orientation);
        // Starting from the same box each step keeps one rotation's result from growing into the
        // next.
        Fix64BBox hull{{-1, -1, -1}, {1, 2, 1}};
        hull.Transform(rotation);
        const Fix64Vector forward = Fix64QuaternionExtension::Forward(orientation);
        Put(bytes, position);
        Put(bytes, forward);
        Put(bytes, hull.Max);
        // Step 0 qualifies too. An ordinary step adds 72 bytes and one of these adds 96 more, so a
        // run of one step gives 168.
        if (step % 50 == 0) {
            const Fix64Matrix look = Fix64Matrix::CreateFromLookAt(position, Fix64Vector{3, 1, 4});
            const Fix64Matrix inverse = Fix64Matrix::Inverse(rotation * look);
            const Fix64Quaternion back = Fix64Quaternion::CreateFromMatrix(rotation);
            Put(bytes, Fix64Vector::Transform(position, inverse));
            Put(bytes, Fix64Vector{back.x, back.y, back.z});
            Put(bytes, back.w);
            Put(bytes, Fix64Vector::Distance(position, forward));
            Put(bytes, (position % forward).Normalized());
            Put(bytes, Fix64::Atan2(forward.x, forward.z));
        }
    }
    return bytes;
}

} // namespace Testing
