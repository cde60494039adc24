#pragma once

#include <vector>

namespace Velder {

class Material;
struct Matrix4;
struct Shader;

/// A shader compiled for the current context.
class ShaderProgram {
public:
    /// A shader that does not compile is logged, and its program draws nothing. `flatColors` takes the colour of a
    /// triangle from its last corner, for geometry whose triangles each have one colour.
    ShaderProgram(const Shader& shader, bool flatColors);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    bool IsUsable() const { return _usable; }
    /// The main texture is expected on unit 0, the shader's other textures on the following ones.
    void Use(const Material& material, const Matrix4& worldToClip) const;

private:
    void LookUpUniforms();

    const Shader& _shader;
    unsigned _program = 0;
    bool _usable = false;
    int _worldToClipLocation = -1;
    std::vector<int> _propertyLocations;
    std::vector<int> _keywordLocations;
};

} // namespace Velder
