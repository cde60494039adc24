#include "engine/render/device/graphics_device.h"

#include "engine/render/device/gpu_texture.h"
#include "engine/render/material/material.h"
#include "engine/render/material/shader.h"
#include "engine/render/screen.h"
#include "engine/render/texture/render_texture.h"
#include "engine/render/texture/texture.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Velder {
namespace {

using PackedVertex = DrawList::PackedVertex;

GraphicsDevice* currentDevice = nullptr;
/// The last version given to the pixels of any device's window.
std::uint64_t lastWindowVersion = 0;
int contextsMade = 0;

std::string DriverText(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

void DescribeAttribute(GLuint location, GLint count, GLenum type, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, count, type, type == GL_UNSIGNED_BYTE, sizeof(PackedVertex),
                          reinterpret_cast<const void*>(offset));
}

int WidthOf(const Ref<RenderTexture>& target) {
    return target ? target->Width() : Screen::Width();
}

int HeightOf(const Ref<RenderTexture>& target) {
    return target ? target->Height() : Screen::Height();
}

bool IsPowerOfTwo(int side) {
    return side > 0 && (side & (side - 1)) == 0;
}

/// The window, a target without a depth buffer, or one with.
int TargetKindOf(const Ref<RenderTexture>& target) {
    return !target ? 0 : target->OnDevice().HasDepthBuffer() ? 2 : 1;
}

GLuint FramebufferOf(const Ref<RenderTexture>& target) {
    return target ? target->OnDevice().Framebuffer() : 0;
}

void Switch(GLenum feature, bool on) {
    (on ? glEnable : glDisable)(feature);
}

GLuint MakeSampler(GLint shrinking, GLint wrap) {
    GLuint sampler = 0;
    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, shrinking);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, shrinking == GL_NEAREST ? GL_NEAREST : GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    return sampler;
}

void ApplyBlend(BlendMode mode) {
    Switch(GL_BLEND, mode != BlendMode::Opaque);
    if (mode == BlendMode::Additive) {
        glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

/// Blending what is opaque gives what it blends, at a cost to every pixel where drawing is done in software. Such a
/// batch still writes no depth: that follows its material.
bool HidesWhatIsBehind(const DrawList::Batch& batch) {
    const Shader& shader = batch.material->GetShader();
    Texture& texture = batch.texture ? *batch.texture : *Texture::White();
    return shader.blend == BlendMode::Alpha && shader.keepsTextureAlpha && batch.opaqueColors &&
           texture.OnDevice(batch.finestLevel, batch.shrinksTexture).IsOpaque();
}

struct PixelBox {
    GLint left = 0;
    GLint bottom = 0;
    GLint right = 0;
    GLint top = 0;
};

PixelBox Snapped(const Rect& area) {
    const auto snap = [](float pixels) { return static_cast<GLint>(std::lround(std::clamp(pixels, 0.0f, 32768.0f))); };
    return {snap(area.x), snap(area.y), snap(area.x + area.width), snap(area.y + area.height)};
}

} // namespace

GraphicsDevice::GraphicsDevice() : _windowVersion(++lastWindowVersion) {
    currentDevice = this;
    ++contextsMade;
    _info = {DriverText(GL_VENDOR), DriverText(GL_RENDERER), DriverText(GL_VERSION),
             DriverText(GL_SHADING_LANGUAGE_VERSION), DriverText(GL_EXTENSIONS)};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &_info.maxTextureSize);

    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    DescribeAttribute(0, 3, GL_FLOAT, offsetof(PackedVertex, position));
    DescribeAttribute(1, 2, GL_FLOAT, offsetof(PackedVertex, uv));
    DescribeAttribute(2, 2, GL_FLOAT, offsetof(PackedVertex, uv2));
    DescribeAttribute(3, 4, GL_UNSIGNED_BYTE, offsetof(PackedVertex, color));
    glDisable(GL_DITHER);
    glDepthFunc(GL_LEQUAL);
}

GraphicsDevice::~GraphicsDevice() {
    EndWarming();
    for (const auto& [settings, sampler] : _samplers) {
        glDeleteSamplers(1, &sampler);
    }
    glDeleteBuffers(1, &_indexBuffer);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteVertexArrays(1, &_vertexArray);
    currentDevice = nullptr;
}

GraphicsDevice* GraphicsDevice::Current() {
    return currentDevice;
}

