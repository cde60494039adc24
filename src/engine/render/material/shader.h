#pragma once

#include "engine/core/maths/vector.h"

#include <string>
#include <string_view>
#include <vector>

namespace Velder {

enum class BlendMode { Opaque, Alpha, Additive };

/// One of the engine's ways to colour pixels, with the properties a material can set for it.
/// Every shader has the texture "_MainTex" and the tint "_Color".
struct Shader {
    struct Property {
        std::string name;
        Vector4 defaultValue;
    };

    /// None for an unknown name. The shaders live as long as the program.
    static const Shader* Find(std::string_view name);
    static const Shader& Default();
    static const std::vector<Shader>& All();

    std::string name;
    /// The body of a GLSL function that returns the premultiplied colour. It sees `uv`, `uv2` and `color`, each
    /// property as a `vec4`, each texture as a sampler and each keyword as a `bool`.
    std::string source;
    std::vector<Property> properties{};
    std::vector<std::string> textures{};
    std::vector<std::string> keywords{};
    /// Opaque shaders also write depth.
    BlendMode blend = BlendMode::Alpha;
    /// Whether meshes are darkened where they face away from the light.
    bool shaded = false;
    /// Whether the main texture always repeats.
    bool tiles = false;
    /// Whether the main texture is read only at `uv`, so that the vertices tell how small it is drawn.
    bool samplesMainAtUv = true;
    /// Whether the alpha it returns is the main texture's times the vertex colour's, so that an opaque texture under
    /// opaque colours hides what is behind it and needs no blending.
    bool keepsTextureAlpha = false;
};

} // namespace Velder
