#pragma once

namespace Velder::RenderSettings {

/// Whether the scene asks for distance fog. The renderer draws none yet; cameras that must stay clear of it still
/// switch it off around their own drawing.
inline bool fog = false;

} // namespace Velder::RenderSettings