int GraphicsDevice::ContextNumber() {
    return currentDevice ? contextsMade : 0;
}

void GraphicsDevice::BindTarget(const Ref<RenderTexture>& target, bool drawsInto) {
    if (target && drawsInto) {
        target->OnDevice().NoteChange();
    } else if (drawsInto) {
        _windowVersion = ++lastWindowVersion;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, FramebufferOf(target));
    glViewport(0, 0, WidthOf(target), HeightOf(target));
    ApplyScissor(std::nullopt);
}

void GraphicsDevice::ApplyScissor(const std::optional<Rect>& clip) {
    Switch(GL_SCISSOR_TEST, clip || _limit);
    if (!clip && !_limit) {
        return;
    }
    PixelBox box = Snapped(clip ? *clip : *_limit);
    if (clip && _limit) {
        const PixelBox limit = Snapped(*_limit);
        box = {std::max(box.left, limit.left), std::max(box.bottom, limit.bottom), std::min(box.right, limit.right),
               std::min(box.top, limit.top)};
    }
    glScissor(box.left, box.bottom, std::max(box.right - box.left, 0), std::max(box.top - box.bottom, 0));
}

void GraphicsDevice::Clear(const Ref<RenderTexture>& target, const Color& color) {
    BindTarget(target);
    glClearColor(color.r * color.a, color.g * color.a, color.b * color.a, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

int GraphicsDevice::Draw(const Ref<RenderTexture>& target, const DrawList& list) {
    if (list.Batches().empty()) {
        return 0;
    }
    // Pictures that are not on the device yet are read side by side, while the first batches draw, from the finest
    // level that any batch shows.
    for (const DrawList::Batch& batch : list.Batches()) {
        if (batch.texture) {
            batch.texture->ExpectDraw(batch.finestLevel, batch.shrinksTexture);
        }
    }
    BindTarget(target);
    UploadGeometry(list.Vertices(), list.Indices());
    int calls = 0;
    for (std::size_t index = 0; index < list.Batches().size(); ++index) {
        const DrawList::Batch& batch = list.Batches()[index];
        // What lies outside the limit would be cut away whole.
        if (_limit && !list.MayCover(index, *_limit)) {
            continue;
        }
        // A texture cannot be read while it is being drawn into.
        const bool readsTarget = target && batch.texture == target;
        // Asked before the texture is bound: asking may replace the device's copy with a sharper one.
        const bool hides = !readsTarget && HidesWhatIsBehind(batch);
        if (readsTarget || !UseMaterial(*batch.material, batch.texture, list.WorldToClip(),
                                        {batch.shrinksTexture, batch.finestLevel}, batch.evenColors)) {
            continue;
        }
        const BlendMode blend = hides ? BlendMode::Opaque : batch.material->GetShader().blend;
        ApplyBlend(blend);
        ApplyDepth(target, batch);
        ApplyScissor(batch.clip);
        NoteDraw(target, KeyOf(batch.material->GetShader(), batch.evenColors, blend, batch.depthTest && _depthIsInUse));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(batch.firstIndex * sizeof(std::uint32_t)));
        ++calls;
    }
    return calls;
}

void GraphicsDevice::ApplyDepth(const Ref<RenderTexture>& target, const DrawList::Batch& batch) {
    // Most cameras show nothing opaque, so the depth buffer is not even cleared until something writes to it.
    const bool writes = batch.depthTest && batch.material->GetShader().blend == BlendMode::Opaque;
    glDepthMask(writes);
    if (writes && !_depthIsInUse) {
        if (target) {
            target->OnDevice().EnsureDepthBuffer();
        }
        ApplyScissor(std::nullopt);
        glClear(GL_DEPTH_BUFFER_BIT);
        _depthIsInUse = true;
    }
    Switch(GL_DEPTH_TEST, batch.depthTest && _depthIsInUse);
}

void GraphicsDevice::UploadGeometry(std::span<const PackedVertex> vertices, std::span<const std::uint32_t> indices) {
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()), indices.data(),
                 GL_STREAM_DRAW);
}

