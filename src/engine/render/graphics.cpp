#include "engine/render/graphics.h"

#include "engine/assets/scene_manager.h"
#include "engine/core/borrowed_room.h"
#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/device/gpu_texture.h"
#include "engine/render/device/graphics_device.h"
#include "engine/render/draw_list.h"
#include "engine/render/drawn_frame.h"
#include "engine/render/image_effect.h"
#include "engine/render/material/material.h"
#include "engine/render/screen.h"
#include "engine/render/texture/render_texture.h"
#include "engine/scene/frame_loop.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Velder::Graphics {
namespace {

/// The drawables in the order they were added. Removing one leaves a gap, so it is cheap and safe during a walk.
class DrawableSet {
public:
    void Add(IDrawable& drawable) {
        if (_slotOf.try_emplace(&drawable, _slots.size()).second) {
            _slots.push_back(&drawable);
        }
    }

    void Remove(IDrawable& drawable) {
        if (const auto found = _slotOf.find(&drawable); found != _slotOf.end()) {
            _slots[found->second] = nullptr;
            _slotOf.erase(found);
        }
        if (_walks == 0 && _slots.size() > 2 * _slotOf.size() + 16) {
            CloseGaps();
        }
    }

    void SubmitAll(DrawList& list) {
        ++_walks;
        for (std::size_t slot = 0; slot < _slots.size(); ++slot) {
            if (IDrawable* drawable = _slots[slot]) {
                Debug::Guard([&] { drawable->Submit(list); });
            }
        }
        --_walks;
    }

private:
    void CloseGaps() {
        std::erase(_slots, nullptr);
        for (std::size_t slot = 0; slot < _slots.size(); ++slot) {
            _slotOf[_slots[slot]] = slot;
        }
    }

    std::vector<IDrawable*> _slots;
    std::unordered_map<IDrawable*, std::size_t> _slotOf;
    int _walks = 0;
};

/// Never freed: drawables may leave them while the program's statics are being destroyed.
DrawableSet& Drawables() {
    static auto* const drawables = new DrawableSet;
    return *drawables;
}

/// Those of `Drawables` that may show on the overlay. Most drawables are renderers, which never do, and a walk
/// over thousands of them costs a noticeable part of a frame.
DrawableSet& OverlayDrawables() {
    static auto* const drawables = new DrawableSet;
    return *drawables;
}

FrameStatistics statistics;
/// Kept between frames for its memory.
DrawList spareList;
/// A copy of the screen for the image effects, kept from frame to frame while they run: 3.7 MB at 1280x720. The first
/// frame that runs none lets it go, so that the fade of a cutscene gives it back when the cutscene ends.
Ref<RenderTexture> effectSource;
bool effectsRan = false;

/// What a scene change leaves behind goes from the device before the new scene is first drawn, so that a board is
/// not drawn over the map's pictures, nor the map over the board's. A change often passes through a loading scene
/// on its way, so a picture stays if it has been used since the first change of the run of them: by the loading
/// screen, or by the new scene's objects as they were enabled.
class PicturesLeftBehind {
public:
    /// Lets go, as at a scene change, of the pictures that the next frame neither draws nor shows.
    void Request() { _requested = Time::FrameCount(); }

    /// Before each frame is drawn. Returns whether pictures were let go.
    bool LetGo() {
        const int change = SceneManager::SceneChangeFrame();
        if (change != _lastChange) {
            _lastChange = change;
            if (_firstChange < 0) {
                _firstChange = change;
            }
        }
        if (_firstChange >= 0 || SceneManager::IsLoading()) {
            // A scene change lets go of them itself.
            _requested = -1;
        }
        if (_requested >= 0) {
            if (Time::FrameCount() <= _requested + 1) {
                return false;
            }
            // What the scene change kept, such as the loading screen's pictures, stays for the next change.
            _released = Texture::ReleaseUnusedSince(std::exchange(_requested, -1) + 1, _lastLetGo) > 0;
            return _released;
        }
        if (_firstChange < 0 || SceneManager::IsLoading()) {
            return false;
        }
        // Within the frame of the change itself nothing has been drawn yet: what the frame before drew stays.
        const int since = std::min(std::exchange(_firstChange, -1), Time::FrameCount() - 1);
        _lastLetGo = Time::FrameCount();
        return Texture::ReleaseUnusedSince(since) > 0;
    }

