#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/object.h"
#include "engine/render/device/draw_state.h"
#include "engine/render/device/shader_program.h"
#include "engine/render/draw_list.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace Velder {

class GpuTexture;
class RenderTexture;

/// What the graphics driver says about itself.
struct GraphicsDeviceInfo {
    std::string vendor;
    std::string renderer;
    std::string version;
    std::string shadingLanguage;
    std::string extensions;
    int maxTextureSize = 0;
};

/// How a draw shows a texture: whether it may be drawn smaller than it is, and the finest mip level it may be drawn
/// from.
struct TextureScale {
    bool shrinks = true;
    int finestLevel = 0;
};

/// All that decides how a batch's triangles come out, apart from the triangles and the target: two batches that look
/// alike colour every pixel that their triangles cover alike.
struct BatchLook {
    const Shader* shader = nullptr;
    bool evenColors = true;
    /// As drawn: an opaque picture under opaque colours is drawn without blending.
    BlendMode blend = BlendMode::Alpha;
    bool depthTest = true;
    std::optional<Rect> clip;
    struct Sampled {
        const Texture* texture = nullptr;
        /// Of the device's copy.
        std::uint64_t version = 0;
        DrawState::TextureKind kind;

        bool operator==(const Sampled&) const = default;
    };
    /// The main texture first, then the shader's others in their order.
    std::vector<Sampled> textures;
    /// The shader's properties and keywords as the material gives them.
    std::vector<Vector4> values;
    std::vector<bool> keywords;

    bool operator==(const BatchLook&) const = default;
};

/// Draws with OpenGL ES 3. Whoever makes a context current makes one of these, and destroys it before the context.
/// A target of none is the window.
class GraphicsDevice {
public:
    GraphicsDevice();
    ~GraphicsDevice();
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    /// None in a run without a graphics context.
    static GraphicsDevice* Current();
    /// Differs for every context of a run; 0 while there is none.
    static int ContextNumber();

    const GraphicsDeviceInfo& Info() const { return _info; }

    /// Whether what is drawn into the window stays there after a swap, for the next frame to draw over.
    bool WindowKeepsItsFrames() const { return _windowKeepsItsFrames; }
    void SetWindowKeepsItsFrames(bool keeps) { _windowKeepsItsFrames = keeps; }
    /// As `GpuTexture::Version`, for the window's pixels.
    std::uint64_t WindowVersion() const { return _windowVersion; }

    /// Keeps every clear and draw from here on inside the rectangle of the target's pixels, until it is set to none.
    /// Batches that lie outside it are not drawn at all.
    void SetLimit(const std::optional<Rect>& limit) { _limit = limit; }
    /// How a batch of a list would be drawn now, into a look whose room it keeps. Like drawing it, this may bring the
    /// device's copy of its pictures up to date.
    void LookOf(const DrawList::Batch& batch, BatchLook& look);

    void Clear(const Ref<RenderTexture>& target, const Color& color);
    /// Makes the next depth-tested draws ignore all that was drawn before.
    void ForgetDepth() { _depthIsInUse = false; }
    /// Returns the number of draw calls it took.
    int Draw(const Ref<RenderTexture>& target, const DrawList& list);
    /// Fills the target with the source, put through the material.
    void Blit(const Ref<Texture>& source, const Ref<RenderTexture>& target, const Material& material);
    /// Copies between targets of one size.
    void Copy(const Ref<RenderTexture>& source, const Ref<RenderTexture>& target);
    /// Copies the pixels of an area, counted from the bottom left, to the same place in a target of the same size,
    /// whatever the limit. Before anything is drawn into the target in a frame, the software rasteriser copies them
    /// as memory.
    void CopyArea(const Ref<RenderTexture>& source, const Ref<RenderTexture>& target, const Rect& area);
    Picture ReadPixels(const Ref<RenderTexture>& source);
    /// Waits until everything is drawn.
    void Finish();
    /// Gives back the memory of deleted textures that the driver still holds for frames it has drawn.
    void ReclaimDeletedTextures();

