#pragma once

#include "engine/render/material/shader.h"

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Velder {

/// What a software rasteriser builds a drawing routine of its own for, on the first draw that meets it: a program,
/// its blending, the depth test and the kind of each texture that it samples. That first draw waits for the routine,
/// tens of milliseconds, unless the driver finds it in its disk cache.
struct DrawState {
    /// How a texture is laid out and sampled, as far as the rasteriser tells one kind from another.
    struct TextureKind {
        bool grey = false;
        bool widthIsPowerOfTwo = false;
        bool heightIsPowerOfTwo = false;
        /// Held with smaller levels.
        bool hasMipLevels = false;
        /// Drawn from its smaller levels, where a draw shows it smaller than it is.
        bool samplesMipLevels = false;
        bool point = false;
        bool repeats = false;

        auto operator<=>(const TextureKind&) const = default;
    };

    std::string shader;
    /// Whether each triangle has one colour, which makes a program of its own.
    bool evenColors = true;
    /// As drawn: an opaque picture under opaque colours is drawn without blending.
    BlendMode blend = BlendMode::Alpha;
    /// The depth test; opaque draws also write depth.
    bool depthTest = false;
    /// The main texture first, then the shader's others in their order.
    std::vector<TextureKind> textures;

    auto operator<=>(const DrawState&) const = default;

    /// One line, such as "Sprites/Default even alpha depth rgba:npot-pot,mips,sampled".
    std::string ToText() const;
    /// None for a line that names no shader of the engine, or does not read as `ToText` writes.
    static std::optional<DrawState> FromText(std::string_view line);
    /// The states of a list that `ToText` wrote, a line each; lines that do not read are left out.
    static std::vector<DrawState> ListFromText(std::string_view text);
};

} // namespace Velder
