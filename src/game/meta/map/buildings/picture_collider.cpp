#include "game/meta/map/buildings/picture_collider.h"

#include "engine/core/background_work.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/picture/atlas_index.h"
#include "engine/picture/picture.h"
#include "engine/picture/picture_levels.h"
#include "engine/render/geometry/box_corners.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/texture/sprite.h"
#include "engine/render/texture/texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

using namespace Velder;

namespace {

/// A quarter covered or more: a smoke puff or a glow takes the tap, the faint rim of a picture does not.
constexpr int kSolid = 64;
/// Cells across the longer side. The map shows a building a few dozen pixels high, where a thin frond or a gap between
/// two is blurred away: a cell as coarse as that takes taps as the picture looks.
constexpr int kCellsAcross = 64;

/// Which cells of a sprite are drawn solidly, row 0 at the bottom.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<bool> solid;

    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && solid[static_cast<std::size_t>(y) * width + x];
    }
};

/// Sums how solidly the cells of an area of a picture are drawn as the picture's rows come, so that no more of the
/// picture need be held than the row at hand.
class Tally {
public:
    Tally(const Rect& area, int pictureWidth) : _left(static_cast<int>(area.x)), _bottom(static_cast<int>(area.y)) {
        const int pixelsAcross = static_cast<int>(std::max(area.width, area.height));
        _cell = std::max(1, (pixelsAcross + kCellsAcross - 1) / kCellsAcross);
        _coverage.width = std::max(1, static_cast<int>(area.width) / _cell);
        _coverage.height = std::max(1, static_cast<int>(area.height) / _cell);
        // The cells' pixels that lie on the picture: a cell wider than a narrow area may reach past its right edge.
        _right = std::min(pictureWidth, _left + _coverage.width * _cell);
        const std::size_t cells = static_cast<std::size_t>(_coverage.width) * _coverage.height;
        _alpha.resize(cells);
        _pixels.resize(cells);
    }

    void AddRow(int y, std::span<const Pixel> row) {
        const int cellRow = (y - _bottom) / _cell;
        if (y < _bottom || cellRow >= _coverage.height) {
            return;
        }
        const std::size_t first = static_cast<std::size_t>(cellRow) * _coverage.width;
        for (int u = std::max(_left, 0); u < _right; ++u) {
            const std::size_t cell = first + static_cast<std::size_t>((u - _left) / _cell);
            _alpha[cell] += row[static_cast<std::size_t>(u)].a;
            ++_pixels[cell];
        }
    }

    Coverage Result() const {
        Coverage coverage = _coverage;
        coverage.solid.resize(_alpha.size());
        for (std::size_t cell = 0; cell < _alpha.size(); ++cell) {
            coverage.solid[cell] = _pixels[cell] > 0 && _alpha[cell] >= kSolid * _pixels[cell];
        }
        return coverage;
    }

private:
    int _left;
    int _bottom;
    int _right = 0;
    int _cell = 1;
    Coverage _coverage;
    std::vector<int> _alpha;
    std::vector<int> _pixels;
};

/// Areas of one texture and how solidly the cells of each are drawn.
using Measured = std::vector<std::pair<Rect, Coverage>>;

std::optional<Measured> MeasureFile(const std::string& file, const std::vector<Rect>& areas) {
    std::vector<Tally> tallies;
    const bool read = LoadRows(file, {.size =
                                          [&](int width, int) {
                                              for (const Rect& area : areas) {
                                                  tallies.emplace_back(area, width);
                                              }
                                          },
                                      .row =
                                          [&](int y, std::span<const Pixel> row) {
                                              for (Tally& tally : tallies) {
                                                  tally.AddRow(y, row);
                                              }
                                          }});
    if (!read) {
        return std::nullopt;
    }
    Measured measured;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        measured.emplace_back(areas[i], tallies[i].Result());
    }
    return measured;
}

Coverage MeasurePicture(const Picture& picture, const Rect& area) {
    Tally tally(area, picture.Width());
    const std::span<const Pixel> pixels = picture.Pixels();
    for (int y = 0; y < picture.Height(); ++y) {
        tally.AddRow(y, pixels.subspan(static_cast<std::size_t>(y) * picture.Width(), picture.Width()));
    }
    return tally.Result();
}

