#include "launcher/driver/screen_reader.h"

#include "engine/core/text/format.h"
#include "engine/core/text/strings.h"
#include "engine/render/camera.h"
#include "engine/render/colliders/collider.h"
#include "engine/render/screen.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/execute_events.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/widgets/selectable.h"

using namespace Velder;

namespace ScreenReader {

namespace {

bool IsNamed(const Transform& transform, std::string_view name) {
    const std::string& own = transform.Name();
    return own == name || (own.find("(Clone)") != std::string::npos && Strings::Replace(own, "(Clone)", "") == name);
}

bool Matches(const Ref<Transform>& transform, std::vector<std::string> steps) {
    if (steps.empty() || !IsNamed(*transform, steps.back())) {
        return false;
    }
    for (Ref<Transform> node = transform; node && !steps.empty(); node = node->Parent()) {
        if (IsNamed(*node, steps.back())) {
            steps.pop_back();
        }
    }
    return steps.empty();
}

/// In the engine's screen coordinates.
std::optional<Rect> AreaOnScreen(const VelderEntity& entity) {
    if (const Ref<RectTransform> rect = entity.GetComponent<RectTransform>()) {
        return RectTransformUtility::ScreenRect(*rect);
    }
    const Ref<Camera> camera = Camera::Main();
    if (!camera) {
        return std::nullopt;
    }
    const Ref<Collider> collider = entity.GetComponentInChildren<Collider>();
    const Vector3 middle = collider ? collider->WorldBounds().center : entity.GetTransform()->Position();
    const Vector2 point = camera->WorldToScreenPoint(middle).XY();
    constexpr Vector2 Reach{30, 30};
    return Rect::MinMax(point - Reach, point + Reach);
}

Ref<VelderEntity> HitAt(Vector2 point) {
    const Ref<EventSystem> system = EventSystem::Current();
    if (!system || !Rect::MinMax({}, Screen::Size()).Contains(point)) {
        return nullptr;
    }
    const std::vector<RaycastResult> hits = system->RaycastAll(point);
    return hits.empty() ? nullptr : Ref<VelderEntity>(hits.front().entity);
}

bool TakesClicks(const Ref<VelderEntity>& entity) {
    const Ref<Selectable> widget = entity->GetComponent<Selectable>();
    return (ExecuteEvents::CanHandleEvent<IPointerClickHandler>(entity) ||
            ExecuteEvents::CanHandleEvent<IPointerDownHandler>(entity)) &&
           (!widget || widget->IsInteractable());
}

void AppendTree(const Transform& transform, int depth, std::string& tree) {
    const Ref<VelderEntity> entity = transform.Entity();
    tree += std::string(depth * 2, ' ') + entity->Name();
    if (const Ref<Label> label = entity->GetComponent<Label>(); label && label->IsEnabled()) {
        tree += " \"" + Strings::Replace(label->Text(), "\n", "\\n") + "\"";
    }
    if (TakesClicks(entity)) {
        const std::optional<Vector2> point = TapPoint(entity);
        tree += point ? Format(" [tap {0:F0} {1:F0}]", point->x, point->y) : " [covered]";
    }
    tree += '\n';
    for (const Transform* child : transform.ChildList()) {
        if (child->Entity()->IsActiveSelf()) {
            AppendTree(*child, depth + 1, tree);
        }
    }
}

} // namespace

std::vector<Ref<VelderEntity>> FindAll(std::string_view path) {
    const std::vector<std::string> steps = Strings::Split(path, '/', true);
    std::vector<Ref<VelderEntity>> found;
    for (const Ref<Transform>& transform : FindObjectsOfType<Transform>()) {
        // A name may hold slashes itself, as the map's buildings do: then the whole path is that name.
        if ((!steps.empty() && transform->Name().starts_with(steps.back()) && Matches(transform, steps)) ||
            (steps.size() > 1 && IsNamed(*transform, path))) {
            found.push_back(transform->Entity());
        }
    }
    return found;
}

std::optional<Vector2> TapPoint(const Ref<VelderEntity>& entity) {
    const std::optional<Rect> area = AreaOnScreen(*entity);
    if (!area) {
        return std::nullopt;
    }
    constexpr Vector2 Places[] = {{.5f, .5f}, {.5f, .2f}, {.5f, .8f}, {.2f, .5f}, {.8f, .5f}, {.05f, .05f}};
    for (const Vector2 place : Places) {
        const Vector2 point = area->Min() + area->Size() * place;
        const Ref<VelderEntity> hit = HitAt(point);
        const Ref<VelderEntity> handler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
        const bool takenByAChild = handler && handler != entity && TakesClicks(entity);
        if (hit && hit->GetTransform()->IsChildOf(entity->GetTransform()) && !takenByAChild) {
            return Flip(point);
        }
    }
    return std::nullopt;
}

std::string DescribeObstacle(const Ref<VelderEntity>& entity) {
    const std::optional<Rect> area = AreaOnScreen(*entity);
    const Ref<VelderEntity> hit = area ? HitAt(area->Center()) : nullptr;
    return hit ? hit->Path() : "nothing";
}

std::vector<Ref<VelderEntity>> Tappables(const Ref<VelderEntity>& within) {
    if (within && !within->IsActiveInHierarchy()) {
        return {};
    }
    // Whether a point reaches an entity takes raycasts over every canvas, so the cheap tests go first.
    const std::vector<Ref<Transform>> candidates =
        within ? within->GetComponentsInChildren<Transform>() : FindObjectsOfType<Transform>();
    std::vector<Ref<VelderEntity>> found;
    for (const Ref<Transform>& transform : candidates) {
        if (TakesClicks(transform->Entity()) && TapPoint(transform->Entity())) {
            found.push_back(transform->Entity());
        }
    }
    return found;
}

std::string TextOf(const Ref<VelderEntity>& entity) {
    std::vector<std::string> texts;
    for (const Ref<Label>& label : entity->GetComponentsInChildren<Label>()) {
        texts.push_back(label->Text());
    }
    return Strings::Join(texts, "|");
}

std::string Tree(std::string_view path) {
    std::string tree;
    for (const Ref<VelderEntity>& entity : FindAll(path)) {
        AppendTree(*entity->GetTransform(), 0, tree);
    }
    for (const Ref<Transform>& transform : FindObjectsOfType<Transform>()) {
        if (path.empty() && !transform->Parent()) {
            AppendTree(*transform, 0, tree);
        }
    }
    return tree;
}

Vector2 Flip(Vector2 position) {
    return {position.x, Screen::Size().y - position.y};
}

} // namespace ScreenReader