bool GraphicsDevice::UseMaterial(const Material& material, const Ref<Texture>& mainTexture, const Matrix4& worldToClip,
                                 TextureScale scale, bool evenColors) {
    const Shader& shader = material.GetShader();
    const ShaderProgram& program = ProgramFor(shader, evenColors);
    if (!program.IsUsable()) {
        return false;
    }
    program.Use(material, worldToClip);
    _boundKindCount = 0;
    int unit = 0;
    BindTexture(unit, mainTexture, material.repeat || shader.tiles, scale);
    for (const std::string& name : shader.textures) {
        const Ref<Texture> texture = material.GetTexture(name);
        BindTexture(++unit, texture ? texture : Texture::Unset(), false);
    }
    return true;
}

std::pair<GpuTexture*, DrawState::TextureKind> GraphicsDevice::TextureFor(const Ref<Texture>& wanted, bool repeat,
                                                                          TextureScale scale) {
    Texture& texture = wanted ? *wanted : *Texture::White();
    GpuTexture& onDevice = texture.OnDevice(scale.finestLevel, scale.shrinks);
    const bool point = texture.filterMode == FilterMode::Point;
    return {&onDevice,
            {.grey = onDevice.IsGrey(),
             .widthIsPowerOfTwo = IsPowerOfTwo(onDevice.Width()),
             .heightIsPowerOfTwo = IsPowerOfTwo(onDevice.Height()),
             .hasMipLevels = onDevice.HasMipLevels(),
             .samplesMipLevels = !point && onDevice.HasMipLevels() && scale.shrinks,
             .point = point,
             .repeats = repeat || texture.wrapMode == TextureWrapMode::Repeat}};
}

void GraphicsDevice::BindTexture(int unit, const Ref<Texture>& wanted, bool repeat, TextureScale scale) {
    const auto [onDevice, kind] = TextureFor(wanted, repeat, scale);
    onDevice->Bind(unit);
    BindSampler(unit, kind);
}

BatchLook::Sampled GraphicsDevice::SampledOf(const Ref<Texture>& wanted, bool repeat, TextureScale scale) {
    const auto [onDevice, kind] = TextureFor(wanted, repeat, scale);
    return {wanted ? wanted.Get() : Texture::White().Get(), onDevice->Version(), kind};
}

void GraphicsDevice::LookOf(const DrawList::Batch& batch, BatchLook& look) {
    const Material& material = *batch.material;
    const Shader& shader = material.GetShader();
    look.shader = &shader;
    look.evenColors = batch.evenColors;
    look.blend = HidesWhatIsBehind(batch) ? BlendMode::Opaque : shader.blend;
    look.depthTest = batch.depthTest;
    look.clip = batch.clip;
    look.textures.clear();
    look.textures.push_back(
        SampledOf(batch.texture, material.repeat || shader.tiles, {batch.shrinksTexture, batch.finestLevel}));
    for (const std::string& name : shader.textures) {
        const Ref<Texture> texture = material.GetTexture(name);
        look.textures.push_back(SampledOf(texture ? texture : Texture::Unset(), false, {}));
    }
    look.values.clear();
    for (const Shader::Property& property : shader.properties) {
        look.values.push_back(material.GetVector(property.name));
    }
    look.keywords.clear();
    for (const std::string& keyword : shader.keywords) {
        look.keywords.push_back(material.IsKeywordEnabled(keyword));
    }
}

void GraphicsDevice::BindSampler(int unit, const DrawState::TextureKind& kind) {
    // Blending between two mip levels would double the cost of every pixel where drawing is done in software.
    const GLint shrinking = kind.point ? GL_NEAREST : kind.samplesMipLevels ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
    const GLint wrap = kind.repeats ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    GLuint& sampler = _samplers[{shrinking, wrap}];
    if (sampler == 0) {
        sampler = MakeSampler(shrinking, wrap);
    }
    glBindSampler(unit, sampler);
    if (_boundKindCount < kMostTextures) {
        _boundKinds[_boundKindCount++] = kind;
    }
}

const ShaderProgram& GraphicsDevice::ProgramFor(const Shader& shader, bool evenColors) {
    return _programs.try_emplace({&shader, evenColors}, shader, evenColors).first->second;
}

GraphicsDevice::StateKey GraphicsDevice::KeyOf(const Shader& shader, bool evenColors, BlendMode blend,
                                               bool depthTest) const {
    StateKey key{.shader = &shader, .evenColors = evenColors, .blend = blend, .depthTest = depthTest};
    key.textureCount = _boundKindCount;
    std::copy_n(_boundKinds.begin(), _boundKindCount, key.textures.begin());
    return key;
}

