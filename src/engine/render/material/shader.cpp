/*
 * Keeps the table of shaders, each a GLSL body with its blending, flags, property defaults and
 * extra texture names. The table is built once and handed out by reference, and `Material` holds
 * plain pointers into it, so it must not grow or be reordered after that. The bodies use names
 * they do not declare, such as `uv`, `uv2`, `color` and `Sample`, which the code placed around
 * them has to supply.
 */
#include "engine/render/material/shader.h"

#include <algorithm>

namespace Velder {
namespace {

constexpr const char* kTextured = "return Sample(_MainTex, uv) * color;";

// The weights add up to 1, so white stays white, while pure red turns to a grey of 0.299.
// `_Blend.x` runs from 0, the texture's own colours, to 1, fully grey.
constexpr const char* kGrey = R"(
    vec4 texel = Sample(_MainTex, uv) * color;
    float grey = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    return vec4(mix(texel.rgb, vec3(grey), _Blend.x), texel.a);
)";

// A hue shift is a turn of the colour about the grey axis.
constexpr const char* kHueSaturationValue = R"(
    vec4 texel = Sample(_MainTex, uv);
    const vec3 axis = vec3(0.57735);
    float angle = radians(_Hue.x);
    vec3 grey = axis * dot(axis, texel.rgb);
    vec3 chroma = (texel.rgb - grey) * cos(angle) + cross(axis, texel.rgb) * sin(angle);
    return vec4(clamp((grey + chroma * _Saturation.x) * _Value.x, 0.0, texel.a), texel.a) * color;
)";

// An `uv2.x` below -0.5 selects the area texture, which leaves the range from 0 to 1 free for real
// border coordinates. Only the area is tiled: with `_Tiling.x` at 4, a `uv` of 0.5 samples at 2.
constexpr const char* kCells = R"(
    vec4 area = Sample(_MainTex, uv * _Tiling.x);
    vec4 border = Sample(_BorderTex, uv2);
    return (uv2.x < -0.5 ? area : border) * color;
)";

// The texture holds distances to the glyph's edge; uv2 holds the distance that counts as the edge, and how much the
// distance changes over one unit of uv.
constexpr const char* kText = R"(
    float changePerPixel = uv2.y * sqrt(0.5 * (dot(dFdx(uv), dFdx(uv)) + dot(dFdy(uv), dFdy(uv))));
    float inside = texture(_MainTex, uv).r - uv2.x;
    return color * clamp(inside / clamp(changePerPixel, 0.0001, 2.0 * uv2.x) + 0.5, 0.0, 1.0);
)";

// The dark parts of the mask are covered first. Without a mask the whole picture fades.
constexpr const char* kScreenTransition = R"(
    vec4 image = textureLod(_MainTex, uv, 0.0);
    float cover = _MaskValue.x;
    if (textureSize(_MaskTex, 0).x > 1) {
        const float softness = 0.02;
        float mask = textureLod(_MaskTex, uv, 0.0).r;
        mask = INVERT_MASK ? 1.0 - mask : mask;
        cover = (_MaskValue.x * (1.0 + softness) - mask) / softness;
    }
    return mix(image, vec4(_MaskColor.rgb, 1.0), clamp(cover, 0.0, 1.0) * _MaskColor.a);
)";

} // namespace

// Defaults matter where a material sets nothing. Hue 0 with saturation and value 1 gives back the
// texel, provided that no channel exceeds its alpha. `_MaskValue` 0 covers nothing; at 1 even a
// mask of 1 is fully covered, as (1.02 - 1) / 0.02 is 1. Names must be unique, since `Find` stops
// at the first match.
const std::vector<Shader>& Shader::All() {
    static const std::vector<Shader> shaders = {
        {.name = "Sprites/Default", .source = kTextured, .keepsTextureAlpha = true},
        {.name = "Sprites/Additive", .source = kTextured, .blend = BlendMode::Additive},
        {.name = "Sprites/Grey", .source = kGrey, .properties = {{"_Blend", {1, 0, 0, 0}}}, .keepsTextureAlpha = true},
        {.name = "Sprites/HSV",
         .source = kHueSaturationValue,
         .properties = {{"_Hue", {}}, {"_Saturation", {1, 0, 0, 0}}, {"_Value", {1, 0, 0, 0}}},
         .keepsTextureAlpha = true},
        {.name = "Mesh/Opaque", .source = kTextured, .blend = BlendMode::Opaque},
        {.name = "Mesh/Shaded", .source = kTextured, .blend = BlendMode::Opaque, .shaded = true},
        {.name = "Mesh/Cells",
         .source = kCells,
         .properties = {{"_Tiling", {1, 0, 0, 0}}},
         .textures = {"_BorderTex"},
         .tiles = true,
         .samplesMainAtUv = false},
        {.name = "Text/Default", .source = kText},
        {.name = "Hidden/ScreenTransitionImageEffect",
         .source = kScreenTransition,
         .properties = {{"_MaskColor", {0, 0, 0, 1}}, {"_MaskValue", {}}},
         .textures = {"_MaskTex"},
         .keywords = {"INVERT_MASK"},
         .samplesMainAtUv = false},
    };
    return shaders;
}

// Relies on the order of the table: whichever entry comes first is what a material made without a
// shader gets.
const Shader& Shader::Default() {
    return All().front();
}

// The match is exact, including case. An unknown name gives null, which `Material::SetShaderName`
// turns into an exception.
const Shader* Shader::Find(std::string_view name) {
    const auto found = std::ranges::find(All(), name, &Shader::name);
    return found == All().end() ? nullptr : &*found;
}

} // namespace Velder
