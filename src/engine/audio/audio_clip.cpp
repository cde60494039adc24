#include "engine/audio/audio_clip.h"

#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/reflection/type_builder.h"

#include <SDL_audio.h>
#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <optional>
#include <span>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace Velder {
namespace {

std::uint32_t LittleEndian(const char* bytes, int count) {
    std::uint32_t value = 0;
    for (int index = count - 1; index >= 0; --index) {
        value = value << 8 | static_cast<unsigned char>(bytes[index]);
    }
    return value;
}

/// Reads into `into` from `at` on, until it is full or the file ends; gives the bytes read. A file cut short gives
/// what it still holds, and one that cannot be read none.
std::size_t ReadAt(int file, off_t at, std::span<std::byte> into) {
    std::size_t read = 0;
    while (read < into.size()) {
        const ssize_t count = pread(file, into.data() + read, into.size() - read, at + static_cast<off_t>(read));
        if (count > 0) {
            read += static_cast<std::size_t>(count);
        } else if (count == 0 || errno != EINTR) {
            break;
        }
    }
    return read;
}

/// What the chunks' headers of a sound file say of its samples.
struct WaveLayout {
    static constexpr std::uint32_t kPlain = 1;
    static constexpr std::uint32_t kFloating = 3;

    std::uint32_t format = 0;
    std::uint32_t rate = 0;
    std::uint32_t channels = 0;
    std::uint32_t bitsPerSample = 0;
    std::uint32_t frameBytes = 0;
    /// Where the samples begin, and their bytes as far as the file holds them: a file cut short plays what it holds.
    std::streamoff dataStart = 0;
    std::streamoff dataBytes = 0;

    bool IsPlainOrFloating() const { return (format == kPlain || format == kFloating) && rate > 0 && frameBytes > 0; }
};

/// None for a file that is not a wave file, or names its samples before their format.
std::optional<WaveLayout> ReadLayout(std::ifstream& file) {
    const std::streamoff size = file.seekg(0, std::ios::end).tellg();
    std::array<char, 16> bytes{};
    if (!file.seekg(0).read(bytes.data(), 12) || std::string_view(bytes.data(), 4) != "RIFF" ||
        std::string_view(bytes.data() + 8, 4) != "WAVE") {
        return std::nullopt;
    }
    WaveLayout layout;
    while (file.read(bytes.data(), 8)) {
        const std::string_view id(bytes.data(), 4);
        const std::uint32_t chunkBytes = LittleEndian(bytes.data() + 4, 4);
        const std::streamoff start = file.tellg();
        if (id == "data") {
            if (layout.format == 0) {
                return std::nullopt;
            }
            layout.dataStart = start;
            layout.dataBytes = std::min<std::streamoff>(chunkBytes, size - start);
            return layout;
        }
        if (id == "fmt ") {
            if (chunkBytes < 16 || !file.read(bytes.data(), 16)) {
                return std::nullopt;
            }
            layout.format = LittleEndian(bytes.data(), 2);
            layout.channels = LittleEndian(bytes.data() + 2, 2);
            layout.rate = LittleEndian(bytes.data() + 4, 4);
            layout.frameBytes = LittleEndian(bytes.data() + 12, 2);
            layout.bitsPerSample = LittleEndian(bytes.data() + 14, 2);
        }
        // Chunks are padded to an even length.
        file.seekg(start + chunkBytes + (chunkBytes & 1));
    }
    return std::nullopt;
}

/// The layout of a file that holds its samples just as the clip keeps them, 16 bits at the device's rate, one or two
/// channels; none for any other file.
std::optional<WaveLayout> KeptLayout(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::optional<WaveLayout> layout = ReadLayout(file);
    if (std::endian::native != std::endian::little || !layout || layout->format != WaveLayout::kPlain ||
        layout->bitsPerSample != 16 || layout->rate != AudioClip::SampleRate ||
        (layout->channels != 1 && layout->channels != AudioClip::DeviceChannels) ||
        layout->frameBytes != 2 * layout->channels || layout->dataStart % alignof(std::int16_t) != 0) {
        return std::nullopt;
    }
    return layout;
}

bool Decode(const std::string& path, std::vector<std::int16_t>& samples, int& channels) {
    SDL_AudioSpec format;
    Uint8* bytes = nullptr;
    Uint32 size = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &bytes, &size)) {
        return false;
    }
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> file(bytes, &SDL_FreeWAV);
    channels = format.channels == 1 ? 1 : AudioClip::DeviceChannels;
    const std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)> stream(
        SDL_NewAudioStream(format.format, format.channels, format.freq, AUDIO_S16SYS, static_cast<Uint8>(channels),
                           AudioClip::SampleRate),
        &SDL_FreeAudioStream);
    // A converter that changes the rate holds back the last stretch of what it is given, which a flush does not
    // give out: a tenth of a second of silence after the samples brings it out, and the result is cut to the file's
    // own length at the device's rate.
    const int frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
    const std::vector<Uint8> silence(static_cast<std::size_t>(frameBytes * (format.freq / 10 + 1)),
                                     SDL_AUDIO_ISSIGNED(format.format) ? 0 : 0x80);
    if (!stream || frameBytes == 0 || SDL_AudioStreamPut(stream.get(), bytes, static_cast<int>(size)) < 0 ||
        SDL_AudioStreamPut(stream.get(), silence.data(), static_cast<int>(silence.size())) < 0 ||
        SDL_AudioStreamFlush(stream.get()) < 0) {
        return false;
    }
    const std::int64_t frames =
        (std::int64_t{size / frameBytes} * AudioClip::SampleRate + format.freq - 1) / format.freq;
    const int available =
        std::min(SDL_AudioStreamAvailable(stream.get()), static_cast<int>(frames * channels * sizeof(std::int16_t)));
    samples.resize(available / sizeof(std::int16_t));
    return available == 0 || SDL_AudioStreamGet(stream.get(), samples.data(), available) == available;
}

