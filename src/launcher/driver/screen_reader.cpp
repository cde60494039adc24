#include "launcher/driver/screen_reader.h"

#include "engine/core/text/format.h"
#include "engine/core/text/strings.h"
#include "engine/render/camera.h"
#include "engine/render/colliders/collider.h"
#include "engine/render/screen.h"
#include "engine/text/layout/markup.h"
#include "engine/text/layout/text_layout.h"
#include "engine/text/world_label.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/events/execute_events.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/widgets/selectable.h"

#include <algorithm>

using namespace Velder;

namespace ScreenReader {

namespace {

/// Asked of every entity in every frame that a step waits for a name, so it compares in place rather than building
/// the name without "(Clone)".
bool IsNamed(const Transform& transform, std::string_view name) {
    constexpr std::string_view Clone = "(Clone)";
    std::string_view own = transform.Name();
    if (own == name) {
        return true;
    }
    while (!own.empty()) {
        if (own.starts_with(Clone)) {
            own.remove_prefix(Clone.size());
        } else if (name.empty() || own.front() != name.front()) {
            return false;
        } else {
            own.remove_prefix(1);
            name.remove_prefix(1);
        }
    }
    return name.empty();
}

bool Matches(const Transform& transform, const std::vector<std::string>& steps) {
    if (steps.empty() || !IsNamed(transform, steps.back())) {
        return false;
    }
    std::size_t left = steps.size();
    for (const Transform* node = &transform; node && left > 0; node = node->Parent().Get()) {
        if (IsNamed(*node, steps[left - 1])) {
            --left;
        }
    }
    return left == 0;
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
    const std::vector<RaycastResult> hits = system->RaycastFront(point);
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

/// A box made from a text's measured size holds it despite rounding, so smaller excesses are none.
constexpr float kTextSlack = 0.05f;
/// Letters lower than this on the screen are hard to read on a phone held at arm's length.
constexpr float kSmallestReadablePixels = 10;

/// A text as it shows, whether on a canvas or in the world.
struct ShownText {
    std::string path;
    std::string text;
    /// As laid out, in the text's own units.
    TextStyle style;
    Rect box;
    /// On the screen, in the engine's coordinates.
    Rect onScreen;
    /// Screen pixels to one of the text's units, upright.
    float pixelsPerUnit = 0;
    /// The same once what holds it stands at its own size: a popup that grows into place is not read as small.
    float restingPixelsPerUnit = 0;
    /// Whether the box bounds the lines at all: a world label without a width neither wraps nor holds its lines in.
    bool bounded = true;
};

/// Screen pixels to one unit of the canvas at the top, whatever its parts are scaled by.
float CanvasPixelsPerUnit(const Label& label, float fallback) {
    const Ref<Canvas> canvas = label.GetComponentInParent<Canvas>();
    const Ref<Canvas> root = canvas ? canvas->RootCanvas() : nullptr;
    if (!root) {
        return fallback;
    }
    if (root->GetRenderMode() != RenderMode::WorldSpace) {
        return root->ScaleFactor();
    }
    const Ref<RectTransform> rect = root->GetComponent<RectTransform>();
    return rect && rect->Size().y > 0 ? RectTransformUtility::ScreenRect(*rect).height / rect->Size().y : fallback;
}

ShownText ShownOnCanvas(const Label& label) {
    const Rect box = label.GetRectTransform()->GetRect();
    const Rect onScreen = RectTransformUtility::ScreenRect(*label.GetRectTransform());
    const float pixelsPerUnit = box.height > 0 ? onScreen.height / box.height : 0;
    ShownText shown{label.Entity()->Path(), label.Text(), label.Style(), box, onScreen, pixelsPerUnit};
    shown.restingPixelsPerUnit = CanvasPixelsPerUnit(label, pixelsPerUnit);
    return shown;
}

/// Its box stands around the entity, as the label lays its lines out.
ShownText ShownInTheWorld(const WorldLabel& label) {
    TextStyle style = label.Style();
    style.wrap &= label.Size().x > 0;
    style.fit &= label.Size().x > 0 && label.Size().y > 0;
    const Rect box = Rect::MinMax(-label.Size() / 2, label.Size() / 2);
    ShownText shown{label.Entity()->Path(), label.Text(), style, box, {}, 0, 0, label.Size().x > 0};
    const Ref<Camera> camera = Camera::Main();
    if (!camera) {
        return shown;
    }
    const Matrix4 toWorld =
        label.GetTransform()->LocalToWorld() * Matrix4::TRS({}, {}, Vector3::One / label.pixelsPerUnit);
    const auto toScreen = [&](Vector2 point) {
        return camera->WorldToScreenPoint(toWorld.TransformPoint({point.x, point.y, 0})).XY();
    };
    const Vector2 lines = TextLayout(label.Text(), style, box).Size();
    const Rect around = shown.bounded ? box : Rect::MinMax(-lines / 2, lines / 2);
    shown.onScreen = Rect::MinMax(Vector2::Min(toScreen(around.Min()), toScreen(around.Max())),
                                  Vector2::Max(toScreen(around.Min()), toScreen(around.Max())));
    shown.pixelsPerUnit = Vector2::Distance(toScreen({}), toScreen({0, 1}));
    shown.restingPixelsPerUnit = shown.pixelsPerUnit;
    return shown;
}

/// The text's line as `Texts` prints it, and what reads wrong in it; empty when nothing does and `onlyWrong` asks.
std::string DescribeText(const ShownText& text, bool onlyWrong) {
    const Rect box = text.box;
    const TextLayout layout(text.text, text.style, box);
    const float pixels = layout.FontSize() * text.pixelsPerUnit;
    // The characters as the layout counts them, an inline picture as one; each line starts where the carets step
    // down.
    std::u32string shown;
    for (const StyledCharacter& character : ParseMarkup(text.text, text.style.fontSize, text.style.richText)) {
        shown += character.kind == StyledCharacter::Kind::Letter ? character.codePoint : U'#';
    }
    const int count = std::min(layout.CharacterCount(), static_cast<int>(shown.size()));
    std::vector<std::string> lines(1);
    std::vector<std::string> faults;
    for (int index = 0; index < count; ++index) {
        if (index > 0 && layout.Caret(index).y != layout.Caret(index - 1).y) {
            const char32_t before = shown[index - 1];
            if (before == 0xA0) {
                faults.emplace_back("parts a name");
            } else if (before != ' ' && before != '\n' && before != '\t' && before != 0x200B) {
                faults.emplace_back("splits a word");
            }
            lines.emplace_back();
        }
        if (shown[index] != '\n') {
            Strings::AppendCodePoint(lines.back(), shown[index] == 0xA0 ? U' ' : shown[index]);
        }
    }
    // Whether the lines would stand out of the box, whether the label lets them or cuts them.
    TextStyle whole = text.style;
    whole.overflow = TextOverflow::Overflow;
    const Vector2 size = TextLayout(text.text, whole, box).Size();
    const bool cut = text.style.overflow != TextOverflow::Overflow;
    if (text.bounded && size.x > box.width + kTextSlack) {
        faults.push_back(Format("{0} {1:F1} wider", cut ? "cut," : "spills", size.x - box.width));
    }
    if (text.bounded && size.y > box.height + kTextSlack) {
        faults.push_back(Format("{0} {1:F1} taller", cut ? "cut," : "spills", size.y - box.height));
    }
    // Pictures alone, as a sign's icon, are no letters to read.
    const bool letters = std::ranges::any_of(shown, [](char32_t character) {
        return character != U'#' && character != ' ' && character != '\n' && character != 0xA0;
    });
    if (const float resting = layout.FontSize() * text.restingPixelsPerUnit;
        letters && resting > 0 && resting < kSmallestReadablePixels) {
        faults.emplace_back("too small");
    }
    if (onlyWrong && faults.empty()) {
        return {};
    }
    std::string joined;
    for (const std::string& line : lines) {
        joined += (joined.empty() ? "" : " / ") + std::string(Strings::Trim(line));
    }
    std::string described = Format("{0} [{1:F0}x{2:F0} at {3:F1}, {4:F1} px] \"{5}\"", text.path, box.width, box.height,
                                   layout.FontSize(), pixels, joined);
    if (layout.Flaws() > 0) {
        described += Format(" flaws {0}", layout.Flaws());
    }
    for (const std::string& fault : faults) {
        described += " " + fault;
    }
    const Rect screen = Rect::MinMax({}, Screen::Size());
    if (!screen.Overlaps(text.onScreen)) {
        described += " (off the screen)";
    }
    return described + "\n";
}

} // namespace

std::vector<Ref<VelderEntity>> FindAll(std::string_view path) {
    const std::vector<std::string> steps = Strings::Split(path, '/', true);
    // Asked in every frame of a wait, so the entities are walked once and only those that match are kept.
    return FindEntities([&](VelderEntity& entity) {
        const Transform& transform = *entity.GetTransform();
        // A name may hold slashes itself, as the map's buildings do: then the whole path is that name.
        return (!steps.empty() && entity.Name().starts_with(steps.back()) && Matches(transform, steps)) ||
               (steps.size() > 1 && IsNamed(transform, path));
    });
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
    std::vector<Ref<VelderEntity>> found;
    if (within) {
        for (const Ref<Transform>& transform : within->GetComponentsInChildren<Transform>()) {
            if (TakesClicks(transform->Entity())) {
                found.push_back(transform->Entity());
            }
        }
    } else {
        found = FindEntities([](VelderEntity& entity) { return TakesClicks(&entity); });
    }
    std::erase_if(found, [](const Ref<VelderEntity>& entity) { return !TapPoint(entity); });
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

std::string Texts(std::string_view path, bool onlyWrong) {
    std::vector<ShownText> shown;
    const auto take = [&](const Ref<VelderEntity>& under) {
        for (const Ref<Label>& label : under->GetComponentsInChildren<Label>()) {
            if (label->IsEnabled() && !label->Text().empty()) {
                shown.push_back(ShownOnCanvas(*label));
            }
        }
        for (const Ref<WorldLabel>& label : under->GetComponentsInChildren<WorldLabel>()) {
            if (label->IsEnabled() && !label->Text().empty()) {
                shown.push_back(ShownInTheWorld(*label));
            }
        }
    };
    if (path.empty()) {
        for (const Ref<Transform>& transform : FindObjectsOfType<Transform>()) {
            if (!transform->Parent() && transform->Entity()->IsActiveSelf()) {
                take(transform->Entity());
            }
        }
    } else {
        for (const Ref<VelderEntity>& entity : FindAll(path)) {
            take(entity);
        }
    }
    std::string texts;
    for (const ShownText& text : shown) {
        texts += DescribeText(text, onlyWrong);
    }
    return texts;
}

Vector2 Flip(Vector2 position) {
    return {position.x, Screen::Size().y - position.y};
}

} // namespace ScreenReader
