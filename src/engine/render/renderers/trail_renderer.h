#pragma once

#include "engine/render/renderers/ribbon_renderer.h"

namespace Velder {

/// A band that starts at its entity and runs back along the way it has lately come.
class TrailRenderer final : public RibbonRenderer {
public:
    static void Describe(TypeBuilder<TrailRenderer>& type);

    void Clear() { _marks.clear(); }
    int PositionCount() const { return static_cast<int>(_marks.size()); }

    /// How many seconds of the way show.
    float time = 0.5f;
    float minVertexDistance = 0.05f;
    bool emitting = true;

private:
    struct Mark {
        Vector3 position;
        float time = 0;
    };

    void LateUpdate() override;
    void OnDisable() override;
    std::vector<Vector3> Path() const override;

    /// The oldest first.
    std::vector<Mark> _marks;
};

} // namespace Velder