    /// Whether a change of scenes let go of the old scene's pictures before this frame.
    bool LetGoAtAChangeThisFrame() const { return _lastLetGo == Time::FrameCount(); }

    /// Whether a request has let go of pictures since the last time that this was asked.
    bool TakeReleased() { return std::exchange(_released, false); }
    /// Pictures went otherwise, and the allocator's free pages are to go back as after a request.
    void NoteReleased() { _released = true; }

private:
    int _lastChange = -1;
    int _firstChange = -1;
    int _requested = -1;
    bool _released = false;
    /// The frame in which the last scene change let go of the old scene's pictures.
    int _lastLetGo = 0;
};

PicturesLeftBehind picturesLeftBehind;

/// Once a scene change has settled, the old scene gone and the new scene's pictures back on the device, gives the
/// system the pages that the allocator keeps free among its blocks. The old scene's objects leave holes between the
/// ones still in use, which the allocator would keep for later, so that each round of map, board and map would leave
/// the game a little larger.
void ReturnFreePagesAfterAChange() {
    static int lastChange = -1;
    static bool pending = false;
    const int change = SceneManager::SceneChangeFrame();
    pending |= std::exchange(lastChange, change) != change;
    pending |= picturesLeftBehind.TakeReleased();
    if (pending && Time::FrameCount() > change && !SceneManager::IsLoading() && !Texture::AreComingBack()) {
        pending = false;
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }
}

void Collect(DrawList& list, const Ref<Camera>& camera) {
    list.Reset(camera);
    (camera ? Drawables() : OverlayDrawables()).SubmitAll(list);
    list.Finish();
}

void Count(const DrawList& list) {
    statistics.triangles += static_cast<int>(list.Indices().size() / 3);
    statistics.vertices += static_cast<int>(list.Vertices().size());
}

void DrawDrawables(GraphicsDevice& device, const Ref<Camera>& camera, const Ref<RenderTexture>& target) {
    DrawList list = std::exchange(spareList, {});
    Collect(list, camera);
    statistics.drawCalls += device.Draw(target, list);
    Count(list);
    list.Reset(nullptr);
    spareList = std::move(list);
}

void ApplyImageEffects(GraphicsDevice& device, const Camera& camera, const Ref<RenderTexture>& target) {
    for (const Ref<ImageEffect>& effect : camera.GetComponents<ImageEffect>()) {
        if (!effect->IsActiveAndEnabled()) {
            continue;
        }
        effectsRan = true;
        const Vector2 size = camera.PixelSize();
        if (!effectSource || effectSource->Size() != size) {
            effectSource = Make<RenderTexture>(static_cast<int>(size.x), static_cast<int>(size.y));
        }
        device.Copy(target, effectSource);
        Debug::Guard([&] { effect->OnRenderImage(effectSource, target); });
    }
}

/// What a camera clears its target to before it draws, if it does.
std::optional<Color> ClearOf(const Camera& camera) {
    if (camera.clearFlags != CameraClearFlags::SolidColor) {
        return std::nullopt;
    }
    return camera.targetTexture ? camera.backgroundColor : camera.backgroundColor.WithAlpha(1);
}

void BeginCamera(GraphicsDevice& device, const Camera& camera, const Ref<RenderTexture>& target) {
    if (const std::optional<Color> clear = ClearOf(camera)) {
        device.Clear(target, *clear);
    }
    if (camera.clearFlags != CameraClearFlags::Nothing || camera.targetTexture) {
        device.ForgetDepth();
    }
}

void EndCamera(GraphicsDevice& device, const Camera& camera) {
    if (camera.targetTexture) {
        device.ForgetDepth();
    }
}

void DrawCameraInto(GraphicsDevice& device, const Ref<Camera>& camera, const Ref<RenderTexture>& screen) {
    FrameLoop::RaisePreRender(*camera->Entity());
    const Ref<RenderTexture> target = camera->targetTexture ? camera->targetTexture : screen;
    BeginCamera(device, *camera, target);
    DrawDrawables(device, camera, target);
    EndCamera(device, *camera);
    FrameLoop::RaisePostRender(*camera->Entity());
    ApplyImageEffects(device, *camera, target);
}

bool IsDrawn(const Ref<Camera>& camera) {
    return camera && camera->IsActiveAndEnabled() && !camera->IsCovered();
}

/// Whether what the camera draws goes anywhere but the frame's target, or is read back by an image effect.
bool DrawsElsewhereOrIsReadBack(const Camera& camera) {
    return camera.targetTexture || std::ranges::any_of(camera.GetComponents<ImageEffect>(),
                                                       [](const auto& effect) { return effect->IsActiveAndEnabled(); });
}

/// Draws every enabled camera by depth, each with its hooks and effects, and then the overlay.
void DrawWhole(GraphicsDevice& device, const std::vector<Ref<Camera>>& cameras, const Ref<RenderTexture>& target) {
    device.Clear(target, Color::Black);
    device.ForgetDepth();
    for (const Ref<Camera>& camera : cameras) {
        // The hooks of one camera may switch off the next.
        if (IsDrawn(camera)) {
            DrawCameraInto(device, camera, target);
        }
    }
    device.ForgetDepth();
    DrawDrawables(device, nullptr, target);
}

/// A frame drawn into a target that keeps it, so that the next frame there need draw only where it differs. The
/// lists of all the cameras are made before any is drawn, each between its camera's hooks.
struct KeptFrame {
    /// Whether the frame is kept, and where: in the texture, or in the window when there is none.
    bool held = false;
    bool inWindow = false;
    Weak<RenderTexture> target;
    /// The version of the target's pixels once the frame was drawn, which anything else that draws into it, or a
    /// new device, changes.
    std::uint64_t targetVersion = 0;
    DrawnFrame drawn;
};

KeptFrame kept;
DrawnFrame nextDrawn;
/// The cameras of the frame being drawn, and their lists with the overlay's last; kept for their memory.
std::vector<Ref<Camera>> camerasDrawn;
std::vector<DrawList> lists;

/// The version of the pixels of a target, or of the window when there is none.
std::uint64_t VersionOf(const GraphicsDevice& device, const Ref<RenderTexture>& target) {
    return target ? target->OnDevice().Version() : device.WindowVersion();
}

/// What the lowest camera draws, kept while it draws the same from frame to frame and others draw over it, as the sky
/// behind a map being dragged: the software rasteriser takes about half of such a frame to fill the screen with the
/// sky's picture, and a copy of the same pixels a fiftieth of that.
class LowestPicture {
public:
    enum class Use {
        /// Drawn as every camera is.
        Draw,
        /// Drawn, and then kept, once it has drawn the same for a while: the frame is drawn whole.
        Keep,
        /// Copied from the picture kept.
        Copy,
    };