/// The areas of the sprites that the art build put on a picture file, from the index beside it; none for a file
/// that no index lists.
std::vector<Rect> AreasOnSheet(const std::string& file) {
    const std::filesystem::path path(file);
    const std::optional<std::vector<AtlasEntry>> entries =
        AtlasIndex::Read((path.parent_path() / AtlasIndex::kFileName).string());
    std::vector<Rect> areas;
    for (const AtlasEntry& entry : entries.value_or(std::vector<AtlasEntry>{})) {
        if (entry.file == path.filename().string()) {
            areas.push_back({static_cast<float>(entry.x), static_cast<float>(entry.y), static_cast<float>(entry.width),
                             static_cast<float>(entry.height)});
        }
    }
    return areas;
}

/// How solidly the sprites of a texture are drawn, measured once for all the sprites on it. A picture's pixels are
/// otherwise kept only on the graphics device, and those of a file are decoded from it again at each reading, a
/// sheet of many buildings' pictures taking tens of milliseconds: a file's are read in the background as soon as a
/// collider that shows it is made, so that the first ray, often the pointer's as the map first shows, need not wait
/// for them. That reading measures every sprite of the sheet, so that a building made later finds its own measured,
/// and keeps only the cells: the sheet's pixels, a megabyte or more of them, are let go as they are read.
class Coverages {
public:
    void ReadAhead(const Ref<Sprite>& sprite) {
        const Ref<Texture>& texture = sprite->GetTexture();
        Known& known = Of(texture);
        const Rect& area = sprite->TextureRect();
        if (texture->File().empty() || known.unreadable || known.Has(area)) {
            return;
        }
        std::vector<Rect> areas = known.ToRead(texture->File(), area);
        known.readings.push_back({areas, BackgroundWork::Start<std::optional<Measured>>(
                                             [file = texture->File(), areas] { return MeasureFile(file, areas); })});
    }

    const Coverage& Read(const Ref<Sprite>& sprite) {
        const Ref<Texture>& texture = sprite->GetTexture();
        Known& known = Of(texture);
        const Rect& area = sprite->TextureRect();
        if (const Coverage* coverage = known.Find(area)) {
            return *coverage;
        }
        if (const auto reading = std::ranges::find_if(
                known.readings,
                [&](const Reading& each) { return std::ranges::find(each.areas, area) != each.areas.end(); });
            reading != known.readings.end()) {
            std::optional<Measured> measured = reading->result.Take();
            known.readings.erase(reading);
            known.Keep(std::move(measured));
        } else if (!texture->File().empty() && !known.unreadable) {
            known.Keep(MeasureFile(texture->File(), known.ToRead(texture->File(), area)));
        }
        if (const Coverage* coverage = known.Find(area)) {
            return *coverage;
        }
        // A file found missing or damaged is the texture's to report, and it stands its placeholder in.
        known.measured.emplace_back(area, MeasurePicture(texture->ReadPixels(), area));
        return known.measured.back().second;
    }

private:
    struct Reading {
        std::vector<Rect> areas;
        BackgroundWork::Result<std::optional<Measured>> result;
    };

    struct Known {
        Weak<Texture> texture;
        std::vector<Reading> readings;
        /// Never moved, so that a coverage handed out stays where it is.
        std::deque<std::pair<Rect, Coverage>> measured;
        bool unreadable = false;

        const Coverage* Find(const Rect& area) const {
            const auto found = std::ranges::find(measured, area, &std::pair<Rect, Coverage>::first);
            return found == measured.end() ? nullptr : &found->second;
        }

        bool Has(const Rect& area) const {
            return Find(area) || std::ranges::any_of(readings, [&](const Reading& reading) {
                       return std::ranges::find(reading.areas, area) != reading.areas.end();
                   });
        }

        /// The areas that a reading of the file for `area` measures: at the first, all those of its sheet.
        std::vector<Rect> ToRead(const std::string& file, const Rect& area) const {
            std::vector<Rect> areas = measured.empty() && readings.empty() ? AreasOnSheet(file) : std::vector<Rect>{};
            if (std::ranges::find(areas, area) == areas.end()) {
                areas.push_back(area);
            }
            return areas;
        }

        void Keep(std::optional<Measured> read) {
            unreadable = unreadable || !read;
            for (auto& [area, coverage] : read.value_or(Measured{})) {
                if (!Find(area)) {
                    measured.emplace_back(area, std::move(coverage));
                }
            }
        }
    };

    /// What is known of a texture that is still alive: a texture let go of takes what was measured of it along.
    Known& Of(const Ref<Texture>& texture) {
        std::erase_if(_known, [](const Known& known) { return !known.texture; });
        for (Known& known : _known) {
            if (Ref<Texture>(known.texture) == texture) {
                return known;
            }
        }
        return _known.emplace_back(Known{.texture = texture});
    }

