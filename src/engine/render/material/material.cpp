/*
 * Stores property values by name over a shader from a shared table, and answers reads from those
 * values first and the shader's defaults second. The names "_Color" and "_MainTex" are diverted to
 * fields of their own, so every getter and setter has to check for them before it touches the
 * tables. Loaded floats and colours wait in separate tables until `OnLoaded` passes them through
 * the same setters.
 */
#include "engine/render/material/material.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/render/material/shader.h"
#include "engine/render/texture/texture.h"

#include <algorithm>

namespace Velder {
namespace {

constexpr std::string_view kTint = "_Color";
constexpr std::string_view kMainTexture = "_MainTex";

const Shader::Property* FindProperty(const Shader& shader, const std::string& name) {
    const auto found = std::ranges::find(shader.properties, name, &Shader::Property::name);
    return found == shader.properties.end() ? nullptr : &*found;
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::ranges::find(names, name) != names.end();
}

} // namespace

void Material::Describe(TypeBuilder<Material>& type) {
    type.Property("shader", &Material::ShaderName, &Material::SetShaderName);
    type.Field("renderQueue", &Material::_renderQueue);
    type.Field("color", &Material::_tint);
    type.Field("texture", &Material::_mainTexture);
    type.Field("depthTest", &Material::depthTest);
    type.Field("repeat", &Material::repeat);
    type.Field("floats", &Material::_authoredFloats);
    type.Field("colors", &Material::_authoredColors);
    type.Field("vectors", &Material::_values);
    type.Field("textures", &Material::_textures);
    type.Field("keywords", &Material::_keywords);
}
VELDER_REGISTER(Material);

const Ref<Material>& Material::Default() {
    static const Ref<Material> material = Make<Material>();
    return material;
}

Material::Material() : Material(Shader::Default()) {}

// Keeps the address and copies nothing, so the shader has to outlive the material. Entries of
// `Shader::All` do.
Material::Material(const Shader& shader) : _shader(&shader) {}

// Delegating first means that `_shader` already points at the default when the name is looked up.
Material::Material(const std::string& shaderName) : Material() {
    SetShaderName(shaderName);
}

Material::~Material() = default;

// Colours go in after floats, so a colour replaces a float of the same name, and either replaces a
// loaded vector. Clearing both tables keeps a second call from overwriting values set since.
void Material::OnLoaded() {
    for (const auto& [name, value] : _authoredFloats) {
        SetFloat(name, value);
    }
    for (const auto& [name, value] : _authoredColors) {
        SetColor(name, value);
    }
    _authoredFloats.Clear();
    _authoredColors.Clear();
}

Ref<Material> Material::Copy() const {
    return Make<Material>(*this);
}

std::string Material::ShaderName() const {
    return _shader->name;
}

// The lookup comes before the assignment, so an unknown name leaves the old shader in place.
// Values already set stay, whether or not the new shader has them.
void Material::SetShaderName(const std::string& name) {
    const Shader* shader = Shader::Find(name);
    if (!shader) {
        throw ArgumentException("There is no shader \"" + name + "\"");
    }
    _shader = shader;
}

// Zero counts as a set queue. Left at -1, "Mesh/Opaque" gives 2000 and "Sprites/Additive" gives
// 3000.
int Material::RenderQueue() const {
    if (_renderQueue >= 0) {
        return _renderQueue;
    }
    return _shader->blend == BlendMode::Opaque ? kOpaqueQueue : kTransparentQueue;
}

void Material::SetMainTexture(Ref<Texture> texture) {
    _mainTexture = std::move(texture);
}

bool Material::HasProperty(const std::string& name) const {
    return name == kTint || name == kMainTexture || _values.Contains(name) || _textures.Contains(name) ||
           FindProperty(*_shader, name) || Contains(_shader->textures, name);
}

// With "Sprites/HSV" and nothing set, "_Saturation" reads {1, 0, 0, 0}; under a shader without
// that property it reads zero.
Vector4 Material::GetVector(const std::string& name) const {
    if (name == kTint) {
        return {_tint.r, _tint.g, _tint.b, _tint.a};
    }
    const Shader::Property* property = FindProperty(*_shader, name);
    return _values.GetOr(name, property ? property->defaultValue : Vector4{});
}

// The tint stays out of `_values` because `DrawsLike` compares that table, and materials that
// differ only in tint may share a draw.
void Material::SetVector(const std::string& name, Vector4 value) {
    if (name == kTint) {
        _tint = {value.x, value.y, value.z, value.w};
    } else {
        _values.Set(name, value);
    }
}

int Material::GetInt(const std::string& name) const {
    return Maths::ToInt(GetFloat(name));
}

Color Material::GetColor(const std::string& name) const {
    const Vector4 value = GetVector(name);
    return {value.x, value.y, value.z, value.w};
}

Ref<Texture> Material::GetTexture(const std::string& name) const {
    return name == kMainTexture ? _mainTexture : _textures.GetOr(name);
}

void Material::SetTexture(const std::string& name, Ref<Texture> texture) {
    (name == kMainTexture ? _mainTexture : _textures[name]) = std::move(texture);
}

bool Material::IsKeywordEnabled(const std::string& keyword) const {
    return Contains(_keywords, keyword);
}

// The list is compared in order by `DrawsLike`, so a repeated entry would make two equal materials
// look different.
void Material::EnableKeyword(const std::string& keyword) {
    if (!IsKeywordEnabled(keyword)) {
        _keywords.push_back(keyword);
    }
}

void Material::DisableKeyword(const std::string& keyword) {
    std::erase(_keywords, keyword);
}

// A value set explicitly to the shader's default still differs from one left unset, since the
// tables are compared and not the values that would be read.
bool Material::DrawsLike(const Material& other) const {
    return _shader == other._shader && repeat == other.repeat && _values == other._values &&
           _textures == other._textures && _keywords == other._keywords;
}

} // namespace Velder
