#pragma once

#include "engine/scene/component.h"

namespace Velder {

class Renderer;

/// Has the canvas above draw the renderers on and below its entity, such as particles, at their places among the
/// graphics, faded and clipped like them. It takes those that are there when it is enabled.
class EmbeddedRenderer final : public Component {
private:
    void OnEnable() override;
    void OnDisable() override;

    std::vector<Ref<Renderer>> _renderers;
};

} // namespace Velder