    /// What the frame does with the lowest camera's list, the first of `drawn`, after `last`.
    Use Plan(const DrawnFrame& drawn, const DrawnFrame& last, const DrawList& list, std::size_t cameras,
             Vector2 targetSize) {
        // The depth that it leaves would not be kept, and with it alone the frame kept is enough.
        if (cameras < 2 || WritesDepth(list) || !drawn.FirstViewIsAsIn(last)) {
            LetGo();
            _sameFrames = 0;
            return Use::Draw;
        }
        _size = targetSize;
        const bool held = _picture && _picture->Size() == targetSize && _picture->OnDevice().Version() == _version;
        if (held) {
            return Use::Copy;
        }
        // A camera that draws the same only for a moment, as a board's between two moves, would have its picture
        // kept and let go again, and a frame drawn whole for it, each time. Counted in frames, since what the wait
        // weighs is a frame drawn whole against the frames copied after it; at 60 frames a second it is half a second.
        constexpr int kSameFramesToKeep = 30;
        return ++_sameFrames >= kSameFramesToKeep ? Use::Keep : Use::Draw;
    }

    /// Keeps what the lowest camera, `camera`, has drawn into the whole target of the frame planned.
    void KeepFrom(GraphicsDevice& device, const Ref<RenderTexture>& target, const Ref<Camera>& camera) {
        if (!_picture || _picture->Size() != _size) {
            _picture = Make<RenderTexture>(static_cast<int>(_size.x), static_cast<int>(_size.y));
        }
        device.Copy(target, _picture);
        _version = _picture->OnDevice().Version();
        _camera = camera;
    }

