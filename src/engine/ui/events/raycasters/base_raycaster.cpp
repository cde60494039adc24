/*
 * Keeps the shared list of enabled raycasters, and a version that rises with each enabling or
 * disabling so that readers can notice changes.
 */
#include "engine/ui/events/raycasters/base_raycaster.h"

#include "engine/core/maths/maths.h"
#include "engine/render/camera.h"

namespace Velder {

namespace {

std::vector<BaseRaycaster*>& EnabledRaycasters() {
    // Built on first use, so it is ready however early a raycaster is enabled.
    static std::vector<BaseRaycaster*> raycasters;
    return raycasters;
}

std::uint64_t enabledVersion = 0;

} // namespace

const std::vector<BaseRaycaster*>& BaseRaycaster::Enabled() {
    return EnabledRaycasters();
}

std::uint64_t BaseRaycaster::EnabledVersion() {
    return enabledVersion;
}

float BaseRaycaster::Depth() const {
    const Ref<Camera> camera = EventCamera();
    return camera ? camera->depth : -Maths::Infinity;
}

void BaseRaycaster::OnEnable() {
    EnabledRaycasters().push_back(this);
    _enabledAt = ++enabledVersion;
}

void BaseRaycaster::OnDisable() {
    // The list holds plain pointers, so a raycaster must leave it before it is destroyed.
    std::erase(EnabledRaycasters(), this);
    ++enabledVersion;
}

} // namespace Velder
