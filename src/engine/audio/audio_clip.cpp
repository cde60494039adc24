#include "engine/audio/audio_clip.h"

#include "engine/assets/resources.h"
#include "engine/core/application.h"
#include "engine/core/debug.h"
#include "engine/core/reflection/type_builder.h"

#include <SDL_audio.h>
#include <memory>
#include <unordered_map>

namespace Velder {
namespace {

bool Decode(const std::string& path, std::vector<std::int16_t>& samples) {
    SDL_AudioSpec format;
    Uint8* bytes = nullptr;
    Uint32 size = 0;
    if (!SDL_LoadWAV(path.c_str(), &format, &bytes, &size)) {
        return false;
    }
    const std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> file(bytes, &SDL_FreeWAV);
    const std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)> stream(
        SDL_NewAudioStream(format.format, format.channels, format.freq, AUDIO_S16SYS, AudioClip::Channels,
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

Ref<Object> LoadClip(const std::string& path) {
    constexpr std::string_view prefix = "Sounds/";
    static auto& loaded = *new std::unordered_map<std::string, Ref<AudioClip>>;
    if (!path.starts_with(prefix)) {
        return nullptr;
    }
    Ref<AudioClip>& clip = loaded[path];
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

const std::vector<std::int16_t>& AudioClip::Samples() {
    if (const std::string file = std::exchange(_file, {}); !file.empty() && !Decode(file, _samples)) {
        _samples.clear();
        Debug::LogError("Cannot read the sound " + file + ": " + SDL_GetError());
    }
    return _samples;
}

} // namespace Velder