    /// Lets the picture go at once when `first`, the lowest camera of the frame to draw, is not the one that it was
    /// kept of, as when a screen comes to cover the others: before the frame's pictures come to the device, rather
    /// than beside them.
    void LetGoUnlessOf(const Camera* first) {
        if (_picture && _camera.Get() != first) {
            LetGo();
        }
    }

    void CopyInto(GraphicsDevice& device, const Ref<RenderTexture>& target, const Rect& area) const {
        device.CopyArea(_picture, target, area);
    }

    void LetGo() {
        if (_picture) {
            _picture->Release();
            _picture = nullptr;
        }
    }

private:
    static bool WritesDepth(const DrawList& list) {
        return std::ranges::any_of(list.Batches(), [](const DrawList::Batch& batch) {
            return batch.depthTest && batch.material->GetShader().blend == BlendMode::Opaque;
        });
    }

    Ref<RenderTexture> _picture;
    Weak<Camera> _camera;
    std::uint64_t _version = 0;
    Vector2 _size;
    /// Frames in a row in which the lowest camera has drawn the same, while it has no picture kept.
    int _sameFrames = 0;
};

LowestPicture lowest;

/// Draws the lists made for the frame, with every clear and draw inside the limit, and the cameras' image effects.
/// Returns the draw calls made: inside a limit, only those of the batches that may cover some of it. Where the lowest
/// camera's picture is copied, it has been copied already and its camera is passed over.
int DrawLists(GraphicsDevice& device, const Ref<RenderTexture>& target, const std::optional<Rect>& limit,
              LowestPicture::Use lowestUse) {
    device.SetLimit(limit);
    std::size_t first = 0;
    if (lowestUse == LowestPicture::Use::Copy) {
        first = 1;
    } else {
        device.Clear(target, Color::Black);
    }
    device.ForgetDepth();
    int calls = 0;
    for (std::size_t index = first; index < camerasDrawn.size(); ++index) {
        const Camera& camera = *camerasDrawn[index];
        const Ref<RenderTexture> cameraTarget = camera.targetTexture ? camera.targetTexture : target;
        BeginCamera(device, camera, cameraTarget);
        calls += device.Draw(cameraTarget, lists[index]);
        EndCamera(device, camera);
        ApplyImageEffects(device, camera, cameraTarget);
        if (index == 0 && lowestUse == LowestPicture::Use::Keep) {
            lowest.KeepFrom(device, target, camerasDrawn[index]);
        }
    }
    device.ForgetDepth();
    calls += device.Draw(target, lists[camerasDrawn.size()]);
    device.SetLimit(std::nullopt);
    return calls;
}

/// As before a draw: pictures that are not on the device yet are read from the finest level that any batch shows.
void ExpectDraws(const DrawList& list) {
    for (const DrawList::Batch& batch : list.Batches()) {
        if (batch.texture) {
            batch.texture->ExpectDraw(batch.finestLevel, batch.shrinksTexture);
        }
    }
}

/// Has what `fill` puts in the list of each camera that `picks` read ahead, from the levels that the list shows, as a
/// frame's draws would; nothing while a scene change has yet to let go of the old scene's pictures.
template <class Picks, class Fill>
void ReadAheadThroughCameras(Picks picks, Fill fill) {
    if (!GraphicsDevice::Current() || Texture::IsReleasePending()) {
        return;
    }
    static std::vector<Ref<Camera>> room;
    BorrowedRoom cameras(room);
    Camera::All(*cameras);
    DrawList list = std::exchange(spareList, {});
    for (const Ref<Camera>& camera : *cameras) {
        if (picks(camera)) {
            fill(list, camera);
            ExpectDraws(list);
        }
    }
    list.Reset(nullptr);
    spareList = std::move(list);
}

DrawList& ListAt(std::size_t index) {
    if (index == lists.size()) {
        lists.emplace_back();
    }
    return lists[index];
}

/// Makes the lists of the cameras that draw and of the overlay, and notes what they show. Noting a list puts its
/// pictures on the device, which waits for those still being read: every list is made, and so every picture that the
/// frame draws is on its way, before the first is noted, so that the reads run side by side rather than a camera's
/// after the last.
void CollectFrame(GraphicsDevice& device, const std::vector<Ref<Camera>>& cameras, Vector2 targetSize) {
    camerasDrawn.clear();
    for (const Ref<Camera>& camera : cameras) {
        if (!IsDrawn(camera)) {
            continue;
        }
        FrameLoop::RaisePreRender(*camera->Entity());
        DrawList& list = ListAt(camerasDrawn.size());
        Collect(list, camera);
        FrameLoop::RaisePostRender(*camera->Entity());
        ExpectDraws(list);
        camerasDrawn.push_back(camera);
    }
    DrawList& overlay = ListAt(camerasDrawn.size());
    Collect(overlay, nullptr);
    ExpectDraws(overlay);
    lowest.LetGoUnlessOf(camerasDrawn.empty() ? nullptr : camerasDrawn.front().Get());
    nextDrawn.Begin(targetSize);
    for (std::size_t index = 0; index < camerasDrawn.size(); ++index) {
        const Camera& camera = *camerasDrawn[index];
        nextDrawn.Add(&camera, ClearOf(camera), lists[index], device);
    }
    nextDrawn.Add(nullptr, std::nullopt, lists[camerasDrawn.size()], device);
}

bool NoneOverlap(const std::vector<Rect>& areas) {
    for (std::size_t first = 0; first < areas.size(); ++first) {
        for (std::size_t second = first + 1; second < areas.size(); ++second) {
            if (areas[first].Overlaps(areas[second])) {
                return false;
            }
        }
    }
    return true;
}

/// Draws the frame into a target that keeps what is drawn into it, and there again only where it differs from the
/// frame drawn into it last. Returns whether it drew anything.
bool DrawKept(GraphicsDevice& device, const std::vector<Ref<Camera>>& cameras, const Ref<RenderTexture>& target) {
    if (std::ranges::any_of(cameras, [](const Ref<Camera>& camera) {
            return IsDrawn(camera) && DrawsElsewhereOrIsReadBack(*camera);
        })) {
        DrawWhole(device, cameras, target);
        kept.held = false;
        return true;
    }
    const Vector2 size = target ? target->Size() : Screen::Size();
    CollectFrame(device, cameras, size);
    // The hooks of a camera may have given another a target or an effect, which only a whole frame serves.
    const bool whole = std::ranges::any_of(
        camerasDrawn, [](const Ref<Camera>& camera) { return DrawsElsewhereOrIsReadBack(*camera); });
    bool drew = true;
    const bool sameTarget = target ? kept.target && kept.target.Get() == target.Get() : kept.inWindow;
    // A whole frame does not look at what the lowest camera draws, which the next would compare with it.
    if (whole) {
        lowest.LetGo();
    }
    const LowestPicture::Use lowestUse =
        whole ? LowestPicture::Use::Draw : lowest.Plan(nextDrawn, kept.drawn, lists[0], camerasDrawn.size(), size);
    if (!whole && kept.held && sameTarget && VersionOf(device, target) == kept.targetVersion &&
        lowestUse != LowestPicture::Use::Keep) {
        const std::vector<Rect>& changed = nextDrawn.ChangedSince(kept.drawn);
        // Copied before any is drawn, each is copied as memory; but where two overlap, the second's copy has to
        // cover what the first drew there, or the see-through pixels there would be blended twice.
        const bool copiedFirst = lowestUse == LowestPicture::Use::Copy && NoneOverlap(changed);
        for (const Rect& area : changed) {
            if (copiedFirst) {
                lowest.CopyInto(device, target, area);
            }
        }
        for (const Rect& area : changed) {
            if (lowestUse == LowestPicture::Use::Copy && !copiedFirst) {
                lowest.CopyInto(device, target, area);
            }
            DrawLists(device, target, area, lowestUse);
        }
        // The frame's figure is the calls that it would take drawn whole.
        statistics.drawCalls = 0;
        for (std::size_t index = 0; index <= camerasDrawn.size(); ++index) {
            statistics.drawCalls += static_cast<int>(lists[index].Batches().size());
        }
        drew = !changed.empty();
    } else {
        if (lowestUse == LowestPicture::Use::Copy) {
            lowest.CopyInto(device, target, {0, 0, size.x, size.y});
        }
        statistics.drawCalls =
            DrawLists(device, target, std::nullopt, lowestUse) + (lowestUse == LowestPicture::Use::Copy ? 1 : 0);
    }
    for (std::size_t index = 0; index <= camerasDrawn.size(); ++index) {
        Count(lists[index]);
        // What the lists hold goes now, as it would with a list of one frame; their room stays.
        lists[index].Reset(nullptr);
    }
    camerasDrawn.clear();
    std::swap(kept.drawn, nextDrawn);
    kept.held = !whole;
    kept.inWindow = !target;
    kept.target = target;
    return drew;
}

/// What `WarmUp` has still to do, in its order, and how far it has come.
std::vector<DrawState> statesToWarm;
std::size_t statesWarmed = 0;

void WarmSome(GraphicsDevice& device, const Ref<RenderTexture>& target) {
    if (statesWarmed == statesToWarm.size()) {
        return;
    }
    // A state already in the driver's disk cache takes a fraction of a millisecond, so at a later start the whole
    // list goes in a frame or two; one that is built takes 20 to 60 ms, of which a frame takes one.
    constexpr auto kBudget = std::chrono::milliseconds(4);
    const auto start = std::chrono::steady_clock::now();
    // An image effect's frame begins with a copy of what is drawn: that is warmed first, as one more state.
    if (statesWarmed == 0 && device.WarmCopy(target) && std::chrono::steady_clock::now() - start >= kBudget) {
        return;
    }
    do {
        device.Warm(target, statesToWarm[statesWarmed++]);
    } while (statesWarmed < statesToWarm.size() && std::chrono::steady_clock::now() - start < kBudget);
    if (statesWarmed == statesToWarm.size()) {
        StopWarmingUp();
    }
}

/// A change that takes longer than this shows as it goes.
constexpr int kMostFramesHeldInARow = 3;
int heldFrame = -1;
int framesHeldInARow = 0;

/// The count of the pictures' uses up to which the device holds nothing of what it drew: a picture last used before
/// then leaves the device's memory as soon as it is let go of.
std::uint64_t reclaimedThrough = 0;
bool reclaimAsked = false;
/// The latest use of the pictures whose device's copy went otherwise than by being let go of, destroyed or released.
std::uint64_t latestUseDropped = 0;

void Reclaim(GraphicsDevice& device) {
    reclaimedThrough = Texture::UsesSoFar();
    device.ReclaimDeletedTextures();
}

/// Before a frame is drawn: the pictures that a scene change left behind, that were asked to go or that have shrunk
/// leave the device. The device is made to give up its hold on them only where it may have one: taking up its idle
/// frames costs some milliseconds, a hitch where the frame shows something moving.
void LetGoOfUnusedPictures(GraphicsDevice& device) {
    picturesLeftBehind.LetGo();
    if (Texture::LetGoOfTheUnusedAskedFor()) {
        picturesLeftBehind.NoteReleased();
    }
    const bool coarsened = Texture::CoarsenAfterShrinking();
    const bool asked = std::exchange(reclaimAsked, false);
    // A picture destroyed or released rather than let go of leaves what the device holds of it at the next change of
    // scenes, whose pictures go under its loading screen, even where the change lets go of nothing else; given up
    // wherever it went, it would make a hitch in a frame that shows something moving.
    latestUseDropped = std::max(latestUseDropped, Texture::TakeLatestUseDropped());
    const bool droppedHeld = picturesLeftBehind.LetGoAtAChangeThisFrame() && latestUseDropped > reclaimedThrough;
    if (Texture::TakeLatestUseLetGo() > reclaimedThrough || coarsened || asked || droppedHeld) {
        Reclaim(device);
    }
    ReturnFreePagesAfterAChange();
}

/// Warms what `WarmUp` asks for after the frame, if `warms`. Where the target `keeps` its frames, only what differs
/// from the last is drawn again. Returns whether anything was drawn.
bool DrawFrameWarming(const Ref<RenderTexture>& target, bool warms, bool keeps) {
    GraphicsDevice* device = GraphicsDevice::Current();
    if (!device) {
        return false;
    }
    statistics = {};
    LetGoOfUnusedPictures(*device);
    // Some milliseconds a frame: a whole scene's pictures in one frame would stall it, and one a frame would keep
    // a loading screen up for many frames. Behind what is drawn over every camera, such as an intro whose logo rises
    // while the scenes wake beneath it, the frames show something moving, and take fewer.
    constexpr auto kReadBackBudget = std::chrono::milliseconds(10);
    constexpr auto kReadBackBudgetUnderAMovingCover = std::chrono::milliseconds(3);
    Texture::StoreReadBack(Camera::IsCoveredFromAbove() ? kReadBackBudgetUnderAMovingCover : kReadBackBudget);
    static std::vector<Ref<Camera>> room;
    BorrowedRoom cameras(room);
    Camera::All(*cameras);
    bool drew = true;
    if (keeps) {
        drew = DrawKept(*device, *cameras, target);
    } else {
        DrawWhole(*device, *cameras, target);
    }
    // Not on a target of its own, as for a capture: the routines are built for the kind of target they are drawn on.
    if (warms) {
        WarmSome(*device, target);
    }
    if (!std::exchange(effectsRan, false) && effectSource) {
        effectSource->Release();
        effectSource = nullptr;
    }
    if (keeps) {
        kept.targetVersion = VersionOf(*device, target);
    }
    return drew;
}

/// Where the window does not keep its picture from one swap to the next, its frames are drawn here and then copied into
/// it, so that the next frame finds this one.
Ref<RenderTexture> windowFrame;

} // namespace

