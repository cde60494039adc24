#include "engine/render/texture/texture.h"

#include "engine/assets/scene_manager.h"
#include "engine/core/debug.h"
#include "engine/core/time.h"
#include "engine/picture/atlas_index.h"
#include "engine/render/device/gpu_texture.h"
#include "engine/render/device/graphics_device.h"
#include "engine/render/quality_settings.h"
#include "engine/render/screen.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Velder {
namespace {

Picture Chequerboard(int width, int height) {
    constexpr int kSquare = 8;
    Picture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.At(x, y) = (x / kSquare + y / kSquare) % 2 == 0 ? Pixel{255, 0, 255, 255} : Pixel{0, 0, 0, 255};
        }
    }
    return picture;
}

/// The pictures read from files, which can be let go of and read again. Never freed: textures may go while the
/// program's statics are being destroyed.
std::unordered_set<Texture*>& FileTextures() {
    static auto* const textures = new std::unordered_set<Texture*>;
    return *textures;
}

/// The frame of the last letting go at a scene change.
int lastRelease = -1;

std::vector<std::pair<Weak<Texture>, int>>& AskedToLetGo() {
    static auto& asked = *new std::vector<std::pair<Weak<Texture>, int>>;
    return asked;
}

/// Whether a picture may be on its way back to the device: set wherever one may start to be, cleared by a look over
/// them all that finds none, so that the frames between scene changes do not look over every picture.
bool mayBeComingBack = false;

/// What `SlowBackgroundReadsBy` adds to each read in the background.
std::chrono::milliseconds readingDelay{0};

std::uint64_t usesSoFar = 0;
std::uint64_t latestUseLetGo = 0;
std::uint64_t latestUseDropped = 0;

/// A strip of a picture coming back to the device: some 0.3 to 0.6 ms of copying, so that a frame's budget is
/// passed by little.
constexpr std::size_t kStripBytes = std::size_t{1} << 20;

} // namespace

struct Texture::Arrival {
    std::unique_ptr<GpuTexture> copy;
    std::vector<Picture> levels;
    /// The level being stored, and its first row still to go.
    int level = 0;
    int row = 0;
};

bool Texture::IsReleasePending() {
    return SceneManager::SceneChangeFrame() > lastRelease;
}

Texture::Texture(int width, int height) : _width(width), _height(height) {}

Texture::Texture(Picture picture) {
    SetPixels(std::move(picture));
}

Texture::Texture(std::string file, int width, int height) : _width(width), _height(height), _file(std::move(file)) {
    FileTextures().insert(this);
}

Texture::~Texture() {
    FileTextures().erase(this);
    ReleaseFromDevice();
}

Ref<Texture> Texture::FromBytes(std::span<const std::uint8_t> bytes) {
    std::optional<Picture> picture = Picture::Decode(bytes);
    return picture ? Make<Texture>(std::move(*picture)) : Ref<Texture>();
}

