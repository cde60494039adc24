#pragma once

#include "engine/core/asset.h"
#include "engine/core/background_work.h"
#include "engine/core/maths/vector.h"
#include "engine/picture/picture.h"
#include "engine/picture/picture_levels.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

namespace Velder {

class GpuTexture;

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };

/// A picture that can be drawn with. Its size is always known; its pixels reach the graphics device, and those of a
/// file are read, only when it is first drawn. Every drawing of the art folder loads as a texture of its own.
///
/// The device holds only the mip levels that draws have asked for, from the finest down: a picture that is only
/// ever shown smaller than it is never holds its full size there, and a picture of a file that no draw has shown
/// smaller than that finest level, such as a sky or a backdrop, holds no smaller levels at all. A draw that asks for
/// a finer level, or the first that shrinks the picture, is drawn from what the device holds until the levels have
/// been read again in the background.
class Texture : public Asset {
public:
    explicit Texture(Picture picture);
    /// A picture file of a known size. If it turns out missing or damaged, that is logged and a placeholder shows.
    Texture(std::string file, int width, int height);
    ~Texture() override;

    /// From PNG or JPEG data; none when it is damaged.
    static Ref<Texture> FromBytes(std::span<const std::uint8_t> bytes);
    static Ref<Texture> FromBytes(std::string_view bytes);
    /// What a colour with no picture is drawn from.
    static const Ref<Texture>& White();
    /// What a material's own texture that is not set samples: one white pixel, which a shader can tell by its size.
    static const Ref<Texture>& Unset();
    /// A loud chequerboard that stands in for a picture that could not be had.
    static const Ref<Texture>& Placeholder();