void HoldPicture() {
    const int frame = Time::FrameCount();
    if (heldFrame == frame) {
        return;
    }
    framesHeldInARow = heldFrame == frame - 1 ? framesHeldInARow + 1 : 1;
    heldFrame = frame;
}

bool IsPictureHeld() {
    return heldFrame == Time::FrameCount() && framesHeldInARow <= kMostFramesHeldInARow;
}

void Add(IDrawable& drawable) {
    Drawables().Add(drawable);
    if (drawable.ShowsOnOverlay()) {
        OverlayDrawables().Add(drawable);
    }
}

void Remove(IDrawable& drawable) {
    Drawables().Remove(drawable);
    OverlayDrawables().Remove(drawable);
}

bool IsAvailable() {
    return GraphicsDevice::Current() != nullptr;
}

void LetGoOfPicturesLeftBehind() {
    picturesLeftBehind.Request();
}

void ReclaimBeforeThisFramesDraw() {
    reclaimAsked = GraphicsDevice::Current() != nullptr;
}

bool DeviceMayHoldPicturesThatWent() {
    latestUseDropped = std::max(latestUseDropped, Texture::TakeLatestUseDropped());
    return GraphicsDevice::Current() && latestUseDropped > reclaimedThrough;
}

void ReadAheadForCoveredCameras() {
    // Under what is drawn over every camera, what shows once that goes: not what a camera covers beneath it.
    const bool fromAbove = Camera::IsCoveredFromAbove();
    ReadAheadThroughCameras(
        [&](const Ref<Camera>& camera) {
            return camera->IsActiveAndEnabled() && camera->IsCovered() && !camera->targetTexture &&
                   !(fromAbove && camera->IsCoveredByACamera());
        },
        [](DrawList& list, const Ref<Camera>& camera) {
            FrameLoop::RaisePreRender(*camera->Entity());
            Collect(list, camera);
            FrameLoop::RaisePostRender(*camera->Entity());
        });
}