    /// Every state that a draw has met, on any target, in the order they were first met; warming adds none.
    const std::vector<DrawState>& StatesDrawn() const { return _statesDrawn; }
    /// Has the driver build its routine for drawing into the target in this state, unless a draw or an earlier
    /// warming has met it there already, with a draw that touches no pixel, of textures of the same kinds made for the
    /// purpose. Returns whether it drew. Warmed on the frames' own target, it spares their first draw in the state.
    bool Warm(const Ref<RenderTexture>& target, const DrawState& state);
    /// Has the driver build what a copy from a target of the source's kind into a render texture takes, unless a copy
    /// or an earlier warming has met it, by a copy of a few pixels. Returns whether it copied. Warmed from the frames'
    /// own target, it spares the first image effect's frame that work.
    bool WarmCopy(const Ref<RenderTexture>& source);
    /// Lets go of the textures that warming made.
    void EndWarming();

private:
    /// Unless told that it only reads from the target, notes that its pixels may change.
    void BindTarget(const Ref<RenderTexture>& target, bool drawsInto = true);
    void UploadGeometry(std::span<const DrawList::PackedVertex> vertices, std::span<const std::uint32_t> indices);
    /// `evenColors` says whether each triangle has one colour at all its corners.
    bool UseMaterial(const Material& material, const Ref<Texture>& mainTexture, const Matrix4& worldToClip,
                     TextureScale scale = {}, bool evenColors = false);
    void BindTexture(int unit, const Ref<Texture>& wanted, bool repeat, TextureScale scale = {});
    /// What `BindTexture` would bind, and how it would sample it.
    static std::pair<GpuTexture*, DrawState::TextureKind> TextureFor(const Ref<Texture>& wanted, bool repeat,
                                                                     TextureScale scale);
    static BatchLook::Sampled SampledOf(const Ref<Texture>& wanted, bool repeat, TextureScale scale);
    /// The scissor for the limit and a clip of a batch, which only the limit bounds when there is none.
    void ApplyScissor(const std::optional<Rect>& clip);
    /// Binds the sampler for a texture of the kind, and notes the kind for the state of the next draw.
    void BindSampler(int unit, const DrawState::TextureKind& kind);
    const ShaderProgram& ProgramFor(const Shader& shader, bool evenColors);
    GpuTexture& WarmingTexture(const DrawState::TextureKind& kind);
    /// A state as a draw meets it, with no room of its own to allocate: it is noted at every draw.
    static constexpr int kMostTextures = 4;
    struct StateKey {
        const Shader* shader = nullptr;
        bool evenColors = true;
        BlendMode blend = BlendMode::Alpha;
        bool depthTest = false;
        int textureCount = 0;
        std::array<DrawState::TextureKind, kMostTextures> textures{};

        auto operator<=>(const StateKey&) const = default;
    };
    /// With the kinds of the textures bound since the last `UseMaterial`.
    StateKey KeyOf(const Shader& shader, bool evenColors, BlendMode blend, bool depthTest) const;
    static DrawState StateOf(const StateKey& key);
    void NoteDraw(const Ref<RenderTexture>& target, const StateKey& key);
    void ApplyDepth(const Ref<RenderTexture>& target, const DrawList::Batch& batch);

    GraphicsDeviceInfo _info;
    /// By shader, and whether colours are flat.
    std::map<std::pair<const Shader*, bool>, ShaderProgram> _programs;
    /// By filter and wrap mode.
    std::map<std::pair<int, int>, unsigned> _samplers;
    unsigned _vertexArray = 0;
    unsigned _vertexBuffer = 0;
    unsigned _indexBuffer = 0;
    bool _depthIsInUse = false;
    std::optional<Rect> _limit;
    bool _windowKeepsItsFrames = false;
    std::uint64_t _windowVersion = 0;
    /// Drawn into by `ReclaimDeletedTextures`.
    Ref<RenderTexture> _scratch;
    /// The kinds of the textures bound for the next draw, the main one first.
    std::array<DrawState::TextureKind, kMostTextures> _boundKinds{};
    int _boundKindCount = 0;
    /// The states drawn or warmed on the window, on targets without a depth buffer, and on targets with one: the
    /// rasteriser builds its routines for each apart.
    std::set<StateKey> _statesMet[3];
    /// The same for copies, by the kind of target copied from.
    std::array<bool, 3> _copiesMet{};
    std::set<StateKey> _statesDrawnSet;
    std::vector<DrawState> _statesDrawn;
    /// Small textures of each kind that warming samples, by their kind without its sampling.
    std::map<DrawState::TextureKind, std::unique_ptr<GpuTexture>> _warmingTextures;
};

} // namespace Velder