    int Width() const { return _width; }
    int Height() const { return _height; }
    Vector2 Size() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }

    virtual Picture ReadPixels();
    /// The picture file that it is read from; empty for a picture made in memory. Any thread may read that file.
    const std::string& File() const { return _file; }
    void SetPixels(Picture picture);
    /// Has the picture of a file read and readied for the device on a background thread, so that its first drawing
    /// finds it done. Nothing happens when it is already on the device, is not read from a file, or there is no
    /// device to draw with; nor, for a large picture that may start below its full size, until a draw has said which
    /// of its levels it shows.
    void ReadAhead();
    /// Has the picture of a file read in the background and put on the device a few pictures a frame, as one shown
    /// again after a scene change is, from the finest level that a draw may show in this window and with its smaller
    /// levels: for a picture that something is about to show at a size that no draw has told yet, such as the figures
    /// of a popup that opens moments later, so that the frame which first draws it neither waits for it nor draws it
    /// from coarser levels than it shows. Nothing happens when it is on the device, is not read from a file, or there
    /// is no device to draw with; while a scene change has yet to let go of the old scene's pictures, the reading
    /// begins once it has.
    void ReadAheadWhole();
    /// Says that something which shows the picture is enabled, so that it stays on the device through a scene
    /// change; a picture let go of at one is read again, once the change has let go of the old scene's pictures.
    /// `ReadAhead` and every draw say so as well.
    void MarkInUse();
    /// Told of each draw of a frame before any of them is drawn, so that a picture that is not on the device yet
    /// starts from the finest level that any of them shows, with smaller levels if any of them `shrinks` it. Reads
    /// ahead as well, and for a picture on the device the finer or smaller levels that it lacks for them.
    void ExpectDraw(int finestLevel, bool shrinks);

    /// The device's copy, made or brought up to date, for a draw whose finest mip level is `finestLevel` and which
    /// `shrinks` the picture or not. A new copy starts from that level, or a finer one where `StartingLevel` says so.
    /// Needs a graphics context.
    GpuTexture& OnDevice(int finestLevel = 0, bool shrinks = false);
    /// The most detailed mip level on the device, and how many levels it holds from there; 0 when it is not there.
    int FirstLevelOnDevice() const;
    int LevelsOnDevice() const;
    /// Whether its file is being read in the background, or has been and waits to go on the device.
    bool IsReading() const { return bool(_reading); }

    /// The coarsest mip level that a picture starts from on the device, whatever its first draws show. A picture
    /// may first be shown smaller than it later is (a prop that grows in, a map that is zoomed), so it starts from
    /// the level that art drawn for a window twice as high as the interface's reference shows at this window's
    /// height: 1 at 720 pixels, 0 from about 1080.
    static int StartingLevel();

    /// Lets go of the device's copy of every picture from a file that has been neither drawn nor marked in use since
    /// the frame `frame`, of those put on the device from the frame `arrivedFrom` on; each is read again at its next
    /// drawing. Then those let go of earlier and marked in use since `frame` are read again in the background.
    /// Returns how many went.
    static int ReleaseUnusedSince(int frame, int arrivedFrom = 0);
    /// Asks that the device's copy go once the frame after this one has been drawn without it, for a picture that
    /// one screen alone shows and that would stay until the next scene change. It is read again at its next drawing.
    void LetGoOnceUnused();
    /// Before each frame is drawn: lets go of the pictures asked for by `LetGoOnceUnused` whose frame has come and
    /// that it did not use. Returns whether any went.
    static bool LetGoOfTheUnusedAskedFor();
    /// How many times pictures have been drawn or marked in use so far, counted over them all: what the device may
    /// still hold of a picture let go of is what it drew up to then.
    static std::uint64_t UsesSoFar();
    /// The count of `UsesSoFar` at the last use of the pictures whose device's copy went since the last call, the
    /// latest of them; 0 when none went.
    static std::uint64_t TakeLatestUseLetGo();
    /// The same for the pictures whose device's copy went otherwise since the last call: destroyed, given new pixels
    /// or released while on the device.
    static std::uint64_t TakeLatestUseDropped();
    /// Puts on the device, until `budget` is spent but at least a strip of one, the pictures let go of at a scene
    /// change whose reading has come back, and the levels read for pictures that the device holds too coarse or
    /// without their smaller levels, so that they arrive a few at a time in the frames before a draw needs them. Each
    /// goes a strip of rows at a time, over as many frames as the budget takes, and nothing draws from it until it is
    /// whole, so that a large one no longer makes a frame wait for the whole of it: a sharper copy takes the place of
    /// the old one, which is given back first. The first draw that shows it meanwhile puts the rest there at once, so
    /// that what is drawn is the same.
    /// On a stepped clock every such picture goes in, its reading waited for, whatever the budget.
    static void StoreReadBack(std::chrono::steady_clock::duration budget);
    /// Whether pictures let go of at a scene change and marked in use again are still on their way back to the
    /// device, or a scene change has yet to let go of the old scene's. False without a device.
    static bool AreComingBack();
    /// Whether a scene change has yet to let go of the old scene's pictures. They are still on the device until then,
    /// so that reading the new scene's beside them would hold both.
    static bool IsReleasePending();
    /// Once a window has grown smaller, puts on the device from a coarser level the pictures that were read finer
    /// for the larger window and that no draw since shows as fine; each is read again in the background and drawn
    /// from its old copy meanwhile. Called before each frame. Returns whether a finer copy went from the device.
    static bool CoarsenAfterShrinking();
    /// The pictures from files that are on the device now, each with the bytes that it holds there, the largest first.
    static std::vector<std::pair<std::string, std::size_t>> FilesOnDevice();
    /// Makes each picture read in the background from now on take this much longer, as a slow disk or a busy machine
    /// would: for a test of what must not depend on how soon the reads come back. Zero, as in the game, adds nothing.
    static void SlowBackgroundReadsBy(std::chrono::milliseconds delay);

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;

protected:
    Texture(int width, int height);

    /// Fills a new device texture.
    virtual void Upload(GpuTexture& target);
    /// Brings the device's copy up to date before each use.
    virtual void Refresh(GpuTexture&) {}
    bool IsOnDevice() const;
    void ReleaseFromDevice();