Ref<Texture> Texture::FromBytes(std::string_view bytes) {
    return FromBytes({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

const Ref<Texture>& Texture::White() {
    // Not a power of two wide or high, as the pictures are not: a software rasteriser builds its drawing anew for
    // each kind of texture it samples, and a plain colour in a texture of another kind would make the first screen
    // that shows one wait while it builds that drawing.
    static const Ref<Texture> white = Make<Texture>(Picture(3, 3, {255, 255, 255, 255}));
    return white;
}

const Ref<Texture>& Texture::Unset() {
    static const Ref<Texture> unset = Make<Texture>(Picture(1, 1, {255, 255, 255, 255}));
    return unset;
}

const Ref<Texture>& Texture::Placeholder() {
    static const Ref<Texture> placeholder = Make<Texture>(Chequerboard(64, 64));
    return placeholder;
}

Picture Texture::ReadPixels() {
    if (_file.empty()) {
        return _picture;
    }
    if (!_unreadable) {
        if (std::optional<Picture> picture = Picture::Load(_file)) {
            return std::move(*picture);
        }
        ReportUnreadable();
    }
    return Chequerboard(_width, _height);
}

void Texture::SetPixels(Picture picture) {
    _width = picture.Width();
    _height = picture.Height();
    _picture = std::move(picture);
    _file.clear();
    FileTextures().erase(this);
    _reading = {};
    _unreadable = false;
    ReleaseFromDevice();
}

void Texture::MarkInUse() {
    NoteUse();
    // A picture let go of at a scene change is read back as soon as something that shows it is enabled again, from
    // the level that it held, so that behind a loading screen the reading takes the screen's time and not that of
    // the first frame. While the change has yet to let go of the old scene's pictures, `ReleaseUnusedSince` begins
    // the reading once it has.
    if (_askedFor != kNoLevel && !IsReleasePending()) {
        ReadAhead();
    }
}

void Texture::ReadAhead() {
    NoteUse();
    // Without a device nothing is drawn, and the pictures would only fill the memory. A picture that may start below
    // its full size waits for a draw to say which levels it shows: read whole, it would hold its finest level until
    // then for nothing.
    if (!_file.empty() && !_reading && !_arrival && !_unreadable && !IsOnDevice() && GraphicsDevice::Current() &&
        (_askedFor != kNoLevel || StartsFrom(0) == StartsFrom(kNoLevel))) {
        StartReading(StartsFrom(_askedFor));
    }
}

void Texture::ReadAheadWhole() {
    NoteUse();
    if (_file.empty() || _unreadable || IsOnDevice() || _arrival || !GraphicsDevice::Current()) {
        return;
    }
    // Whatever its draws show, a copy from the finest level with every smaller one serves them: a draw that does not
    // shrink the picture samples its finest level alone either way.
    const int finest = StartsFrom(0);
    _askedFor = std::min(_askedFor, finest);
    _shrunk = true;
    mayBeComingBack = true;
    if (!IsReleasePending() && (!_reading || _readingFrom > finest)) {
        StartReading(finest);
    }
}

void Texture::ExpectDraw(int finestLevel, bool shrinks) {
    NoteUse();
    _shrunk |= shrinks;
    // A copy on its way serves these draws as it will once whole, unless they want more of it than it takes: it then
    // goes in at once, as though it had gone in one piece, and the levels that they lack are read as for any copy.
    if (_arrival && ArrivalTooCoarseFor(finestLevel)) {
        Arrive([] { return false; });
    }
    if (_arrival) {
        return;
    }
    if (!IsOnDevice()) {
        _askedFor = std::min(_askedFor, finestLevel);
        mayBeComingBack = true;
        ReadAhead();
    } else {
        // The levels that the draws lack are read as soon as they are known, and put on the device with the pictures
        // read back, a few a frame: behind a screen that covers its draws, the frame that first shows them then finds
        // them there.
        Sharpen(finestLevel, false);
    }
}

GpuTexture& Texture::OnDevice(int finestLevel, bool shrinks) {
    NoteUse();
    _shrunk |= shrinks;
    _finestShown = std::min(_finestShown, finestLevel);
    // A copy on its way goes in whole for the draw that first shows it.
    if (_arrival) {
        Arrive([] { return false; });
    }
    if (!IsOnDevice()) {
        _askedFor = std::min(_askedFor, finestLevel);
        PutOnDevice();
    } else {
        Sharpen(finestLevel);
    }
    Refresh(*_onDevice);
    return *_onDevice;
}

int Texture::FirstLevelOnDevice() const {
    return IsOnDevice() ? _onDevice->FirstLevel() : 0;
}

int Texture::LevelsOnDevice() const {
    return IsOnDevice() ? _onDevice->LevelCountHeld() : 0;
}

int Texture::StartingLevel() {
    constexpr float kArtHeight = 2 * 720;
    const float level = std::floor(std::log2(kArtHeight / static_cast<float>(std::max(Screen::Height(), 1))) + 0.05f);
    return static_cast<int>(std::clamp(level, 0.0f, static_cast<float>(AtlasIndex::kSmallestMipLevel)));
}

void Texture::NoteUse() {
    _lastUsed = Time::FrameCount();
    _lastUse = ++usesSoFar;
}

std::uint64_t Texture::UsesSoFar() {
    return usesSoFar;
}

std::uint64_t Texture::TakeLatestUseLetGo() {
    return std::exchange(latestUseLetGo, 0);
}

std::uint64_t Texture::TakeLatestUseDropped() {
    return std::exchange(latestUseDropped, 0);
}

int Texture::ReleaseUnusedSince(int frame, int arrivedFrom) {
    lastRelease = Time::FrameCount();
    int released = 0;
    for (Texture* texture : FileTextures()) {
        const bool arrived =
            texture->IsOnDevice() || texture->_arrival ? texture->_arrived >= arrivedFrom : bool(texture->_reading);
        if (texture->_lastUsed < frame && arrived) {
            texture->LetGoOfDeviceCopy();
            ++released;
        }
    }
    // The largest first, so that the last to arrive is not one that began late and takes long.
    static std::vector<Texture*> shownAgain;
    shownAgain.clear();
    for (Texture* texture : FileTextures()) {
        if (texture->_lastUsed >= frame && texture->_askedFor != kNoLevel) {
            shownAgain.push_back(texture);
        }
    }
    std::ranges::sort(shownAgain, std::greater{}, [](const Texture* texture) {
        return static_cast<long>(texture->_width) * texture->_height >> (2 * texture->StartsFrom(texture->_askedFor));
    });
    for (Texture* texture : shownAgain) {
        texture->ReadAhead();
    }
    return released;
}

void Texture::LetGoOfDeviceCopy() {
    if (IsOnDevice() || _arrival) {
        latestUseLetGo = std::max(latestUseLetGo, _lastUse);
    }
    _askedFor = IsOnDevice() ? _onDevice->FirstLevel() : _arrival ? _arrival->copy->FirstLevel() : kNoLevel;
    ReleaseFromDevice();
    _reading = {};
}

void Texture::LetGoOnceUnused() {
    if (!_file.empty()) {
        AskedToLetGo().emplace_back(this, Time::FrameCount());
    }
}

bool Texture::LetGoOfTheUnusedAskedFor() {
    bool released = false;
    std::erase_if(AskedToLetGo(), [&](const std::pair<Weak<Texture>, int>& asked) {
        const auto& [texture, frame] = asked;
        if (Time::FrameCount() <= frame + 1) {
            return false;
        }
        if (texture && texture->_lastUsed <= frame &&
            (texture->IsOnDevice() || texture->_arrival || texture->_reading)) {
            texture->LetGoOfDeviceCopy();
            released = true;
        }
        return true;
    });
    return released;
}

std::vector<std::pair<std::string, std::size_t>> Texture::FilesOnDevice() {
    std::vector<std::pair<std::string, std::size_t>> held;
    for (const Texture* texture : FileTextures()) {
        if (texture->IsOnDevice()) {
            held.emplace_back(texture->_file, texture->_onDevice->Bytes());
        }
    }
    std::ranges::sort(held, std::greater{}, [](const auto& file) { return file.second; });
    return held;
}

void Texture::StoreReadBack(std::chrono::steady_clock::duration budget) {
    if (!mayBeComingBack) {
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    const auto spent = [&] { return !Time::IsSimulated() && std::chrono::steady_clock::now() - start >= budget; };
    bool stillComing = false;
    for (Texture* texture : FileTextures()) {
        const bool sharpening = texture->IsSharpening();
        if (!texture->IsComingBack() && !sharpening && !texture->_arrival) {
            continue;
        }
        if (!texture->_arrival && !texture->IsReadingTaken()) {
            stillComing = true;
            continue;
        }
        if (!texture->_arrival) {
            if (sharpening) {
                texture->BeginSharperArrival();
            } else {
                texture->_arrived = Time::FrameCount();
                texture->BeginArrival(texture->LevelsForDevice());
            }
        }
        if (texture->_arrival && !texture->Arrive(spent)) {
            return;
        }
        if (spent()) {
            return;
        }
    }
    mayBeComingBack = stillComing;
}

bool Texture::AreComingBack() {
    return GraphicsDevice::Current() &&
           (IsReleasePending() || (mayBeComingBack && std::ranges::any_of(FileTextures(), &Texture::IsComingBack)));
}

bool Texture::CoarsenAfterShrinking() {
    // The frames just after a resize may still draw at the old size, or a layout may settle over a few of them.
    constexpr int kSettlingFrames = 30;
    static int lastHeight = 0;
    static int settledAt = -1;
    static bool coarsening = false;
    const int height = Screen::Height();
    if (height < lastHeight) {
        settledAt = Time::FrameCount() + kSettlingFrames;
        for (Texture* texture : FileTextures()) {
            texture->_finestShown = kNoLevel;
        }
    }
    lastHeight = height;
    if (settledAt >= 0 && Time::FrameCount() >= settledAt) {
        settledAt = -1;
        for (Texture* texture : FileTextures()) {
            if (texture->IsOnDevice() && !texture->_unreadable && !texture->_reading &&
                texture->_finestShown != kNoLevel &&
                texture->StartsFrom(texture->_finestShown) > texture->_onDevice->FirstLevel()) {
                texture->StartReading(texture->StartsFrom(texture->_finestShown));
                coarsening = true;
            }
        }
    }
    if (!coarsening) {
        return false;
    }
    bool coarsened = false;
    coarsening = false;
    for (Texture* texture : FileTextures()) {
        if (!texture->IsReadingCoarser()) {
            continue;
        }
        if (!texture->IsReadingTaken()) {
            coarsening = true;
        } else if (std::optional<Levels> levels = texture->_reading.Take()) {
            texture->DropUnsampledLevels(*levels);
            texture->StoreOnDevice(std::move(*levels));
            coarsened = true;
        }
    }
    return coarsened;
}

bool Texture::IsReadingTaken() const {
    // A run on a stepped clock repeats whatever the machine's load: there a picture is waited for in the frame that
    // would take it once read, where a player's frames go on without it and take it in the frame after it is read.
    return _reading && (_reading.IsReady() || Time::IsSimulated());
}

bool Texture::IsReadingCoarser() const {
    return _reading && IsOnDevice() && _readingFrom > _onDevice->FirstLevel();
}

bool Texture::IsComingBack() const {
    return (_reading || _arrival) && _askedFor != kNoLevel && !IsOnDevice();
}

void Texture::PutOnDevice() {
    if (_arrival) {
        Arrive([] { return false; });
        return;
    }
    _arrived = Time::FrameCount();
    _onDevice = std::make_unique<GpuTexture>();
    Upload(*_onDevice);
    _askedFor = kNoLevel;
}

void Texture::BeginSharperArrival() {
    if (std::optional<Levels> levels = _reading.Take()) {
        DropUnsampledLevels(*levels);
        // Made beside the old copy, the sharper one would hold the picture twice while it arrives. A draw that
        // shows the picture meanwhile has the rest put there at once, as the sharper copy would have been there.
        ReleaseFromDevice();
        BeginArrival(std::move(*levels));
    } else {
        ReportUnreadable();
    }
}

void Texture::BeginArrival(Levels levels) {
    _arrival = std::make_unique<Arrival>();
    _arrival->copy = std::make_unique<GpuTexture>();
    const Picture& finest = levels.pictures.front();
    _arrival->copy->AllocateColors(finest.Width(), finest.Height(), levels.first,
                                   static_cast<int>(levels.pictures.size()));
    _arrival->levels = std::move(levels.pictures);
}

bool Texture::Arrive(const std::function<bool()>& spent) {
    Arrival& arrival = *_arrival;
    // A device that went meanwhile took the copy with it; the picture is read again at its next drawing.
    if (!arrival.copy->IsAlive()) {
        _arrival.reset();
        return true;
    }
    const int count = static_cast<int>(arrival.levels.size());
    do {
        Picture& level = arrival.levels[arrival.level];
        const int strip = static_cast<int>(
            std::max<std::size_t>(1, kStripBytes / (static_cast<std::size_t>(level.Width()) * sizeof(Pixel))));
        const int rows = std::min(level.Height() - arrival.row, strip);
        arrival.copy->StoreColorRows(arrival.level, level, arrival.row, rows);
        arrival.row += rows;
        // Each level is let go as soon as the device has its copy.
        if (arrival.row == level.Height()) {
            level = {};
            ++arrival.level;
            arrival.row = 0;
        }
    } while (arrival.level < count && !spent());
    if (arrival.level < count) {
        return false;
    }
    _onDevice = std::move(arrival.copy);
    _arrival.reset();
    _askedFor = kNoLevel;
    return true;
}

bool Texture::ArrivalTooCoarseFor(int finestLevel) const {
    const GpuTexture& copy = *_arrival->copy;
    const bool lacksSmaller =
        _shrunk && copy.LevelCountHeld() == 1 && GpuTexture::LevelCount(_width, _height) - copy.FirstLevel() > 1;
    return !_unreadable && (KeptFrom(finestLevel) < copy.FirstLevel() || lacksSmaller);
}

int Texture::StartsFrom(int askedFor) const {
    // A small picture starts whole: it costs little, and reading it again for a finer level would cost more.
    constexpr int kSmallPicture = 512 * 512;
    return KeptFrom(_width * _height <= kSmallPicture ? 0 : std::min(askedFor, StartingLevel()));
}

void Texture::Upload(GpuTexture& target) {
    Levels levels = LevelsForDevice();
    target.StoreColors(std::move(levels.pictures), levels.first);
}

Texture::Levels Texture::LevelsForDevice() {
    const int first = StartsFrom(_askedFor);
    std::optional<Levels> levels;
    if (_file.empty()) {
        levels = ReadiedForDevice(_picture, first);
    } else {
        // A read that began from a coarser level is of no use to a draw that shows a finer one at once. A file
        // found unreadable is not read again when the picture goes back to a new device.
        if (!_unreadable) {
            levels = _reading && _readingFrom <= first ? _reading.Take() : ReadLevels(_file, first);
        }
        _reading = {};
        if (!levels) {
            ReportUnreadable();
            levels = ReadiedForDevice(Chequerboard(_width, _height), 0);
        }
    }
    // A read ahead of the first draw holds the finer levels that no draw turned out to show.
    const int unshown = std::clamp(first - levels->first, 0, static_cast<int>(levels->pictures.size()) - 1);
    levels->pictures.erase(levels->pictures.begin(), levels->pictures.begin() + unshown);
    levels->first += unshown;
    if (!_file.empty()) {
        DropUnsampledLevels(*levels);
    }
    return std::move(*levels);
}

std::optional<Texture::Levels> Texture::ReadLevels(const std::string& file, int firstLevel) {
    // The levels are made as the file's rows come, so that a large picture of which only the smaller levels are
    // kept is never held whole.
    return LoadLevels(file, {.first = firstLevel, .count = &GpuTexture::LevelCount, .premultiplied = true});
}

Texture::Levels Texture::ReadiedForDevice(Picture picture, int firstLevel) {
    picture.Premultiply();
    const int first = std::clamp(firstLevel, 0, GpuTexture::LevelCount(picture.Width(), picture.Height()) - 1);
    return {first, GpuTexture::LevelsFrom(std::move(picture), first)};
}

int Texture::KeptFrom(int level) const {
    const int coarsest = GpuTexture::LevelCount(_width, _height) - 1;
    return std::clamp(std::max(level, QualitySettings::Current().masterTextureLimit), 0, coarsest);
}

void Texture::StartReading(int firstLevel) {
    mayBeComingBack = true;
    _readingFrom = firstLevel;
    _reading = BackgroundWork::Start<std::optional<Levels>>([file = _file, firstLevel, delay = readingDelay] {
        std::this_thread::sleep_for(delay);
        return ReadLevels(file, firstLevel);
    });
}

void Texture::SlowBackgroundReadsBy(std::chrono::milliseconds delay) {
    readingDelay = delay;
}

void Texture::Sharpen(int finestLevel, bool storeWhenRead) {
    const int wanted = std::min(KeptFrom(finestLevel), _onDevice->FirstLevel());
    if ((wanted == _onDevice->FirstLevel() && !LacksSmallerLevels()) || _unreadable) {
        return;
    }
    if (_file.empty()) {
        if (storeWhenRead) {
            StoreOnDevice(ReadiedForDevice(_picture, wanted));
        }
    } else if (!_reading || _readingFrom > wanted) {
        StartReading(wanted);
    } else if (IsReadingTaken() && storeWhenRead) {
        StoreSharper();
    }
}

bool Texture::IsSharpening() const {
    return _reading && IsOnDevice() && !IsReadingCoarser();
}

void Texture::StoreSharper() {
    if (std::optional<Levels> levels = _reading.Take()) {
        DropUnsampledLevels(*levels);
        StoreOnDevice(std::move(*levels));
    } else {
        ReportUnreadable();
    }
}

void Texture::StoreOnDevice(Levels levels) {
    // Made beside the old copy, the sharper one would hold the picture twice for a moment.
    ReleaseFromDevice();
    _onDevice = std::make_unique<GpuTexture>();
    _onDevice->StoreColors(std::move(levels.pictures), levels.first);
}

void Texture::DropUnsampledLevels(Levels& levels) const {
    // A draw that does not shrink a picture samples only its finest level held.
    if (!_shrunk && levels.pictures.size() > 1) {
        levels.pictures.resize(1);
    }
}

bool Texture::LacksSmallerLevels() const {
    return _shrunk && !_file.empty() && _onDevice->LevelCountHeld() == 1 &&
           GpuTexture::LevelCount(_width, _height) - _onDevice->FirstLevel() > 1;
}

void Texture::ReportUnreadable() {
    if (!std::exchange(_unreadable, true)) {
        Debug::LogError("The picture " + _file + " is missing or damaged");
    }
}

bool Texture::IsOnDevice() const {
    return _onDevice && _onDevice->IsAlive();
}

void Texture::ReleaseFromDevice() {
    if (IsOnDevice() || _arrival) {
        latestUseDropped = std::max(latestUseDropped, _lastUse);
    }
    _onDevice.reset();
    _arrival.reset();
}

} // namespace Velder
