/*
 * Converts vectors and matrices between the host's types and Bullet's, and forwards Bullet's debug
 * drawing to an IDebugDrawer.
 */
#pragma once

// For the physics layer's own sources, after the engine's headers.

#include "host/physics/j_vector.h"

namespace Host::Bullet {

inline btVector3 From(const JVector& v) {
    return {v.X, v.Y, v.Z};
}

inline JVector To(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// Elements go row by row both ways, so nothing is transposed: M12 becomes m[0][1], and To reads it
// back from there.
inline btMatrix3x3 From(const JMatrix& m) {
    return {m.M11, m.M12, m.M13, m.M21, m.M22, m.M23, m.M31, m.M32, m.M33};
}

inline JMatrix To(const btMatrix3x3& m) {
    return {m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0], m[2][1], m[2][2]};
}

/// Draws the engine's shapes through our drawer.
class DrawerAdapter final : public btIDebugDraw {
public:
    // The drawer is held by reference and must outlive the adapter.
    explicit DrawerAdapter(IDebugDrawer& drawer) : _drawer(drawer) {}

    void drawLine(const btVector3& from, const btVector3& to, const btVector3&) override {
        _drawer.DrawLine(To(from), To(to));
    }
    // Passes the triangle on whole, where the base class would draw three lines; colour and alpha
    // are dropped.
    void drawTriangle(const btVector3& v0, const btVector3& v1, const btVector3& v2, const btVector3&,
                      btScalar) override {
        _drawer.DrawTriangle(To(v0), To(v1), To(v2));
    }
    void drawContactPoint(const btVector3& point, const btVector3&, btScalar, int, const btVector3&) override {
        _drawer.DrawPoint(To(point));
    }
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int) override {}
    // Stays at wireframe, since setDebugMode ignores what it is given.
    int getDebugMode() const override { return DBG_DrawWireframe; }

private:
    IDebugDrawer& _drawer;
};

} // namespace Host::Bullet