private:
    /// Some of a picture's levels, premultiplied and ready for the device.
    using Levels = PictureLevels;
    using LevelsRead = BackgroundWork::Result<std::optional<Levels>>;
    static constexpr int kNoLevel = 1 << 20;

    /// None when the file is missing or damaged. Any thread may read them.
    static std::optional<Levels> ReadLevels(const std::string& file, int firstLevel);
    /// Premultiplied, from `firstLevel` on, or from the smallest level if it has fewer.
    static Levels ReadiedForDevice(Picture picture, int firstLevel);

    /// The level that a copy asked to start from really starts from: not finer than the quality settings allow,
    /// nor coarser than the picture's smallest level.
    int KeptFrom(int level) const;
    /// The level that a copy starts from on the device when its first draws show `askedFor` at the finest.
    int StartsFrom(int askedFor) const;
    /// Makes the device's copy, from its reading if that has begun; one on its way there goes in whole.
    void PutOnDevice();
    /// The levels for a new copy on the device: those read, or read now, from the level that its draws show.
    Levels LevelsForDevice();
    /// Starts a copy of these levels that goes on the device a strip at a time.
    void BeginArrival(Levels levels);
    /// The same for the sharper levels that a sharpening has read, in place of the device's copy.
    void BeginSharperArrival();
    /// Stores strips of the copy under way, at least one, until `spent` says so or it is whole; it is then the
    /// device's copy. Returns whether it is done.
    bool Arrive(const std::function<bool()>& spent);
    /// Whether a draw of its finest level `finestLevel` would want more of the copy under way than it is taking: a
    /// finer level, or the smaller levels that it left out.
    bool ArrivalTooCoarseFor(int finestLevel) const;
    /// Whether it was let go of at a scene change and is being read again.
    bool IsComingBack() const;
    void StartReading(int firstLevel);
    /// Keeps it on the device through the next scene change.
    void NoteUse();
    /// Lets go of the device's copy, to be read again from the level that it held at its next drawing.
    void LetGoOfDeviceCopy();
    /// Asks for finer levels than the device holds, or for the smaller ones that it lacks, and puts them there once
    /// they have been read, unless `storeWhenRead` is false: `StoreReadBack` then does.
    void Sharpen(int finestLevel, bool storeWhenRead = true);
    /// Whether finer or smaller levels than the device holds are being read for it.
    bool IsSharpening() const;
    /// Puts on the device the levels that a sharpening has read.
    void StoreSharper();
    /// Replaces the device's copy with a sharper one, the old one given back first.
    void StoreOnDevice(Levels levels);
    /// Leaves out of levels read from the file the smaller ones that no draw has sampled.
    void DropUnsampledLevels(Levels& levels) const;
    /// Whether the device's copy has only its finest level where a draw has come to shrink it.
    bool LacksSmallerLevels() const;
    /// Whether the picture's reading is taken in this frame: once read, or at once on a stepped clock.
    bool IsReadingTaken() const;
    /// Whether a read in the background is of coarser levels than the device holds, for `CoarsenAfterShrinking`.
    bool IsReadingCoarser() const;
    /// Logs the first time that the file is found missing or damaged; after that it is not read again.
    void ReportUnreadable();

    int _width = 0;
    int _height = 0;
    std::string _file;
    /// The frame in which the device's copy was made.
    int _arrived = 0;
    Picture _picture;
    /// The finest level that the draws which put the picture on the device show; for a picture let go of at a scene
    /// change, the finest level that it held.
    int _askedFor = kNoLevel;
    /// The file's levels from `_readingFrom` on, being read in the background.
    LevelsRead _reading;
    int _readingFrom = 0;
    /// Set once a read found the file missing or damaged, so that it is neither read nor reported again at every
    /// draw or on a new device.
    bool _unreadable = false;
    std::unique_ptr<GpuTexture> _onDevice;
    /// A copy on its way to the device a strip at a time, with the levels that it still has to take.
    struct Arrival;
    std::unique_ptr<Arrival> _arrival;
    /// The frame that last drew the picture or marked it in use, and the count of `UsesSoFar` then.
    int _lastUsed = 0;
    std::uint64_t _lastUse = 0;
    /// Whether any draw has shown the picture smaller than its finest level on the device, so that its smaller levels
    /// are sampled. Kept when the picture is let go of, for its next reading.
    bool _shrunk = false;
    /// The finest level that draws have shown since the window last grew smaller.
    int _finestShown = kNoLevel;
};

} // namespace Velder
