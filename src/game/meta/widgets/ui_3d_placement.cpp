#include "game/meta/widgets/ui_3d_placement.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/scene/kept_search.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/rect_transform_utility.h"
#include "framework/ui/control/layers/ui_3d_camera.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace Velder;

void UI3DPlacement::Describe(TypeBuilder<UI3DPlacement>& type) {}
VELDER_REGISTER(UI3DPlacement);

namespace {

/// How many pixels of the screen a hundred world units across the camera's view take at `depth` before it; without a
/// camera, as for an overlay canvas, world units are pixels.
float PixelsPerHundredUnits(const Ref<Camera>& camera, Vector2 screenPoint, float depth) {
    if (!camera) {
        return 100;
    }
    const Vector3 from = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, depth});
    const Vector3 to = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y + 100, depth});
    const float units = (to - from).Magnitude();
    return units > 0 ? 100 * 100 / units : 0;
}

float DepthBefore(const Ref<Camera>& camera, Vector3 point) {
    const Ref<Transform>& eye = camera->GetTransform();
    return Vector3::Dot(point - eye->Position(), eye->Forward());
}

} // namespace

Ref<Camera> UI3DPlacement::DrawingCamera(int layer) {
    // Asked by every piece of 3D content after every frame's updates: a search through all the loaded scenes is made
    // again only once a camera has been enabled or disabled, or the one found has stopped drawing the layer; while
    // none is found, also once the hierarchy's structure has changed, as when a camera is given its marker.
    static std::vector<std::pair<int, KeptSearch<Weak<Camera>>>> kept;
    auto known = std::ranges::find(kept, layer, &std::pair<int, KeptSearch<Weak<Camera>>>::first);
    if (known == kept.end()) {
        known = kept.insert(kept.end(), {layer, {}});
    }
    const auto read = [](const Weak<Camera>& camera) {
        return KeptSearch<Weak<Camera>>::Readings{Camera::EnabledVersion(), camera ? 0 : Transform::StructureVersion()};
    };
    const auto search = [&] {
        for (const Ref<UI3DCamera>& marker : FindObjectsOfType<UI3DCamera>()) {
            const Ref<Camera> camera = marker->GetComponent<Camera>();
            if (camera && camera->IsActiveAndEnabled() && camera->cullingMask.Contains(layer)) {
                return Weak<Camera>(camera);
            }
        }
        return Weak<Camera>();
    };
    const auto stillHolds = [&](const Weak<Camera>& found) {
        if (!found) {
            return true;
        }
        const Ref<Camera> camera = found;
        return camera->IsActiveAndEnabled() && camera->cullingMask.Contains(layer) &&
               camera->GetComponent<UI3DCamera>();
    };
    return Ref<Camera>(known->second.Get(read, search, stillHolds));
}

void UI3DPlacement::Awake() {
    _authoredPosition = GetTransform()->LocalPosition();
    _authoredScale = GetTransform()->LocalScale();
}

void UI3DPlacement::LateUpdate() {
    Follow();
}

void UI3DPlacement::Follow() {
    const Ref<Transform>& transform = GetTransform();
    const Ref<Transform> parent = transform->Parent();
    const Ref<Camera> drawing = DrawingCamera(Entity()->Layer());
    if (!parent || !drawing) {
        return;
    }
    // Content outside a canvas has no flat place to be seen at.
    const Ref<Canvas> canvas = Entity()->GetComponentInParent<Canvas>();
    if (!canvas) {
        return;
    }
    const Ref<Camera> flat = canvas->RootCanvas()->EventCamera();
    // Where a flat picture at the authored place would be seen, and at what depth the content stands.
    const Vector3 place = parent->TransformPoint(_authoredPosition);
    const Vector2 seen = RectTransformUtility::WorldToScreenPoint(flat, place);
    const float depth = DepthBefore(drawing, place);
    if (depth <= 0 || flat == drawing) {
        return;
    }
    const float shown = PixelsPerHundredUnits(drawing, seen, depth);
    const float pictured = PixelsPerHundredUnits(flat, seen, flat ? DepthBefore(flat, place) : 0);
    if (shown <= 0) {
        return;
    }
    transform->SetPosition(drawing->ScreenToWorldPoint({seen.x, seen.y, depth}));
    transform->SetLocalScale(_authoredScale * (pictured / shown));
}
