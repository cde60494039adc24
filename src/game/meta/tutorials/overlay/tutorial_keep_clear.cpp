#include "game/meta/tutorials/overlay/tutorial_keep_clear.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/camera.h"
#include "engine/render/geometry/box_corners.h"
#include "engine/render/renderers/mesh_renderer.h"
#include "engine/render/renderers/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "game/meta/widgets/ui_3d_placement.h"

#include <algorithm>
#include <cmath>
#include <span>

using namespace Velder;

void TutorialKeepClear::Describe(TypeBuilder<TutorialKeepClear>& type) {
    type.Field("drawn", &TutorialKeepClear::_drawn);
}
VELDER_REGISTER(TutorialKeepClear);

namespace {

/// Less than this many square pixels covered is rounding, not cover.
constexpr float kCoverNoticed = 0.5f;
/// How far, in pixels and in square pixels, an outline may miss where the part that it stands for lies and what it
/// covers, by rounding.
constexpr float kOutlineSlack = 1;
/// The places tried run on a grid of this many steps across the screen each way.
constexpr int kPlacesAcross = 24;
/// The most steps taken about the best place at each fineness.
constexpr int kStepsAtEachFineness = 4;
/// How far within an area's edges a rectangle may reach and still cover less than a square pixel of it, with room for
/// rounding: as far as it covers less than a pixel's width of it, along one side or the other.
constexpr float kEdgeOfACover = 1.5f;

} // namespace

namespace {

/// Every mark made and not yet destroyed, in templates too.
std::vector<Weak<TutorialKeepClear>>& AllMarks() {
    static std::vector<Weak<TutorialKeepClear>> marks;
    return marks;
}

/// Where a mark comes in a search of the scenes, compared as a sequence: its top entity's place among the scenes'
/// roots, each entity's place among its siblings down to the mark's own, and then the mark's place on that entity,
/// after a -1 that puts an entity's components before everything below it.
std::vector<int> PlaceInSearchOrder(const TutorialKeepClear& mark, const VelderEntity& entity) {
    const std::vector<Component*>& components = entity.Components();
    std::vector<int> place{static_cast<int>(std::ranges::find(components, &mark) - components.begin()), -1};
    for (Ref<Transform> node = entity.GetTransform(); node; node = node->Parent()) {
        place.push_back(node->SiblingIndex());
    }
    std::ranges::reverse(place);
    return place;
}

/// The marks on the entities of the loaded scenes, active or not, as `FindObjectsOfType` finds them. Taken from the
/// marks made rather than by walking the scenes: on a board pieces change their parents in most frames, and a walk
/// after each change would visit the whole scene for the few marks in it.
std::vector<Weak<TutorialKeepClear>> MarksInTheScenes() {
    std::erase_if(AllMarks(), [](const Weak<TutorialKeepClear>& mark) { return !mark; });
    std::vector<std::pair<std::vector<int>, Weak<TutorialKeepClear>>> placed;
    for (const Weak<TutorialKeepClear>& mark : AllMarks()) {
        const Ref<VelderEntity> entity = mark->Entity();
        if (entity && !entity->IsTemplate()) {
            placed.emplace_back(PlaceInSearchOrder(*mark, *entity), mark);
        }
    }
    std::ranges::sort(placed, {}, [](const auto& each) -> const std::vector<int>& { return each.first; });
    std::vector<Weak<TutorialKeepClear>> marks;
    for (const auto& [place, mark] : placed) {
        marks.push_back(mark);
    }
    return marks;
}

Rect AreaOfParts(const Ref<Camera>& camera, const std::vector<Ref<Renderer>>& parts, bool closely) {
    if (!camera) {
        return {};
    }
    Vector2 min{1e9f, 1e9f};
    Vector2 max{-1e9f, -1e9f};
    const auto take = [&](Vector3 corner) {
        const Vector2 point = camera->WorldToScreenPoint(corner).XY();
        min = Vector2::Min(min, point);
        max = Vector2::Max(max, point);
    };
    for (const Ref<Renderer>& part : parts) {
        const Ref<MeshFilter> filter = closely && part.Is<MeshRenderer>() ? part->GetComponent<MeshFilter>() : nullptr;
        if (filter && filter->mesh && !filter->mesh->Vertices().empty()) {
            const Ref<Transform> place = part->GetTransform();
            for (const Vector3& corner : filter->mesh->Vertices()) {
                take(place->TransformPoint(corner));
            }
            continue;
        }
        for (const Vector3& corner : BoxCorners(part->WorldBounds())) {
            take(corner);
        }
    }
    return min.x <= max.x ? Rect::MinMax(min, max) : Rect{};
}

} // namespace

TutorialKeepClear::TutorialKeepClear() {
    AllMarks().emplace_back(this);
}

