#include "engine/audio/audio_clip.h"

#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/reflection/type_builder.h"

#include <SDL_audio.h>
#include <array>
#include <fstream>
#include <memory>
#include <optional>
#include <unordered_map>

namespace Velder {
namespace {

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
    if (!stream || SDL_AudioStreamPut(stream.get(), bytes, static_cast<int>(size)) < 0 ||
        SDL_AudioStreamFlush(stream.get()) < 0) {
        return false;
    }
    const int available = SDL_AudioStreamAvailable(stream.get());
    samples.resize(available / sizeof(std::int16_t));
    return available == 0 || SDL_AudioStreamGet(stream.get(), samples.data(), available) == available;
}

std::uint32_t LittleEndian(const char* bytes, int count) {
    std::uint32_t value = 0;
    for (int index = count - 1; index >= 0; --index) {
        value = value << 8 | static_cast<unsigned char>(bytes[index]);
    }
    return value;
}

/// The seconds of a file of plain or floating-point samples, from its chunks' headers; none for a file that does not
/// say it plainly, which is then measured by reading it.
std::optional<float> LengthInHeader(const std::string& path) {
    constexpr std::uint32_t kPlain = 1;
    constexpr std::uint32_t kFloating = 3;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = file.tellg();
    std::array<char, 16> bytes{};
    if (!file.seekg(0).read(bytes.data(), 12) || std::string_view(bytes.data(), 4) != "RIFF" ||
        std::string_view(bytes.data() + 8, 4) != "WAVE") {
        return std::nullopt;
    }
    std::uint32_t format = 0;
    std::uint32_t rate = 0;
    std::uint32_t frameBytes = 0;
    while (file.read(bytes.data(), 8)) {
        const std::string_view id(bytes.data(), 4);
        const std::uint32_t chunkBytes = LittleEndian(bytes.data() + 4, 4);
        const std::streamoff start = file.tellg();
        if (id == "data") {
            if ((format != kPlain && format != kFloating) || rate == 0 || frameBytes == 0) {
                return std::nullopt;
            }
            // A file cut short plays what it holds.
            const std::streamoff held = std::min<std::streamoff>(chunkBytes, size - start);
            return static_cast<float>(held / frameBytes) / static_cast<float>(rate);
        }
        if (id == "fmt ") {
            if (chunkBytes < 16 || !file.read(bytes.data(), 16)) {
                return std::nullopt;
            }
            format = LittleEndian(bytes.data(), 2);
            rate = LittleEndian(bytes.data() + 4, 4);
            frameBytes = LittleEndian(bytes.data() + 12, 2);
        }
        // Chunks are padded to an even length.
        file.seekg(start + chunkBytes + (chunkBytes & 1));
    }
    return std::nullopt;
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
        const std::size_t samples = Samples().size();
        _length = static_cast<float>(samples) / static_cast<float>(SampleRate * _channels);
    }
    return *_length;
}

const std::vector<std::int16_t>& AudioClip::Samples() {
    if (!std::exchange(_read, true) && !_file.empty() && !Decode(_file, _samples, _channels)) {
        _samples.clear();
        Debug::LogError("Cannot read the sound " + _file + ": " + SDL_GetError());
    }
    return _samples;
}

void AudioClip::LetGo() {
    // A damaged file holds nothing, and is not logged again.
    if (!_samples.empty()) {
        _samples = {};
        _read = false;
    }
}

} // namespace Velder
