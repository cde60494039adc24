/*
 * Turns a shader's own source and its declared properties, textures and keywords into a linked GL
 * program, and feeds it a material's values before a draw. The constructor assembles and compiles
 * both stages, links them, and looks up the uniforms only when linking succeeded. What it finds is
 * kept in lists that run parallel to the shader's lists, so `Use` pairs locations with names by
 * index alone. The GL calls need the context in which the program was made to be current.
 */
#include "engine/render/device/shader_program.h"

#include "engine/core/debug.h"
#include "engine/core/maths/matrix.h"
#include "engine/render/material/material.h"
#include "engine/render/material/shader.h"

#include <GLES3/gl3.h>

namespace Velder {
namespace {

// COLOR is "flat" where every triangle has one colour: a software rasteriser then spares interpolating it at every
// pixel, and the colour is the same.
constexpr const char* kVertexSource = R"(
uniform mat4 worldToClip;
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec2 inUv;
layout(location = 2) in vec2 inUv2;
layout(location = 3) in vec4 inColor;
out vec2 uv;
out vec2 uv2;
COLOR out vec4 color;
void main() {
    gl_Position = worldToClip * vec4(inPosition, 1.0);
    uv = inUv;
    uv2 = inUv2;
    color = inColor;
}
)";

// The bias keeps the larger mip level until the smaller one would no longer be enlarged.
constexpr const char* kFragmentPrelude = R"(
precision highp float;
precision highp sampler2D;
in vec2 uv;
in vec2 uv2;
COLOR in vec4 color;
out vec4 outColor;
uniform sampler2D _MainTex;
#define Sample(image, at) texture(image, at, -0.45)
)";

// GLSL ES wants the version line before all else, so this goes in front of either stage's text.
// Both stages must be given the same `flatColors`, since the qualifier of `color` has to match for
// them to link.
std::string Version(bool flatColors) {
    return flatColors ? "#version 300 es\n#define COLOR flat\n" : "#version 300 es\n#define COLOR\n";
}

// The shader's source becomes the body of `Shade`, so it has to return a vec4. A property named
// `_Glow`, say, is declared before it as `uniform vec4 _Glow;`.
std::string FragmentSource(const Shader& shader, bool flatColors) {
    std::string source = Version(flatColors) + kFragmentPrelude;
    for (const Shader::Property& property : shader.properties) {
        source += "uniform vec4 " + property.name + ";\n";
    }
    for (const std::string& texture : shader.textures) {
        source += "uniform sampler2D " + texture + ";\n";
    }
    for (const std::string& keyword : shader.keywords) {
        source += "uniform bool " + keyword + ";\n";
    }
    return source + "vec4 Shade() {\n" + shader.source + "\n}\nvoid main() { outColor = Shade(); }\n";
}

/// Returns what the compiler had to say.
std::string AttachStage(GLuint program, GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    char remarks[1024] = {};
    glGetShaderInfoLog(shader, sizeof remarks, nullptr, remarks);
    // This only marks the stage for deletion: it lives on while attached, and goes with the
    // program.
    glDeleteShader(shader);
    return remarks;
}

} // namespace

ShaderProgram::ShaderProgram(const Shader& shader, bool flatColors) : _shader(shader), _program(glCreateProgram()) {
    std::string remarks = AttachStage(_program, GL_VERTEX_SHADER, (Version(flatColors) + kVertexSource).c_str());
    remarks += AttachStage(_program, GL_FRAGMENT_SHADER, FragmentSource(shader, flatColors).c_str());
    glLinkProgram(_program);
    GLint linked = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &linked);
    _usable = linked == GL_TRUE;
    if (_usable) {
        LookUpUniforms();
    } else {
        Debug::LogError("The shader \"" + shader.name + "\" does not compile: " + remarks);
    }
}

ShaderProgram::~ShaderProgram() {
    glDeleteProgram(_program);
}

void ShaderProgram::LookUpUniforms() {
    _worldToClipLocation = glGetUniformLocation(_program, "worldToClip");
    for (const Shader::Property& property : _shader.properties) {
        // A uniform that the compiler dropped gives -1, which is stored all the same to keep the
        // indices in step; GL ignores values set at -1.
        _propertyLocations.push_back(glGetUniformLocation(_program, property.name.c_str()));
    }
    for (const std::string& keyword : _shader.keywords) {
        _keywordLocations.push_back(glGetUniformLocation(_program, keyword.c_str()));
    }
    // `glUniform1i` writes to the program in use, so this must come before the samplers are set.
    glUseProgram(_program);
    int unit = 0;
    for (const std::string& texture : _shader.textures) {
        // Counting up first leaves unit 0 to `_MainTex`, whose sampler starts at 0: two further
        // textures get units 1 and 2.
        glUniform1i(glGetUniformLocation(_program, texture.c_str()), ++unit);
    }
}

void ShaderProgram::Use(const Material& material, const Matrix4& worldToClip) const {
    glUseProgram(_program);
    // The matrix is read as sixteen floats in a row, column by column, hence no transposing.
    glUniformMatrix4fv(_worldToClipLocation, 1, GL_FALSE, &worldToClip.columns[0].x);
    for (std::size_t index = 0; index < _propertyLocations.size(); ++index) {
        const Vector4 value = material.GetVector(_shader.properties[index].name);
        glUniform4f(_propertyLocations[index], value.x, value.y, value.z, value.w);
    }
    for (std::size_t index = 0; index < _keywordLocations.size(); ++index) {
        glUniform1i(_keywordLocations[index], material.IsKeywordEnabled(_shader.keywords[index]));
    }
}

} // namespace Velder
