#pragma once

#include "engine/core/asset.h"
#include "engine/core/maths/color.h"
#include "engine/core/maths/vector.h"
#include "engine/core/ordered_map.h"
#include "engine/core/reflection/type.h"

namespace Velder {

class Texture;
struct Shader;

/// A shader with values for its properties. Properties that the shader lacks can be set and read, and draw nothing.
class Material final : public Asset {
public:
    static constexpr int kOpaqueQueue = 2000;
    static constexpr int kLastOpaqueQueue = 2500;
    static constexpr int kTransparentQueue = 3000;

    static void Describe(TypeBuilder<Material>& type);
    /// Draws a texture as it is. It is shared by everything that has no material of its own: copy it to change it.
    static const Ref<Material>& Default();

    Material();
    explicit Material(const Shader& shader);
    /// Throws `ArgumentException` for an unknown shader.
    explicit Material(const std::string& shaderName);
    ~Material() override;

    Ref<Material> Copy() const;

    const Shader& GetShader() const { return *_shader; }
    std::string ShaderName() const;
    void SetShaderName(const std::string& name);
    /// Follows the shader until it is set.
    int RenderQueue() const;
    void SetRenderQueue(int queue) { _renderQueue = queue; }

    /// The property "_Color".
    Color Tint() const { return _tint; }
    void SetTint(Color tint) { _tint = tint; }
    /// The property "_MainTex".
    const Ref<Texture>& MainTexture() const { return _mainTexture; }
    void SetMainTexture(Ref<Texture> texture);

    /// Whether the shader has it or it has been set.
    bool HasProperty(const std::string& name) const;
    /// Numbers, colours and vectors share one table; what is not set reads as the shader's default, or else zero.
    Vector4 GetVector(const std::string& name) const;
    void SetVector(const std::string& name, Vector4 value);
    float GetFloat(const std::string& name) const { return GetVector(name).x; }
    void SetFloat(const std::string& name, float value) { SetVector(name, {value, 0, 0, 0}); }
    int GetInt(const std::string& name) const;
    void SetInt(const std::string& name, int value) { SetFloat(name, static_cast<float>(value)); }
    Color GetColor(const std::string& name) const;
    void SetColor(const std::string& name, Color value) { SetVector(name, {value.r, value.g, value.b, value.a}); }
    Ref<Texture> GetTexture(const std::string& name) const;
    void SetTexture(const std::string& name, Ref<Texture> texture);

    bool IsKeywordEnabled(const std::string& keyword) const;
    void EnableKeyword(const std::string& keyword);
    void DisableKeyword(const std::string& keyword);

    /// Whether one draw call can serve both, given the same main texture; the tint travels in the vertices.
    bool DrawsLike(const Material& other) const;

    /// False shows it through opaque meshes in front of it.
    bool depthTest = true;
    /// Tiles the main texture whatever its own wrap mode.
    bool repeat = false;

private:
    void OnLoaded() override;

    const Shader* _shader;
    /// Negative for the shader's own.
    int _renderQueue = -1;
    Color _tint = Color::White;
    Ref<Texture> _mainTexture;
    OrderedMap<std::string, Vector4> _values;
    OrderedMap<std::string, Ref<Texture>> _textures;
    std::vector<std::string> _keywords;
    /// As data files give them; they join `_values` once loaded.
    OrderedMap<std::string, float> _authoredFloats;
    OrderedMap<std::string, Color> _authoredColors;
};

} // namespace Velder
