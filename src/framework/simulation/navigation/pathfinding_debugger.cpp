/*
 * Draws navigation polygons and straight paths as debug lines in the colour set last. The mesh and
 * reference forms both end in the DrawNavPoly overload that takes a tile, so the
 * NavPolyConditionalDraw filter holds for them too. NavMeshDebugDrawer creates its debugger in
 * Awake and uses it in Update, where it draws the mesh given through SetNavMesh.
 */
#include "framework/simulation/navigation/pathfinding_debugger.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/debug_lines.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "framework/simulation/navigation/navmesh_build_utils.h"
#include "framework/simulation/navigation/pathfinding_velder_utils.h"

namespace Tessaro::Navigation {

using VelderModelExtensions::ToVelder;

void PathfindingVelderDebugger::SetColor(float r, float g, float b, float a) {
    _color = {r, g, b, a};
}

void PathfindingVelderDebugger::DrawNavPoly(const Velder::Ref<TiledNavMesh>& navMesh, int navPolyRef) {
    Velder::Ref<NavTile> tile;
    int index = 0;
    if (navMesh->TryGetTileAndPolyByRef(navPolyRef, tile, index)) {
        DrawNavPoly(*tile, tile->Polys[index]);
    }
}

void PathfindingVelderDebugger::DrawNavPoly(const NavTile& tile, const NavPoly& navPoly) {
    if (NavPolyConditionalDraw && !NavPolyConditionalDraw(navPoly)) {
        return;
    }
    const int count = navPoly.VertexCount;
    for (int i = 0; i < count; ++i) {
        // The remainder closes the outline: four corners give the edges 0-1, 1-2, 2-3 and 3-0.
        // With no corners the loop does not run, so there is no division by zero.
        Velder::DebugLines::DrawLine(ToVelder(tile.Verts[navPoly.Vertices[i]]),
                                     ToVelder(tile.Verts[navPoly.Vertices[(i + 1) % count]]), _color);
    }
}

void PathfindingVelderDebugger::DrawNavMesh(const Velder::Ref<TiledNavMesh>& navMesh) {
    NavMeshExtension::IteratePolys(navMesh, [this](NavTile& tile, NavPoly& poly) { DrawNavPoly(tile, poly); });
}

void PathfindingVelderDebugger::DrawStraightPath(const StraightPath& straightPath) {
    // A path of n corners gives n - 1 lines; an empty path or a single corner draws nothing.
    for (int i = 0; i + 1 < straightPath.Count(); ++i) {
        Velder::DebugLines::DrawLine(GetVelderPoint(i, straightPath), GetVelderPoint(i + 1, straightPath), _color);
    }
}

Velder::Vector3 PathfindingVelderDebugger::GetVelderPoint(int i, const StraightPath& straightPath) {
    return ToVelder(straightPath.Vertices[i].Position);
}

// The mesh is not among the described fields and has to be supplied in code.
void NavMeshDebugDrawer::Describe(Velder::TypeBuilder<NavMeshDebugDrawer>& type) {
    type.Field("AgentHeight", &NavMeshDebugDrawer::AgentHeight);
    type.Field("AgentRadius", &NavMeshDebugDrawer::AgentRadius);
    type.Field("Color", &NavMeshDebugDrawer::Color);
    type.Field("DebugDraw", &NavMeshDebugDrawer::DebugDraw);
}
VELDER_REGISTER(NavMeshDebugDrawer);

void NavMeshDebugDrawer::Awake() {
    _debugger = Velder::Make<PathfindingVelderDebugger>();
    for (const Velder::Ref<Velder::Transform>& child : GetTransform()->Children()) {
        child->Entity()->SetActive(false);
    }
}

void NavMeshDebugDrawer::Update() {
    if (DebugDraw && _navMesh) {
        // The colour is copied on each update, so a change to Color shows at the next drawing.
        _debugger->SetColor(Color.r, Color.g, Color.b, Color.a);
        _debugger->DrawNavMesh(_navMesh);
    }
}

} // namespace Tessaro::Navigation
