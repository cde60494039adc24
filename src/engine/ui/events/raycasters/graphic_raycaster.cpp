#include "engine/ui/events/raycasters/graphic_raycaster.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/rect_transform_utility.h"

#include <algorithm>

namespace Velder {

VELDER_REGISTER(GraphicRaycaster);

void GraphicRaycaster::Raycast(const PointerEventData& pointer, std::vector<RaycastResult>& results) {
    const Ref<Canvas> root = RootCanvas();
    if (!root || !root->IsActiveAndEnabled()) {
        return;
    }
    const Ref<Camera> camera = root->EventCamera();
    // Watched from the root canvas rather than from the top of its hierarchy: what moves elsewhere under the top, as
    // the dragons and clouds beside an island's signs do in every frame, changes nothing that a pointer can hit here.
    const Transform& branch = *root->GetTransform();
    const Viewpoint viewpoint = ViewpointOf(*root, camera.Get());
    // Compared exactly: a pointer that moved at all is cast again.
    const bool samePosition =
        _last && _last->position.x == pointer.position.x && _last->position.y == pointer.position.y;
    if (!samePosition || _last->viewpoint != viewpoint || !StillHolds(branch, *_last)) {
        _last.emplace(Answer{.position = pointer.position,
                             .viewpoint = viewpoint,
                             .moment = Transform::Now(),
                             .structure = Transform::StructureVersion()});
        Cast(*root, camera, branch, *_last);
    }
    for (RaycastResult hit : _last->hits) {
        hit.index = static_cast<int>(results.size());
        results.push_back(hit);
    }
}

GraphicRaycaster::Viewpoint GraphicRaycaster::ViewpointOf(const Canvas& root, const Camera* camera) {
    return {.root = &root, .camera = camera, .view = Camera::ViewOf(camera)};
}

bool GraphicRaycaster::StillHolds(const Transform& branch, Answer& answer) {
    if (!branch.BranchChangedSince(answer.moment)) {
        return true;
    }
    // A hit is a pointer within the rectangle of a graphic that it may hit, as the graphics lie in the canvas's order:
    // what only moves or resizes graphics that no pointer hits, as a beating heart on a button does, changes none.
    const auto holdsATarget = [](const Transform& node) {
        return std::ranges::any_of(node.Entity()->Components(), [](const Component* component) {
            const auto* graphic = dynamic_cast<const Graphic*>(component);
            return graphic && graphic->RaycastTarget();
        });
    };
    if (answer.structure != Transform::StructureVersion() || !branch.OnlyPlacedSince(answer.moment, holdsATarget)) {
        return false;
    }
    answer.moment = Transform::Now();
    return true;
}

const std::vector<CanvasItem>& GraphicRaycaster::Items(const Canvas& root, const Transform& branch) {
    if (_itemsRoot != &root || branch.BranchChangedSince(_itemsMoment)) {
        _itemsRoot = &root;
        _itemsMoment = Transform::Now();
        CollectCanvasItems(root, _items);
    }
    return _items;
}

void GraphicRaycaster::Cast(const Canvas& root, const Ref<Camera>& camera, const Transform& branch, Answer& answer) {
    const Vector2 position = answer.position;
    const RectTransform& rootRect = *root.GetRectTransform();
    const std::optional<Vector2> point = RectTransformUtility::ScreenPointToLocalPoint(rootRect, position, camera);
    if (!point || (!camera && root.GetRenderMode() == RenderMode::WorldSpace)) {
        return;
    }

    // The whole canvas counts as being at one distance, as it does when it is drawn.
    RaycastResult result;
    result.raycaster = this;
    result.screenPosition = position;
    result.worldPosition = rootRect.TransformPoint(*point);
    result.worldNormal = -rootRect.Forward();
    result.distance = camera ? camera->WorldToViewportPoint(rootRect.Position()).z : 0;
    for (const auto& [graphic, renderer, state] : Items(root, branch)) {
        ++result.depth;
        const bool canBeHit = state.raycaster == this && graphic && graphic->RaycastTarget() && state.blocksRaycasts &&
                              (!state.clip || state.clip->Contains(*point));
        if (canBeHit && RectTransformUtility::ContainsScreenPoint(*graphic->GetRectTransform(), position, camera)) {
            result.entity = graphic->Entity();
            result.sortingLayer = state.sortedBy->SortingLayerId();
            result.sortingOrder = state.sortedBy->SortingOrder();
            answer.hits.push_back(result);
        }
    }
}

Ref<Camera> GraphicRaycaster::EventCamera() const {
    const Ref<Canvas> root = RootCanvas();
    return root ? root->EventCamera() : nullptr;
}

float GraphicRaycaster::Depth() const {
    return EventCamera() ? BaseRaycaster::Depth() : Maths::Infinity;
}

std::optional<int> GraphicRaycaster::CanvasDrawIndex() const {
    const Ref<Canvas> root = RootCanvas();
    return root ? root->DrawIndex() : 0;
}

Ref<Canvas> GraphicRaycaster::RootCanvas() const {
    // Asked at every cast and for every depth: the canvas beside it is looked for again only once the hierarchy's
    // structure has changed.
    if (!_canvasStructure || *_canvasStructure != Transform::StructureVersion()) {
        _canvas = GetComponent<Canvas>();
        _canvasStructure = Transform::StructureVersion();
    }
    const Ref<Canvas> canvas = _canvas;
    return canvas ? canvas->RootCanvas() : nullptr;
}

} // namespace Velder