/// The seconds of a file of plain or floating-point samples, from its chunks' headers; none for a file that does not
/// say it plainly, which is then measured by reading it.
std::optional<float> LengthInHeader(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::optional<WaveLayout> layout = ReadLayout(file);
    if (!layout || !layout->IsPlainOrFloating()) {
        return std::nullopt;
    }
    return static_cast<float>(layout->dataBytes / layout->frameBytes) / static_cast<float>(layout->rate);
}

auto& Loaded() {
    static auto& loaded = *new std::unordered_map<std::string, Ref<AudioClip>>;
    return loaded;
}

Ref<Object> LoadClip(const std::string& path) {
    constexpr std::string_view prefix = "Sounds/";
    if (!path.starts_with(prefix)) {
        return nullptr;
    }
    Ref<AudioClip>& clip = Loaded()[path];
    if (!clip) {
        const std::string name = path.substr(prefix.size());
        if (const std::string file = Application::FindAsset("sounds/" + name + ".wav"); !file.empty()) {
            clip = AudioClip::FromFile(file);
        } else {
            // One lost file silences its own sound, not every sound named beside it.
            Debug::LogError("There is no sound file sounds/" + name + ".wav");
            clip = Make<AudioClip>();
        }
        clip->SetName(name);
    }
    return clip;
}

[[maybe_unused]] const bool loaderAdded = Resources::AddLoader(TypeOf<AudioClip>(), &LoadClip);

} // namespace

VELDER_REGISTER(AudioClip);

/// A file whose samples are read as they are played. It stays open, and each piece is read at its place: a file cut
/// short in place gives fewer bytes there, where pages mapped from it would fault when read.
struct AudioClip::Pieces {
    int file = -1;
    /// Where the samples begin in the file, and the bytes of a frame of them.
    off_t dataStart = 0;
    std::size_t frameBytes = 0;

    ~Pieces() {
        if (file >= 0) {
            close(file);
        }
    }
};

AudioClip::~AudioClip() = default;

Ref<AudioClip> AudioClip::FromFile(const std::string& path) {
    const Ref<AudioClip> clip = Make<AudioClip>();
    clip->_file = path;
    return clip;
}

void AudioClip::LetGoOfLoaded(Delegate<bool(const AudioClip&)> isHeard) {
    for (const auto& [path, clip] : Loaded()) {
        if (clip->_read && !isHeard(*clip)) {
            clip->LetGo();
        }
    }
}

float AudioClip::Length() {
    if (!_length && !_read && !_file.empty()) {
        _length = LengthInHeader(_file);
    }
    if (!_length) {
        _length = static_cast<float>(Frames()) / static_cast<float>(SampleRate);
    }
    return *_length;
}

std::size_t AudioClip::Frames() {
    if (!std::exchange(_read, true) && !_file.empty() && !Read()) {
        _samples.clear();
        _pieces.reset();
        _frames = 0;
        Debug::LogError("Cannot read the sound " + _file + ": " + SDL_GetError());
    }
    return _frames;
}

std::span<const std::int16_t> AudioClip::FramesFrom(std::size_t first, std::size_t count,
                                                    std::span<std::int16_t> room) const {
    if (first >= _frames) {
        return {};
    }
    const auto channels = static_cast<std::size_t>(_channels);
    count = std::min(count, _frames - first);
    if (!_pieces) {
        return std::span<const std::int16_t>(_samples).subspan(first * channels, count * channels);
    }
    const std::span<std::int16_t> into = room.first(count * channels);
    const std::size_t bytes =
        ReadAt(_pieces->file, _pieces->dataStart + static_cast<off_t>(first * _pieces->frameBytes),
               std::as_writable_bytes(into));
    return into.first(bytes / _pieces->frameBytes * channels);
}

bool AudioClip::Read() {
    // A file in the clip's own form is taken as it stands. A long one is read in pieces as it plays: what it takes in
    // memory is the system's cache of the file, which reads ahead so that the mixing thread does not wait for the
    // disk, where a piece of music read whole took megabytes from its first note.
    if (const std::optional<WaveLayout> layout = KeptLayout(_file)) {
        auto pieces = std::make_unique<Pieces>();
        pieces->file = open(_file.c_str(), O_RDONLY | O_CLOEXEC);
        if (pieces->file >= 0) {
            pieces->dataStart = static_cast<off_t>(layout->dataStart);
            pieces->frameBytes = layout->frameBytes;
            _channels = static_cast<int>(layout->channels);
            _frames = static_cast<std::size_t>(layout->dataBytes / layout->frameBytes);
            if (static_cast<std::size_t>(layout->dataBytes) > ReadWholeBytes) {
                posix_fadvise(pieces->file, 0, 0, POSIX_FADV_WILLNEED);
                _pieces = std::move(pieces);
                return true;
            }
            // A file cut short since its header was read gives the whole frames that it still holds.
            _samples.resize(_frames * layout->channels);
            const std::size_t bytes =
                ReadAt(pieces->file, pieces->dataStart, std::as_writable_bytes(std::span(_samples)));
            _frames = bytes / layout->frameBytes;
            _samples.resize(_frames * layout->channels);
            return true;
        }
    }
    if (!Decode(_file, _samples, _channels)) {
        return false;
    }
    _frames = _samples.size() / _channels;
    return true;
}

void AudioClip::LetGo() {
    // A damaged file holds nothing, and is not logged again.
    if (_frames > 0) {
        _samples = {};
        _pieces.reset();
        _frames = 0;
        _read = false;
    }
}

} // namespace Velder