void ReadAheadFor(std::span<IDrawable* const> drawables) {
    ReadAheadThroughCameras(IsDrawn, [&](DrawList& list, const Ref<Camera>& camera) {
        list.Reset(camera);
        for (IDrawable* drawable : drawables) {
            drawable->Submit(list);
        }
        list.Finish();
    });
}

bool DrawFrame(const Ref<RenderTexture>& target, bool windowShowsLastFrame) {
    GraphicsDevice* device = GraphicsDevice::Current();
    if (!device) {
        return false;
    }
    if (target) {
        return DrawFrameWarming(target, true, true);
    }
    // A window that keeps its picture after a swap holds the last frame itself.
    if (device->WindowKeepsItsFrames()) {
        windowFrame = nullptr;
        return DrawFrameWarming(nullptr, true, true) || !windowShowsLastFrame;
    }
    if (!windowFrame || windowFrame->Width() != Screen::Width() || windowFrame->Height() != Screen::Height()) {
        windowFrame = Make<RenderTexture>(Screen::Width(), Screen::Height());
    }
    // As the window's own: the rasteriser builds other routines for a target with one, even for draws that test no
    // depth, so one that gained it later would build them all twice.
    windowFrame->OnDevice().EnsureDepthBuffer();
    if (!DrawFrameWarming(windowFrame, true, true) && windowShowsLastFrame) {
        return false;
    }
    device->Copy(windowFrame, nullptr);
    return true;
}