DrawState GraphicsDevice::StateOf(const StateKey& key) {
    return {.shader = key.shader->name,
            .evenColors = key.evenColors,
            .blend = key.blend,
            .depthTest = key.depthTest,
            .textures = {key.textures.begin(), key.textures.begin() + key.textureCount}};
}

void GraphicsDevice::NoteDraw(const Ref<RenderTexture>& target, const StateKey& key) {
    _statesMet[TargetKindOf(target)].insert(key);
    if (_statesDrawnSet.insert(key).second) {
        _statesDrawn.push_back(StateOf(key));
    }
}

bool GraphicsDevice::Warm(const Ref<RenderTexture>& target, const DrawState& state) {
    const Shader* shader = Shader::Find(state.shader);
    if (!shader || state.textures.size() != shader->textures.size() + 1 || state.textures.size() > kMostTextures) {
        return false;
    }
    _boundKindCount = 0;
    for (const DrawState::TextureKind& kind : state.textures) {
        _boundKinds[_boundKindCount++] = kind;
    }
    const StateKey key = KeyOf(*shader, state.evenColors, state.blend, state.depthTest);
    const ShaderProgram& program = ProgramFor(*shader, state.evenColors);
    if (_statesMet[TargetKindOf(target)].contains(key) || !program.IsUsable()) {
        return false;
    }
    BindTarget(target);
    program.Use(*Make<Material>(*shader), Matrix4{});
    _boundKindCount = 0;
    for (int unit = 0; unit < static_cast<int>(state.textures.size()); ++unit) {
        const DrawState::TextureKind& kind = state.textures[unit];
        WarmingTexture(kind).Bind(unit);
        BindSampler(unit, kind);
    }
    ApplyBlend(state.blend);
    glDepthMask(state.depthTest && state.blend == BlendMode::Opaque);
    Switch(GL_DEPTH_TEST, state.depthTest);
    // The rasteriser builds the routine for the state whatever the draw covers; a scissor of nothing keeps every
    // pixel as it was.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
    const PackedVertex corners[] = {
        {{-1, -1, 0}, {0, 0}, {}, {}}, {{-1, 1, 0}, {0, 1}, {}, {}}, {{1, 1, 0}, {1, 1}, {}, {}}};
    const std::uint32_t indices[] = {0, 1, 2};
    UploadGeometry(corners, indices);
    glDrawElements(GL_TRIANGLES, std::size(indices), GL_UNSIGNED_INT, nullptr);
    glDisable(GL_SCISSOR_TEST);
    _statesMet[TargetKindOf(target)].insert(key);
    return true;
}

GpuTexture& GraphicsDevice::WarmingTexture(const DrawState::TextureKind& kind) {
    DrawState::TextureKind layout = kind;
    layout.samplesMipLevels = layout.point = layout.repeats = false;
    std::unique_ptr<GpuTexture>& texture = _warmingTextures[layout];
    if (!texture) {
        // Small, and of the same sides, whether powers of two or not, as the pictures of its kind.
        const int width = kind.widthIsPowerOfTwo ? 16 : 12;
        const int height = kind.heightIsPowerOfTwo ? 16 : 12;
        texture = std::make_unique<GpuTexture>();
        if (kind.grey) {
            texture->AllocateGrey(width, height);
        } else if (kind.hasMipLevels) {
            texture->StoreColors(GpuTexture::LevelsFrom(Picture(width, height), 0), 0);
        } else {
            std::vector<Picture> level;
            level.emplace_back(width, height);
            texture->StoreColors(std::move(level), 0);
        }
    }
    return *texture;
}

void GraphicsDevice::EndWarming() {
    _warmingTextures.clear();
}

void GraphicsDevice::Blit(const Ref<Texture>& source, const Ref<RenderTexture>& target, const Material& material) {
    const Pixel tint = DrawList::Premultiplied(material.Tint());
    const PackedVertex corners[] = {{{-1, -1, 0}, {0, 0}, {}, tint},
                                    {{-1, 1, 0}, {0, 1}, {}, tint},
                                    {{1, 1, 0}, {1, 1}, {}, tint},
                                    {{1, -1, 0}, {1, 0}, {}, tint}};
    const std::uint32_t indices[] = {0, 1, 2, 2, 3, 0};
    BindTarget(target);
    if (UseMaterial(material, source, Matrix4{}, {}, true)) {
        NoteDraw(target, KeyOf(material.GetShader(), true, BlendMode::Opaque, false));
        UploadGeometry(corners, indices);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDrawElements(GL_TRIANGLES, std::size(indices), GL_UNSIGNED_INT, nullptr);
    }
}