Rect TutorialKeepClear::ScreenArea() const {
    const Widget& widget = _widget.Get([&] {
        const Ref<RectTransform> rect = GetComponent<RectTransform>();
        return Widget{.rect = rect, .canvas = rect ? rect->GetComponentInParent<Canvas>() : nullptr};
    });
    if (const Ref<RectTransform> rect = widget.rect; rect && !_drawn) {
        const Ref<Canvas> canvas = widget.canvas;
        return RectTransformUtility::ScreenRect(*rect, canvas ? canvas->EventCamera() : nullptr);
    }
    // A screen's 3D figure is drawn by its own camera, a thing in the world by the main one.
    const Ref<Camera> onAScreen = _drawn ? UI3DPlacement::DrawingCamera(Entity()->Layer()) : nullptr;
    return AreaOfParts(onAScreen ? onAScreen : Camera::Main(), _renderers.Of(*Entity()), _drawn);
}

Rect WorldScreenArea(const Ref<VelderEntity>& thing, bool closely) {
    return thing ? AreaOfParts(Camera::Main(), thing->GetComponentsInChildren<Renderer>(), closely) : Rect{};
}

std::vector<Rect> TutorialKeepClear::MarkedAreas(const Ref<Transform>& within) {
    // Asked in every frame while a mentor speaks, by his bubble and by the lessons' screens.
    static KeptComponentsInScenes<TutorialKeepClear> marks;
    std::vector<Rect> areas;
    for (const Ref<TutorialKeepClear>& mark : marks.Find(MarksInTheScenes)) {
        if (!within || mark->GetTransform()->IsChildOf(within)) {
            areas.push_back(mark->ScreenArea());
        }
    }
    return areas;
}

namespace {

/// A rectangle's edges, worked out once for the many sums that it takes part in.
struct Edges {
    float x = 0;
    float y = 0;
    float xMax = 0;
    float yMax = 0;
};

Edges EdgesOf(const Rect& area) {
    return {area.x, area.y, area.XMax(), area.YMax()};
}

std::vector<Edges> EdgesOf(const std::vector<Rect>& areas) {
    std::vector<Edges> edges;
    edges.reserve(areas.size());
    for (const Rect& area : areas) {
        edges.push_back(EdgesOf(area));
    }
    return edges;
}

/// The areas that something may cover, and for each band of the screen's height those that reach into it, in their
/// order: what a small part within one band covers is summed over that band's alone, the others covering none of it.
/// The sight lines of a speech bubble are many such parts.
class AreasByBand {
public:
    AreasByBand(const std::vector<Rect>& areas, float height) : _all(EdgesOf(areas)), _bandHeight(height / kBands) {
        if (!(_bandHeight > 0)) {
            return;
        }
        _bands.resize(kBands);
        for (const Edges& area : _all) {
            // A pixel beyond its edges, so that no rounding of the division leaves out an area that overlaps.
            const float low = std::max(std::floor((area.y - 1) / _bandHeight), 0.f);
            const float high = std::min(std::floor((area.yMax + 1) / _bandHeight), static_cast<float>(kBands - 1));
            for (float band = low; band <= high; ++band) {
                _bands[static_cast<std::size_t>(band)].push_back(area);
            }
        }
    }

    /// As `AreaCovered`, summed in the same order, but given up as soon as the sum so far is `enough` by the test
    /// given: the whole sum would be too, as no part covers less than nothing.
    template <typename Enough>
    float CoveredUntil(std::span<const Rect> parts, const Enough& enough) const {
        float covered = 0;
        for (const Rect& part : parts) {
            const Edges own = EdgesOf(part);
            for (const Edges& area : Near(own)) {
                // Where they overlap, and how much, as `Rect::Overlaps` and `Rect::Intersection` tell it.
                if (area.xMax > own.x && area.x < own.xMax && area.yMax > own.y && area.y < own.yMax) {
                    const float x = std::max(own.x, area.x);
                    const float y = std::max(own.y, area.y);
                    const float width = std::max(x, std::min(own.xMax, area.xMax)) - x;
                    const float height = std::max(y, std::min(own.yMax, area.yMax)) - y;
                    covered += width * height;
                    if (enough(covered)) {
                        return covered;
                    }
                }
            }
        }
        return covered;
    }

    float Covered(const std::vector<Rect>& parts) const {
        return CoveredUntil(parts, [](float) { return false; });
    }

private:
    static constexpr int kBands = 32;

    /// The areas that may overlap a part: its band's, where it lies within one, else all.
    const std::vector<Edges>& Near(const Edges& part) const {
        if (_bands.empty()) {
            return _all;
        }
        const float band = std::floor(part.y / _bandHeight);
        if (!(band >= 0 && band < kBands) || std::floor(part.yMax / _bandHeight) != band) {
            return _all;
        }
        return _bands[static_cast<std::size_t>(band)];
    }

    std::vector<Edges> _all;
    float _bandHeight = 0;
    std::vector<std::vector<Edges>> _bands;
};

} // namespace

float AreaCovered(const std::vector<Rect>& parts, const std::vector<Rect>& areas) {
    return AreasByBand(areas, 0).Covered(parts);
}

