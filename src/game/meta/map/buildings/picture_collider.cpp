#include "game/meta/map/buildings/picture_collider.h"

#include "engine/core/background_work.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/picture/picture.h"
#include "engine/render/geometry/box_corners.h"
#include "engine/render/renderers/sprite_renderer.h"
#include "engine/render/texture/sprite.h"
#include "engine/render/texture/texture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using namespace Velder;

namespace {

/// A quarter covered or more: a smoke puff or a glow takes the tap, the faint rim of a picture does not.
constexpr int kSolid = 96;
/// Cells across the longer side. The map shows a building a few dozen pixels high, where a thin frond or a gap between
/// two is blurred away: a cell as coarse as that takes taps as the picture looks.
constexpr int kCellsAcross = 64;

/// How solidly each pixel of a texture is drawn, row 0 at the bottom, in a quarter of the picture's bytes.
struct Opacity {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;

    explicit Opacity(const Picture& picture)
        : width(picture.Width()), height(picture.Height()), alpha(static_cast<std::size_t>(width) * height) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                alpha[static_cast<std::size_t>(y) * width + x] = picture.At(x, y).a;
            }
        }
    }
};

/// Which cells of a sprite are drawn solidly, row 0 at the bottom.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<bool> solid;

    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && solid[static_cast<std::size_t>(y) * width + x];
    }
};

Coverage Measure(const Opacity& picture, const Rect& area) {
    const int pixelsAcross = static_cast<int>(std::max(area.width, area.height));
    const int cell = std::max(1, (pixelsAcross + kCellsAcross - 1) / kCellsAcross);
    Coverage coverage;
    coverage.width = std::max(1, static_cast<int>(area.width) / cell);
    coverage.height = std::max(1, static_cast<int>(area.height) / cell);
    coverage.solid.resize(static_cast<std::size_t>(coverage.width) * coverage.height);
    for (int y = 0; y < coverage.height; ++y) {
        for (int x = 0; x < coverage.width; ++x) {
            int alpha = 0;
            int pixels = 0;
            for (int py = 0; py < cell; ++py) {
                for (int px = 0; px < cell; ++px) {
                    const int u = static_cast<int>(area.x) + x * cell + px;
                    const int v = static_cast<int>(area.y) + y * cell + py;
                    if (u < picture.width && v < picture.height) {
                        alpha += picture.alpha[static_cast<std::size_t>(v) * picture.width + u];
                        ++pixels;
                    }
                }
            }
            coverage.solid[static_cast<std::size_t>(y) * coverage.width + x] = pixels > 0 && alpha >= kSolid * pixels;
        }
    }
    return coverage;
}

/// What was made of each of the things that are still alive, made at the first asking.
template <class Of, class Made>
class Remembered {
public:
    template <class Make>
    const Made& For(const Ref<Of>& thing, Make make) {
        std::erase_if(_made, [](const auto& entry) { return !entry.first; });
        for (const auto& [known, made] : _made) {
            if (Ref<Of>(known) == thing) {
                return *made;
            }
        }
        _made.emplace_back(thing, std::make_unique<Made>(make()));
        return *_made.back().second;
    }

private:
    std::vector<std::pair<Weak<Of>, std::unique_ptr<Made>>> _made;
};

/// How solidly a texture's pixels are drawn, read once for all the sprites on it. A picture's pixels are otherwise
/// kept only on the graphics device, and those of a file are decoded from it again at each reading, a sheet of many
/// buildings' pictures taking tens of milliseconds: a file's are read in the background as soon as a collider that
/// shows it is made, so that the first ray, often the pointer's as the map first shows, need not wait for them.
class Opacities {
public:
    void ReadAhead(const Ref<Texture>& texture) {
        Known& known = Of(texture);
        if (known.read || known.reading || texture->File().empty()) {
            return;
        }
        known.reading = BackgroundWork::Start<std::optional<Opacity>>([file = texture->File()] {
            std::optional<Picture> picture = Picture::Load(file);
            return picture ? std::optional<Opacity>(std::in_place, *picture) : std::nullopt;
        });
    }

    const Opacity& Read(const Ref<Texture>& texture) {
        Known& known = Of(texture);
        if (!known.read) {
            std::optional<Opacity> read = known.reading ? known.reading.Take() : std::nullopt;
            // A file found missing or damaged is the texture's to report, and it stands its placeholder in.
            known.read = std::make_unique<Opacity>(read ? std::move(*read) : Opacity(texture->ReadPixels()));
        }
        return *known.read;
    }

private:
    struct Known {
        Weak<Texture> texture;
        BackgroundWork::Result<std::optional<Opacity>> reading;
        std::unique_ptr<Opacity> read;
    };

    /// What is known of a texture that is still alive: a texture let go of takes what was read of it along.
    Known& Of(const Ref<Texture>& texture) {
        std::erase_if(_known, [](const Known& known) { return !known.texture; });
        for (Known& known : _known) {
            if (Ref<Texture>(known.texture) == texture) {
                return known;
            }
        }
        return _known.emplace_back(Known{.texture = texture});
    }

    std::vector<Known> _known;
};

Opacities& TheOpacities() {
    static Opacities opacities;
    return opacities;
}

/// Measured once for each sprite.
const Coverage& CoverageOf(const Ref<Sprite>& sprite) {
    static Remembered<Sprite, Coverage> measured;
    return measured.For(sprite,
                        [&] { return Measure(TheOpacities().Read(sprite->GetTexture()), sprite->TextureRect()); });
}

} // namespace

void PictureCollider::Describe(TypeBuilder<PictureCollider>& type) {
    type.Field("center", &PictureCollider::center);
    type.Field("size", &PictureCollider::size);
}
VELDER_REGISTER(PictureCollider);

void PictureCollider::Awake() {
    const Ref<SpriteRenderer> renderer = GetComponent<SpriteRenderer>();
    if (renderer && renderer->sprite) {
        TheOpacities().ReadAhead(renderer->sprite->GetTexture());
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

bool PictureCollider::IsDrawnAt(Vector2 local) const {
    const Ref<SpriteRenderer> renderer = GetComponent<SpriteRenderer>();
    if (!renderer || !renderer->IsEnabled() || !renderer->sprite) {
        return false;
    }
    const Ref<Sprite>& sprite = renderer->sprite;
    const Rect area = sprite->LocalRect();
    float across = (local.x - area.x) / area.width;
    float up = (local.y - area.y) / area.height;
    if (across < 0 || across >= 1 || up < 0 || up >= 1) {
        return false;
    }
    across = renderer->flipX ? 1 - across : across;
    up = renderer->flipY ? 1 - up : up;
    const Coverage& coverage = CoverageOf(sprite);
    return coverage.At(static_cast<int>(across * static_cast<float>(coverage.width)),
                       static_cast<int>(up * static_cast<float>(coverage.height)));
}