void GraphicsDevice::Copy(const Ref<RenderTexture>& source, const Ref<RenderTexture>& target) {
    const int width = WidthOf(target);
    const int height = HeightOf(target);
    BindTarget(target);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, FramebufferOf(source));
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    _copiesMet[TargetKindOf(source)] = true;
}

void GraphicsDevice::CopyArea(const Ref<RenderTexture>& source, const Ref<RenderTexture>& target, const Rect& area) {
    // A copy cut by the scissor is drawn through the rasteriser.
    const std::optional<Rect> limit = std::exchange(_limit, std::nullopt);
    BindTarget(target);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, FramebufferOf(source));
    const PixelBox box = Snapped(area);
    glBlitFramebuffer(box.left, box.bottom, box.right, box.top, box.left, box.bottom, box.right, box.top,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    _copiesMet[TargetKindOf(source)] = true;
    _limit = limit;
}

bool GraphicsDevice::WarmCopy(const Ref<RenderTexture>& source) {
    if (_copiesMet[TargetKindOf(source)]) {
        return false;
    }
    // The window's pixels are laid out otherwise than a render texture's, so the software rasteriser copies between
    // them with a routine that it builds at the first copy, taking tens of milliseconds; its size does not matter.
    constexpr int kSide = 16;
    Copy(source, Make<RenderTexture>(kSide, kSide));
    return true;
}

Picture GraphicsDevice::ReadPixels(const Ref<RenderTexture>& source) {
    Picture picture(WidthOf(source), HeightOf(source));
    BindTarget(source, false);
    glReadPixels(0, 0, picture.Width(), picture.Height(), GL_RGBA, GL_UNSIGNED_BYTE, picture.Pixels().data());
    return picture;
}

void GraphicsDevice::Finish() {
    glFinish();
}

void GraphicsDevice::ReclaimDeletedTextures() {
    // A software rasteriser keeps a hold on the textures that each of its frames in flight drew until it takes that
    // frame up again for new work, and it takes up the first one that is idle. Frames that a busy stretch made
    // (the start of a scene, with its pictures arriving) may then stay idle for the rest of the run, holding what
    // they drew, so that deleting a texture would give its memory back for only some of the pictures. Once the frames
    // still being drawn are done, a run of flushes takes them all up if each is made while the ones before it are
    // still being drawn: the first is made slow, faint layers blended over a small target of its own, and the quick
    // ones after it wait behind it. Frames drawn again only inside a few rectangles leave the rasteriser many more
    // frames idle than frames drawn whole: after a map gave way to a board, runs of 12 to 48 flushes left some 20 MB
    // of the map's pictures held, and the longer ones made it keep more of its own; 64 and 100 took them all up.
    constexpr int kLayers = 256;
    constexpr int kFramesInFlight = 64;
    constexpr int kSide = 64;
    if (!_scratch) {
        _scratch = Make<RenderTexture>(kSide, kSide);
    }
    std::vector<PackedVertex> corners;
    std::vector<std::uint32_t> indices;
    for (std::uint32_t layer = 0; layer < static_cast<std::uint32_t>(kLayers); ++layer) {
        const std::uint32_t first = layer * 4;
        corners.insert(corners.end(), {{{-1, -1, 0}, {0, 0}, {}, {}},
                                       {{-1, 1, 0}, {0, 1}, {}, {}},
                                       {{1, 1, 0}, {1, 1}, {}, {}},
                                       {{1, -1, 0}, {1, 0}, {}, {}}});
        indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
    }
    glFinish();
    BindTarget(_scratch);
    if (UseMaterial(*Material::Default(), Texture::White(), Matrix4{}, {}, true)) {
        UploadGeometry(corners, indices);
        ApplyBlend(BlendMode::Alpha);
        glDepthMask(GL_FALSE);
        glDisable(GL_DEPTH_TEST);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    }
    glFlush();
    for (int frame = 0; frame < kFramesInFlight; ++frame) {
        glClear(GL_COLOR_BUFFER_BIT);
        glFlush();
    }
}

} // namespace Velder