void DrawCamera(const Ref<Camera>& camera) {
    if (GraphicsDevice* device = GraphicsDevice::Current()) {
        DrawCameraInto(*device, camera, nullptr);
    }
}

Picture CaptureFrame() {
    GraphicsDevice* device = GraphicsDevice::Current();
    if (!device) {
        return {};
    }
    const Ref<RenderTexture> target = Make<RenderTexture>(Screen::Width(), Screen::Height());
    DrawFrameWarming(target, false, false);
    Picture picture = device->ReadPixels(target);
    picture.MakeOpaque();
    return picture;
}

void Blit(const Ref<Texture>& source, const Ref<RenderTexture>& destination, const Ref<Material>& material) {
    if (GraphicsDevice* device = GraphicsDevice::Current()) {
        device->Blit(source, destination, material ? *material : *Material::Default());
        ++statistics.drawCalls;
    }
}

void WarmUp(std::vector<DrawState> states) {
    statesToWarm = std::move(states);
    statesWarmed = 0;
}

void StopWarmingUp() {
    statesToWarm = {};
    statesWarmed = 0;
    if (GraphicsDevice* device = GraphicsDevice::Current()) {
        device->EndWarming();
    }
}

std::size_t StatesToWarm() {
    return statesToWarm.size() - statesWarmed;
}

const FrameStatistics& Statistics() {
    return statistics;
}

} // namespace Velder::Graphics
