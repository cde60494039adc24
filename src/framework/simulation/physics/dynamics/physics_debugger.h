/*
 * Extends the physics library's drawer with coloured lines, triangles and solid shapes, and gives
 * two implementations: one that ignores every call and one that draws through the engine. Both
 * also derive from `Velder::Object`, and a `PhysicsRigidBody` takes its debugger as a `Ref` to the
 * interface. Code that draws can thus work against the interface and leave the choice between
 * output and silence to whoever supplies the object.
 */
#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/object.h"
#include "host/physics/debug_drawer.h"

namespace Tessaro::Physics {

/// Draws physics geometry as wireframe lines, for development views. Colours are vectors of red, green and blue;
/// `upAxis` is 0, 1 or 2 for the local x, y or z axis.
class IPhysicsDebugger : public Host::IDebugDrawer {
public:
    // This overload and the triangle ones below would hide the base's uncoloured forms from
    // callers that hold an `IPhysicsDebugger`. The using declarations at the end of the class
    // bring them back, so they must stay as long as the names are shared.
    virtual void DrawLine(const Host::JVector& from, const Host::JVector& to, const Host::JVector& color) = 0;
    /// `size` acts as half extents.
    virtual void DrawBox(const Host::JVector& position, const Host::JQuaternion& rotation, const Host::JVector& size,
                         const Host::JVector& color) = 0;
    // Takes no rotation, since turning a sphere changes nothing.
    virtual void DrawSphere(const Host::JVector& p, float radius, const Host::JVector& color) = 0;
    // Has one normal for each vertex, and a separate alpha because the colour vector has room for
    // three channels only.
    virtual void DrawTriangle(const Host::JVector& v0, const Host::JVector& v1, const Host::JVector& v2,
                              const Host::JVector& n0, const Host::JVector& n1, const Host::JVector& n2,
                              const Host::JVector& color, float alpha) = 0;
    // The fourth vector is the colour, not another vertex. The base's form with three vectors
    // takes no colour, so the number of arguments decides which one is called.
    virtual void DrawTriangle(const Host::JVector& v0, const Host::JVector& v1, const Host::JVector& v2,
                              const Host::JVector& color) = 0;
    // Half the height is expected here and in `DrawCylinder`, but `DrawCone` expects all of it.
    // Passing a full height here would draw the shape too long.
    virtual void DrawCapsule(float radius, float halfHeight, int upAxis, const Host::JVector& position,
                             const Host::JQuaternion& rotation, const Host::JVector& color) = 0;
    virtual void DrawCylinder(float radius, float halfHeight, int upAxis, const Host::JVector& position,
                              const Host::JQuaternion& rotation, const Host::JVector& color) = 0;
    virtual void DrawCone(float radius, float height, int upAxis, const Host::JVector& position,
                          const Host::JQuaternion& rotation, const Host::JVector& color) = 0;
    // A plane has no extent to pass: its normal and constant describe it, and the position and
    // rotation place it.
    virtual void DrawPlane(const Host::JVector& planeNormal, float planeConst, const Host::JVector& position,
                           const Host::JQuaternion& rotation, const Host::JVector& color) = 0;

    using Host::IDebugDrawer::DrawLine;
    using Host::IDebugDrawer::DrawTriangle;
};

/// Draws nothing.
class EmptyPhysicsDebugger final : public Velder::Object, public IPhysicsDebugger {
public:
    // Serves where a debugger is expected but no output is wanted, so the caller needs no test for
    // null. Each pure method of the interface needs an empty body here, or the class would be
    // abstract and could not be created; a method added to the interface must be added here as
    // well.
    void DrawLine(const Host::JVector&, const Host::JVector&) override {}
    void DrawPoint(const Host::JVector&) override {}
    void DrawTriangle(const Host::JVector&, const Host::JVector&, const Host::JVector&) override {}
    void DrawLine(const Host::JVector&, const Host::JVector&, const Host::JVector&) override {}
    void DrawBox(const Host::JVector&, const Host::JQuaternion&, const Host::JVector&, const Host::JVector&) override {}
    void DrawSphere(const Host::JVector&, float, const Host::JVector&) override {}
    void DrawTriangle(const Host::JVector&, const Host::JVector&, const Host::JVector&, const Host::JVector&,
                      const Host::JVector&, const Host::JVector&, const Host::JVector&, float) override {}
    void DrawTriangle(const Host::JVector&, const Host::JVector&, const Host::JVector&, const Host::JVector&) override {
    }
    void DrawCapsule(float, float, int, const Host::JVector&, const Host::JQuaternion&, const Host::JVector&) override {
    }
    void DrawCylinder(float, float, int, const Host::JVector&, const Host::JQuaternion&,
                      const Host::JVector&) override {}
    void DrawCone(float, float, int, const Host::JVector&, const Host::JQuaternion&, const Host::JVector&) override {}
    void DrawPlane(const Host::JVector&, float, const Host::JVector&, const Host::JQuaternion&,
                   const Host::JVector&) override {}
};

/// Draws with the game engine's debug lines, which last one frame.
class VelderPhysicsDebugger final : public Velder::Object, public IPhysicsDebugger {
public:
    /// In green.
    void DrawLine(const Host::JVector& start, const Host::JVector& end) override;
    /// A sphere of radius 1, in green.
    void DrawPoint(const Host::JVector& pos) override;
    // In green, as three edges.
    void DrawTriangle(const Host::JVector& pos1, const Host::JVector& pos2, const Host::JVector& pos3) override;
    // The class's own edges pass through here: the green line and each side of a triangle. The
    // other shapes are left to the drawing utility, so a change here does not reach them.
    void DrawLine(const Host::JVector& from, const Host::JVector& to, const Host::JVector& color) override;
    void DrawBox(const Host::JVector& position, const Host::JQuaternion& rotation, const Host::JVector& size,
                 const Host::JVector& color) override;
    // The radius is used along all three axes, with no rotation.
    void DrawSphere(const Host::JVector& p, float radius, const Host::JVector& color) override;
    /// Normals and alpha are not drawn.
    void DrawTriangle(const Host::JVector& v0, const Host::JVector& v1, const Host::JVector& v2,
                      const Host::JVector& n0, const Host::JVector& n1, const Host::JVector& n2,
                      const Host::JVector& color, float alpha) override;
    // Draws the outline only, one line for each side.
    void DrawTriangle(const Host::JVector& v0, const Host::JVector& v1, const Host::JVector& v2,
                      const Host::JVector& color) override;
    void DrawCapsule(float radius, float halfHeight, int upAxis, const Host::JVector& position,
                     const Host::JQuaternion& rotation, const Host::JVector& color) override;
    void DrawCylinder(float radius, float halfHeight, int upAxis, const Host::JVector& position,
                      const Host::JQuaternion& rotation, const Host::JVector& color) override;
    // `height` is the whole height, not half as for the two shapes above.
    void DrawCone(float radius, float height, int upAxis, const Host::JVector& position,
                  const Host::JQuaternion& rotation, const Host::JVector& color) override;
    void DrawPlane(const Host::JVector& planeNormal, float planeConst, const Host::JVector& position,
                   const Host::JQuaternion& rotation, const Host::JVector& color) override;

    // The two conversions are static, so a caller can make a colour argument without having a
    // debugger. They are not exact inverses: this one drops alpha.
    static Host::JVector VectorFromColor(const Velder::Color& c);
    // The result has an alpha of 1, and channels are passed on without clamping.
    static Velder::Color ColorFromVector(const Host::JVector& v);
};

} // namespace Tessaro::Physics