Vector2 NearestClearPlace(Vector2 start, const std::vector<Rect>& areas, const StandAt& standAt,
                          const Outline& outline) {
    const Vector2 pixels = Screen::Size();
    const AreasByBand byBand(areas, pixels.y);
    const float atTheStart = byBand.Covered(standAt(start));
    if (atTheStart < kCoverNoticed) {
        return start;
    }
    const Rect screen = Rect::MinMax({}, pixels);
    Vector2 best = start;
    float bestCovered = atTheStart;
    float bestDistance = 0;
    // A place is kept where he covers less, or as little and nearer the start, and stands whole on the screen. What
    // his first part covers, the whole of him covers at least: a place where it leaves the screen, or where he could
    // neither cover less nor stand nearer, isn't stood in full.
    const Rect roomy{screen.x - kOutlineSlack, screen.y - kOutlineSlack, screen.width + 2 * kOutlineSlack,
                     screen.height + 2 * kOutlineSlack};
    // Hundreds of places are tried, most of them passed over: what they cover is counted only until it is too much.
    const auto consider = [&](Vector2 place) {
        const float distance = ((place - start) * pixels).Magnitude();
        const bool nearer = distance < bestDistance;
        const float tooMuch = nearer ? bestCovered + kCoverNoticed : bestCovered - kCoverNoticed;
        if (outline) {
            const Rect first = outline(place);
            if (!roomy.Holds(first)) {
                return;
            }
            const auto beyondTheSlack = [&](float covered) {
                return std::max(covered - kOutlineSlack, 0.f) >= tooMuch;
            };
            if (beyondTheSlack(byBand.CoveredUntil(std::span(&first, 1), beyondTheSlack))) {
                return;
            }
        } else if (0 >= tooMuch) {
            return;
        }
        const std::vector<Rect> parts = standAt(place);
        const float covered = byBand.CoveredUntil(parts, [&](float sum) { return sum >= tooMuch; });
        if (covered >= tooMuch || !std::ranges::all_of(parts, [&](const Rect& part) { return screen.Holds(part); })) {
            return;
        }
        best = place;
        bestCovered = covered;
        bestDistance = distance;
    };
    // A grid over the screen, then ever finer steps about the best place on it, down to a pixel: the gap between two
    // things that he must leave in sight can be narrower than the grid's step, and he stands as near the start as they
    // let him, wherever the grid's points fell. At each fineness he steps on while a step takes him nearer.
    constexpr float step = 1.0f / kPlacesAcross;
    for (int row = 1; row < kPlacesAcross; ++row) {
        for (int column = 1; column < kPlacesAcross; ++column) {
            consider({static_cast<float>(column) * step, static_cast<float>(row) * step});
        }
    }
    const float pixel = 1 / std::max(screen.width, screen.height);
    for (float fine = step / 2; fine >= pixel; fine /= 2) {
        for (int steps = 0; steps < kStepsAtEachFineness; ++steps) {
            const Vector2 around = best;
            for (const Vector2 direction : {Vector2{-1, -1}, Vector2{0, -1}, Vector2{1, -1}, Vector2{-1, 0},
                                            Vector2{1, 0}, Vector2{-1, 1}, Vector2{0, 1}, Vector2{1, 1}}) {
                consider(around + direction * fine);
            }
            if (best == around) {
                break;
            }
        }
    }
    return best;
}

bool MayStandClear(Vector2 size, const Rect& corners, const std::vector<Rect>& areas) {
    if (corners.width < 0 || corners.height < 0) {
        return false;
    }
    // Each area, less the edge that a rectangle may reach into while covering less than a square pixel of it, as the
    // corners from which the rectangle covers some of it: open on every side.
    struct Barred {
        float x;
        float xMax;
        float y;
        float yMax;
    };
    std::vector<Barred> barred;
    barred.reserve(areas.size());
    for (const Rect& area : areas) {
        const float x = area.x + kEdgeOfACover;
        const float y = area.y + kEdgeOfACover;
        const float xMax = area.XMax() - kEdgeOfACover;
        const float yMax = area.YMax() - kEdgeOfACover;
        if (x < xMax && y < yMax) {
            barred.push_back({x - size.x, xMax, y - size.y, yMax});
        }
    }
    // Where any corner is left, one is left at the left end of the row of corners, or just right of a barred one, and
    // there at the bottom of the column, or just above a barred one: each such column is walked up.
    std::vector<float> columns{corners.x};
    for (const Barred& each : barred) {
        if (each.xMax >= corners.x && each.xMax <= corners.XMax()) {
            columns.push_back(each.xMax);
        }
    }
    std::vector<std::pair<float, float>> across;
    for (const float column : columns) {
        across.clear();
        for (const Barred& each : barred) {
            if (each.x < column && column < each.xMax) {
                across.emplace_back(each.y, each.yMax);
            }
        }
        std::ranges::sort(across);
        float free = corners.y;
        std::size_t next = 0;
        while (free <= corners.YMax()) {
            float reach = free;
            for (; next < across.size() && across[next].first < free; ++next) {
                reach = std::max(reach, across[next].second);
            }
            if (reach <= free) {
                return true;
            }
            free = reach;
        }
    }
    return false;
}
