#pragma once

#include "engine/core/maths/color.h"
#include "engine/scene/velder_behaviour.h"
#include "framework/simulation/navigation/nav_mesh_query.h"

#include <functional>

namespace Tessaro::Navigation {

/// Outlines polygons and found paths for a developer's eyes.
class IPathfindingDebugger {
public:
    virtual ~IPathfindingDebugger() = default;

    virtual void SetColor(float r, float g, float b, float a) = 0;
    /// Nothing for a reference the mesh does not know.
    virtual void DrawNavPoly(const Velder::Ref<TiledNavMesh>& navMesh, int navPolyRef) = 0;
    virtual void DrawNavPoly(const NavTile& tile, const NavPoly& navPoly) = 0;
    virtual void DrawNavMesh(const Velder::Ref<TiledNavMesh>& navMesh) = 0;
    virtual void DrawStraightPath(const StraightPath& straightPath) = 0;
};

/// Draws with the engine's debug lines, which last one frame.
class PathfindingVelderDebugger final : public Velder::Object, public IPathfindingDebugger {
public:
    /// When set, only the polygons it accepts are drawn.
    std::function<bool(const NavPoly&)> NavPolyConditionalDraw;

    void SetColor(float r, float g, float b, float a) override;
    void DrawNavPoly(const Velder::Ref<TiledNavMesh>& navMesh, int navPolyRef) override;
    void DrawNavPoly(const NavTile& tile, const NavPoly& navPoly) override;
    void DrawNavMesh(const Velder::Ref<TiledNavMesh>& navMesh) override;
    void DrawStraightPath(const StraightPath& straightPath) override;
    static Velder::Vector3 GetVelderPoint(int i, const StraightPath& straightPath);

private:
    Velder::Color _color = Velder::Color::Red;
};

/// Draws a whole mesh every frame. Its child entities are switched off when it wakes.
class NavMeshDebugDrawer final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<NavMeshDebugDrawer>& type);

    /// For an editor's eyes only.
    float AgentHeight = 2;
    float AgentRadius = 0.6f;
    Velder::Color Color = Velder::Color::Red;
    bool DebugDraw = true;

    const Velder::Ref<TiledNavMesh>& NavMesh() const { return _navMesh; }
    void SetNavMesh(Velder::Ref<TiledNavMesh> navMesh) { _navMesh = std::move(navMesh); }

private:
    void Awake() override;
    void Update() override;

    Velder::Ref<TiledNavMesh> _navMesh;
    Velder::Ref<PathfindingVelderDebugger> _debugger;
};

} // namespace Tessaro::Navigation