    /// A list, so that what is known of one texture stays where it is while others come and go.
    std::list<Known> _known;
};

Coverages& TheCoverages() {
    static Coverages coverages;
    return coverages;
}

} // namespace

void PictureCollider::Describe(TypeBuilder<PictureCollider>& type) {
    type.Field("center", &PictureCollider::center);
    type.Field("size", &PictureCollider::size);
}
VELDER_REGISTER(PictureCollider);

void PictureCollider::Awake() {
    const Ref<SpriteRenderer> renderer = GetComponent<SpriteRenderer>();
    if (renderer && renderer->GetSprite()) {
        TheCoverages().ReadAhead(renderer->GetSprite());
    }
}

Bounds PictureCollider::WorldBounds() const {
    return TransformBounds({center, size}, GetTransform()->LocalToWorld());
}

Vector3 PictureCollider::ClosestPoint(Vector3 point) const {
    const Transform& transform = *GetTransform();
    const Vector3 local = transform.InverseTransformPoint(point);
    const Vector3 half = size / 2;
    return transform.TransformPoint(Vector3::Min(Vector3::Max(local, center - half), center + half));
}

std::optional<Collider::Contact> PictureCollider::Intersect(const Ray& ray) const {
    const Transform& transform = *GetTransform();
    // In the entity's own space, scale and all, one unit along the ray from its origin.
    const Vector3 from = transform.InverseTransformPoint(ray.origin);
    const Vector3 along = transform.InverseTransformPoint(ray.origin + ray.direction) - from;
    if (along.z == 0) {
        return std::nullopt;
    }
    const float distance = -from.z / along.z;
    const Vector3 hit = from + along * distance;
    if (distance < 0 || !IsDrawnAt(hit.XY())) {
        return std::nullopt;
    }
    const Vector3 facing = transform.Forward() * (along.z > 0 ? -1.f : 1.f);
    return Contact{distance, facing};
}

std::optional<Vector3> PictureCollider::DrawnTop() const {
    return DrawnEnd(true);
}

std::optional<Vector3> PictureCollider::DrawnFoot() const {
    return DrawnEnd(false);
}

std::optional<Vector3> PictureCollider::DrawnEnd(bool top) const {
    const Ref<SpriteRenderer> renderer = GetComponent<SpriteRenderer>();
    if (!renderer || !renderer->GetSprite()) {
        return std::nullopt;
    }
    const Ref<Sprite>& sprite = renderer->GetSprite();
    const Coverage& coverage = TheCoverages().Read(sprite);
    const Rect area = sprite->LocalRect();
    // From the row drawn highest down, or lowest up: a picture flipped upside down is drawn from its first row.
    for (int step = 0; step < coverage.height; ++step) {
        const int row = renderer->FlipY() == top ? step : coverage.height - 1 - step;
        // The runs of solid cells along the row, the one whose middle is nearest the picture's middle kept.
        std::optional<float> best;
        for (int x = 0; x < coverage.width;) {
            if (!coverage.At(x, row)) {
                ++x;
                continue;
            }
            const int start = x;
            while (coverage.At(x, row)) {
                ++x;
            }
            const float middle = (static_cast<float>(start + x) / 2) / static_cast<float>(coverage.width);
            if (!best || std::abs(middle - 0.5f) < std::abs(*best - 0.5f)) {
                best = middle;
            }
        }
        if (best) {
            const float across = renderer->FlipX() ? 1 - *best : *best;
            const float up =
                static_cast<float>(top ? coverage.height - step : step) / static_cast<float>(coverage.height);
            return Vector3{area.x + across * area.width, area.y + up * area.height, 0};
        }
    }
    return std::nullopt;
}

bool PictureCollider::IsDrawnAt(Vector2 local) const {
    const Ref<SpriteRenderer> renderer = GetComponent<SpriteRenderer>();
    if (!renderer || !renderer->IsEnabled() || !renderer->GetSprite()) {
        return false;
    }
    const Ref<Sprite>& sprite = renderer->GetSprite();
    const Rect area = sprite->LocalRect();
    float across = (local.x - area.x) / area.width;
    float up = (local.y - area.y) / area.height;
    if (across < 0 || across >= 1 || up < 0 || up >= 1) {
        return false;
    }
    across = renderer->FlipX() ? 1 - across : across;
    up = renderer->FlipY() ? 1 - up : up;
    const Coverage& coverage = TheCoverages().Read(sprite);
    return coverage.At(static_cast<int>(across * static_cast<float>(coverage.width)),
                       static_cast<int>(up * static_cast<float>(coverage.height)));
}
