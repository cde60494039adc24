#pragma once

#include "engine/tween/path_options.h"
#include "engine/tween/tween_component.h"

namespace Velder {

/// Moves its entity through waypoints, or holds the settings of path tweens that a script starts.
class TweenPath final : public TweenComponent {
public:
    static void Describe(TypeBuilder<TweenPath>& type);

    /// Sends any transform through world points with all of this component's settings.
    Ref<Tween> Send(const Ref<Transform>& traveller, std::vector<Vector3> points) const;

    std::vector<Vector3> waypoints;
    /// Whether `waypoints` are in the parent's space.
    bool local = false;
    /// `path` in data.
    PathOptions options{.type = PathType::CatmullRom};

private:
    Ref<Tween> CreateTween() override;
};

} // namespace Velder
