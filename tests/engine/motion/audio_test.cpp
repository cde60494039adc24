#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/manager/named_sounds.h"
#include "engine/audio/manager/playlist_controller.h"
#include "engine/audio/manager/sound_table.h"
#include "engine/audio/voice.h"
#include "engine/core/application.h"
#include "engine/core/files.h"
#include "support/engine_test.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <ranges>
#include <span>
#include <unistd.h>

using namespace Velder;

namespace {

/// What a device that writes to a file has received so far: left and right in turn, in the mixer's floating-point form.
std::vector<float> Recorded(const std::string& recording) {
    const std::string bytes = Files::Read(recording).value_or("");
    std::vector<float> heard(bytes.size() / sizeof(float));
    if (!heard.empty()) {
        std::memcpy(heard.data(), bytes.data(), heard.size() * sizeof(float));
    }
    return heard;
}

/// The device that writes what it hears to the file.
void OpenRecording(const std::string& recording) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", recording.c_str(), 1);
    ASSERT_TRUE(AudioOutput::Open());
}

/// How `Wave` lays out a sound file.
struct WaveForm {
    int channels = 1;
    int rate = AudioClip::SampleRate;
    /// A chunk of other matters before the samples, of this many bytes; none when 0.
    std::uint32_t chunkBefore = 0;
    /// Bytes of the samples that the file lacks, though its header counts them.
    std::uint32_t cut = 0;
};

/// A sound file of these samples, left and right in turn when it has two channels.
std::string Wave(const std::vector<std::int16_t>& samples, WaveForm form = {}) {
    const auto bytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
    const auto frameBytes = static_cast<std::uint32_t>(2 * form.channels);
    std::string file;
    const auto add = [&](std::uint32_t value, int size) {
        for (int index = 0; index < size; ++index) {
            file += static_cast<char>(value >> (8 * index) & 0xff);
        }
    };
    file += "RIFF";
    add(36 + bytes, 4);
    file += "WAVEfmt ";
    add(16, 4);
    add(1, 2);
    add(form.channels, 2);
    add(form.rate, 4);
    add(form.rate * frameBytes, 4);
    add(frameBytes, 2);
    add(16, 2);
    if (form.chunkBefore > 0) {
        file += "LIST";
        add(form.chunkBefore, 4);
        // Padded to an even length.
        file.append(form.chunkBefore + (form.chunkBefore & 1), 'x');
    }
    file += "data";
    add(bytes, 4);
    file.append(reinterpret_cast<const char*>(samples.data()), bytes - form.cut);
    return file;
}

/// Every sample of the clip, read in pieces of an odd length, as the mixer reads it.
std::vector<std::int16_t> SamplesOf(AudioClip& clip) {
    constexpr std::size_t Piece = 1001;
    std::vector<std::int16_t> samples;
    std::vector<std::int16_t> room(Piece * AudioClip::DeviceChannels);
    for (std::size_t first = 0; first < clip.Frames(); first += Piece) {
        const std::span<const std::int16_t> read = clip.FramesFrom(first, Piece, room);
        samples.insert(samples.end(), read.begin(), read.end());
    }
    return samples;
}

int Peak(AudioClip& clip) {
    int peak = 0;
    for (const int sample : SamplesOf(clip)) {
        peak = std::max(peak, std::abs(sample));
    }
    return peak;
}

class AudioTest : public Testing::EngineTest {
protected:
    /// A tone for seeing steps in what a device receives: it rises gently over a tenth of a second and holds at half
    /// of full scale for three seconds, or `seconds`; `Sounds/hum_3`, or `Sounds/hum_` and the seconds.
    Ref<Voice> StartHum(int seconds = 3) {
        std::vector<std::int16_t> hum(seconds * AudioClip::SampleRate, 16384);
        for (int frame = 0; frame < AudioClip::SampleRate / 10; ++frame) {
            hum[frame] = static_cast<std::int16_t>(16384 * frame / (AudioClip::SampleRate / 10));
        }
        const std::string name = "hum_" + std::to_string(seconds);
        WriteAsset("sounds/" + name + ".wav", Wave(hum));
        return Voice::Start(Resources::Load<AudioClip>("Sounds/" + name), {});
    }

    /// Opens the device that writes to `recording` and starts the hum; returns once the device holds it at its level,
    /// `heard` holding what it has received by then.
    Ref<Voice> HumHeldOnTheDevice(const std::string& recording, std::vector<float>& heard, int seconds = 3) {
        OpenRecording(recording);
        const Ref<Voice> voice = StartHum(seconds);
        EXPECT_TRUE(HeardHolding(recording, heard, 0.5f, 0));
        return voice;
    }

    /// Runs until the recording, grown by a tenth of a second past `after` samples, has held at `level` for its
    /// last twentieth; `heard` is what it holds then.
    bool HeardHolding(const std::string& recording, std::vector<float>& heard, float level, std::size_t after) {
        return RunUntilReally([&] {
            heard = Recorded(recording);
            return heard.size() > after + 2 * AudioClip::SampleRate / 10 && heard.back() == level &&
                   heard[heard.size() - 2 * AudioClip::SampleRate / 20] == level;
        });
    }
};

TEST_F(AudioTest, EveryNamedSoundIsShortAudibleAndUnclippedAndLoopsHaveNoSeam) {
    const Ref<SoundTable> table = SoundTable::Main();
    ASSERT_TRUE(table->sounds.Contains("btn_main"));
    for (const auto& [name, clips] : table->sounds) {
        for (const Ref<AudioClip>& clip : clips) {
            EXPECT_LT(clip->Length(), 4.5f) << name;
            EXPECT_GT(Peak(*clip), 1000) << name;
            EXPECT_LT(Peak(*clip), 30000) << name;
            EXPECT_LT(std::abs(SamplesOf(*clip).back()), 100) << name;
        }
    }
    for (const auto& [name, clips] : table->playlists) {
        EXPECT_LT(Peak(*clips[0]), 30000) << name;
        const std::vector<std::int16_t> samples = SamplesOf(*clips[0]);
        EXPECT_NEAR(samples.front(), samples.back(), 400) << name;
    }
}

TEST_F(AudioTest, AMachineWithoutASoundCardOpensWithoutNoise) {
    unsetenv("SDL_AUDIODRIVER");
    setenv("ALSA_CARD", "99", 1);
    const std::string printed = DataDirectory() + "/printed.txt";
    std::fflush(stderr);
    const int original = dup(STDERR_FILENO);
    const int file = open(printed.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, STDERR_FILENO);
    AudioOutput::Open();
    AudioOutput::Close();
    std::fflush(stderr);
    dup2(original, STDERR_FILENO);
    close(file);
    close(original);
    EXPECT_EQ(Files::Read(printed), "");
}

TEST_F(AudioTest, WithoutADeviceASourceTakesItsTimeInSilence) {
    setenv("SDL_AUDIODRIVER", "none", 1);
    EXPECT_FALSE(AudioOutput::Open());
    const Ref<AudioSource> source =
        Spawn("AudioSource: { clip: Sounds/bomb, autoPlay: true }")->GetComponent<AudioSource>();
    RunSeconds(source->Clip()->Length() - 0.1f);
    EXPECT_TRUE(source->IsPlaying());
    RunSeconds(0.2f);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, AVoiceInSilenceTakesItsClipsLengthFromTheFileWithoutHoldingItsSamples) {
    setenv("SDL_AUDIODRIVER", "none", 1);
    EXPECT_FALSE(AudioOutput::Open());
    const Ref<AudioClip> music = Resources::Load<AudioClip>("Sounds/music_level");
    const Ref<Voice> voice = Voice::Start(Resources::Load<AudioClip>("Sounds/bomb"), {});
    const float seconds = music->Length();
    ASSERT_TRUE(RunUntil([&] { return !voice->IsPlaying(); }));
    EXPECT_FALSE(voice->Clip()->IsRead());
    EXPECT_FALSE(music->IsRead());
    EXPECT_GT(seconds, 10);
    EXPECT_EQ(seconds, static_cast<float>(music->Frames()) / AudioClip::SampleRate);
}

TEST_F(AudioTest, AScenesSoundsLeaveMemoryWithItWhileWhatSoundsAcrossTheChangeStays) {
    WriteAsset("scenes/Board.yaml",
               "children: { Music: { AudioSource: { clip: Sounds/music_level, autoPlay: true } } }");
    WriteAsset("scenes/Map.yaml", "children: ~");
    OpenRecording(DataDirectory() + "/device.raw");
    SceneManager::LoadScene("Board");
    RunFrames(2);
    const Ref<AudioClip> music = Resources::Load<AudioClip>("Sounds/music_level");
    const Ref<Voice> fanfare = Voice::Start(Resources::Load<AudioClip>("Sounds/win"), {.loop = true});
    ASSERT_TRUE(music->IsRead());

    // The music that the scene took along fades out on the device for a moment, and then leaves.
    SceneManager::LoadScene("Map");
    EXPECT_TRUE(RunUntilReally([&] { return !music->IsRead(); }));
    EXPECT_TRUE(fanfare->Clip()->IsRead());
    EXPECT_GT(fanfare->Clip()->Frames(), 0u);

    fanfare->Stop();
    SceneManager::LoadScene("Board");
    EXPECT_TRUE(RunUntilReally([&] { return !fanfare->Clip()->IsRead(); }));
    EXPECT_TRUE(music->IsRead());
    AudioOutput::Close();
}

TEST_F(AudioTest, ADeviceReceivesTheSoundOnThePannedSide) {
    const std::string recording = DataDirectory() + "/device.raw";
    OpenRecording(recording);
    Spawn("AudioSource: { clip: Sounds/bomb, autoPlay: true, loop: true, pan: 1 }");
    std::vector<float> heard;
    EXPECT_TRUE(RunUntilReally([&] {
        heard = Recorded(recording);
        return std::ranges::any_of(heard, [](float sample) { return sample != 0; });
    }));
    AudioOutput::Close();
    for (std::size_t left = 0; left < heard.size(); left += 2) {
        ASSERT_EQ(heard[left], 0) << left;
    }
}

TEST_F(AudioTest, AMonoSoundReachesTheDeviceOnBothSidesSampleForSampleAcrossItsLoop) {
    const std::string recording = DataDirectory() + "/device.raw";
    OpenRecording(recording);
    const Ref<AudioClip> clip = Resources::Load<AudioClip>("Sounds/btn_main");
    const std::vector<std::int16_t> samples = SamplesOf(*clip);
    ASSERT_EQ(clip->Channels(), 1);
    const auto first = static_cast<std::size_t>(std::ranges::find_if(samples, [](int sample) { return sample != 0; }) -
                                                samples.begin());
    Voice::Start(clip, {.loop = true});
    // From the clip's first sound, to the end of its second time through.
    const std::size_t wanted = 2 * samples.size() - first;
    std::vector<float> heard;
    std::size_t start = 0;
    EXPECT_TRUE(RunUntilReally([&] {
        heard = Recorded(recording);
        start = static_cast<std::size_t>(std::ranges::find_if(heard, [](float sample) { return sample != 0; }) -
                                         heard.begin()) /
                2 * 2;
        return heard.size() >= start + 2 * wanted;
    }));
    AudioOutput::Close();
    ASSERT_GE(heard.size(), start + 2 * wanted);
    for (std::size_t frame = 0; frame < wanted; ++frame) {
        const float sample = samples[(first + frame) % samples.size()] / 32768.f;
        ASSERT_EQ(heard[start + 2 * frame], sample) << frame;
        ASSERT_EQ(heard[start + 2 * frame + 1], sample) << frame;
    }
}

// The loudest of the game's sounds, all begun at once, as a colour bomb's mix at the end of a level can have them:
// together they would reach four times full scale, where the device's samples end and the sound breaks up. The crowd
// reaches the device whole, a little below full scale, and a quiet sound heard a while after it is heard as loud as
// it is.
TEST_F(AudioTest, ACrowdOfLoudSoundsAtOnceReachesTheDeviceBelowFullScaleAndTheQuietOnesAfterItAsTheyAre) {
    const std::string recording = DataDirectory() + "/device.raw";
    OpenRecording(recording);
    float together = 0;
    for (const char* name : {"win", "bomb", "mix", "hammer", "level_up", "rocket", "rainbow", "sfx_new_dragon",
                             "target_reached", "sfx_hatch_01"}) {
        const Ref<AudioClip> clip = Resources::Load<AudioClip>(std::string("Sounds/") + name);
        together += static_cast<float>(Peak(*clip)) / 32768;
        Voice::Start(clip, {});
    }
    ASSERT_GT(together, 3);
    const Ref<AudioClip> click = Resources::Load<AudioClip>("Sounds/btn_main");
    const float clickPeak = static_cast<float>(Peak(*click)) / 32768;
    std::vector<float> heard;
    // The crowd lasts a little under two seconds; the click begins a second after it has gone.
    ASSERT_TRUE(RunUntilReally([&] { return Recorded(recording).size() >= 2 * AudioClip::SampleRate * 3; }));
    Voice::Start(click, {});
    ASSERT_TRUE(RunUntilReally([&] {
        heard = Recorded(recording);
        return heard.size() >= 2 * AudioClip::SampleRate * 4;
    }));
    AudioOutput::Close();
    const auto loudest = [](std::span<const float> samples) {
        return std::ranges::max(samples | std::views::transform([](float sample) { return std::abs(sample); }));
    };
    const std::span<const float> all(heard);
    EXPECT_LT(loudest(all.first(2 * AudioClip::SampleRate * 3)), 0.95f);
    EXPECT_GT(loudest(all.first(2 * AudioClip::SampleRate * 3)), 0.8f);
    EXPECT_NEAR(loudest(all.subspan(2 * AudioClip::SampleRate * 3)), clickPeak, 0.01f);
}

// A device closed while a crowd holds its limiter down, as at a quit during a level's end, and opened again starts
// afresh: the hum's first tenth of a second reaches it at the hum's own level.
TEST_F(AudioTest, ADeviceOpenedAgainHearsItsFirstSoundAtItsOwnLevel) {
    const std::string crowded = DataDirectory() + "/crowded.raw";
    OpenRecording(crowded);
    for (const char* name : {"win", "bomb", "mix", "hammer", "level_up", "rocket"}) {
        Voice::Start(Resources::Load<AudioClip>(std::string("Sounds/") + name), {});
    }
    ASSERT_TRUE(RunUntilReally([&] { return Recorded(crowded).size() >= 2 * AudioClip::SampleRate / 2; }));
    AudioOutput::Close();
    const std::string recording = DataDirectory() + "/device.raw";
    OpenRecording(recording);
    StartHum();
    std::vector<float> heard;
    ASSERT_TRUE(HeardHolding(recording, heard, 0.5f, 0));
    AudioOutput::Close();
    const auto start =
        static_cast<std::size_t>(std::ranges::find_if(heard, [](float sample) { return sample != 0; }) - heard.begin());
    const std::span<const float> rise = std::span<const float>(heard).subspan(start, 2 * AudioClip::SampleRate / 10);
    EXPECT_NEAR(std::ranges::max(rise), 0.5f, 0.01f);
}

/// The largest change from one sample of a side to the next.
float LargestStep(const std::vector<float>& heard) {
    float largest = 0;
    for (std::size_t sample = 2; sample < heard.size(); ++sample) {
        largest = std::max(largest, std::abs(heard[sample] - heard[sample - 2]));
    }
    return largest;
}

// The hum is stopped in the middle, as the map's music is when a level's scene takes over: it goes quiet within a
// hundredth of a second, and no sample jumps from the one before.
TEST_F(AudioTest, ASoundStoppedInTheMiddleFadesOutAtOnceRatherThanEndingInAClick) {
    const std::string recording = DataDirectory() + "/device.raw";
    OpenRecording(recording);
    const Ref<Voice> voice = StartHum();
    std::vector<float> heard;
    ASSERT_TRUE(RunUntilReally([&] {
        heard = Recorded(recording);
        return heard.size() > 2 * AudioClip::SampleRate / 2 && heard.back() == 0.5f;
    }));
    voice->Stop();
    const std::size_t stopped = heard.size();
    ASSERT_TRUE(RunUntilReally([&] {
        heard = Recorded(recording);
        return heard.size() >= stopped + 2 * AudioClip::SampleRate / 5;
    }));
    AudioOutput::Close();
    EXPECT_LT(LargestStep(heard), 0.01f);
    const auto silentFrom =
        std::ranges::find_if(heard.rbegin(), heard.rend(), [](float sample) { return sample != 0; });
    EXPECT_LT(heard.rend() - silentFrom, static_cast<std::ptrdiff_t>(stopped + 2 * AudioClip::SampleRate / 10));
}

// Away, as a phone's game in the background, the device falls silent within a fiftieth of a second; back, it sounds
// again as fast. Neither way does a sample jump from the one before.
TEST_F(AudioTest, TheDeviceFallsSilentWhileTheApplicationIsAwayAndSoundsAgainOnItsReturnWithoutAClick) {
    const std::string recording = DataDirectory() + "/device.raw";
    OpenRecording(recording);
    StartHum();
    std::vector<float> heard;
    ASSERT_TRUE(HeardHolding(recording, heard, 0.5f, 0));
    Application::SetPaused(true);
    ASSERT_TRUE(HeardHolding(recording, heard, 0, heard.size()));
    Application::SetPaused(false);
    ASSERT_TRUE(HeardHolding(recording, heard, 0.5f, heard.size()));
    AudioOutput::Close();
    EXPECT_LT(LargestStep(heard), 0.01f);
}

// The hum is muted as it holds, as the music is when the player switches it off, and given its volume back: the
// device goes quiet and loud again within a hundredth of a second, with no sample jumping from the one before.
TEST_F(AudioTest, ASoundMutedAndUnmutedAsItPlaysMovesWithoutAClick) {
    const std::string recording = DataDirectory() + "/device.raw";
    std::vector<float> heard;
    const Ref<Voice> voice = HumHeldOnTheDevice(recording, heard);
    voice->SetVolume(0);
    ASSERT_TRUE(HeardHolding(recording, heard, 0, heard.size()));
    voice->SetVolume(1);
    ASSERT_TRUE(HeardHolding(recording, heard, 0.5f, heard.size()));
    AudioOutput::Close();
    EXPECT_LT(LargestStep(heard), 0.01f);
}

// A file in the clip's own form is read as it stands, whatever chunks come before its samples, a short one whole and
// a long one in pieces; one cut short plays the whole frames that it holds.
TEST_F(AudioTest, ASoundFileIsReadSampleForSampleAndOneCutShortPlaysWhatItHolds) {
    const auto written = [](std::size_t count) {
        std::vector<std::int16_t> samples(count);
        for (std::size_t index = 0; index < count; ++index) {
            samples[index] = static_cast<std::int16_t>(index * 37 % 65536 - 32768);
        }
        return samples;
    };
    constexpr std::size_t Short = 4410;
    constexpr std::size_t Long = AudioClip::ReadWholeBytes / sizeof(std::int16_t) + 4410;
    const struct {
        const char* file;
        std::size_t samples;
        WaveForm form;
        /// How many of them are read.
        std::size_t read;
        int channels;
    } cases[] = {
        {"mono", Short, {}, Short, 1},
        {"stereo", Short, {.channels = 2}, Short, 2},
        {"odd_chunk_before", Short, {.chunkBefore = 7}, Short, 1},
        {"cut_mono", Short, {.cut = 3}, Short - 2, 1},
        {"cut_stereo", Short, {.channels = 2, .cut = 5}, Short - 4, 2},
        {"long_mono", Long, {}, Long, 1},
        {"long_stereo_odd_chunk_before", Long, {.channels = 2, .chunkBefore = 7}, Long, 2},
        {"long_cut_stereo", Long, {.channels = 2, .cut = 5}, Long - 4, 2},
    };
    for (const auto& each : cases) {
        WriteAsset(std::string("sounds/") + each.file + ".wav", Wave(written(each.samples), each.form));
        const Ref<AudioClip> clip = Resources::Load<AudioClip>(std::string("Sounds/") + each.file);
        const float seconds = clip->Length();
        EXPECT_EQ(SamplesOf(*clip), written(each.read)) << each.file;
        EXPECT_EQ(clip->Channels(), each.channels) << each.file;
        EXPECT_EQ(seconds, static_cast<float>(each.read / each.channels) / AudioClip::SampleRate) << each.file;
    }
}

// A sound file cut short in place while it plays, over and over for a third of a second as the mixer reads it and
// then for good: a short one, read whole, plays on, and a long one, read in pieces, falls silent from the cut. Read
// from pages mapped from the file, a cut between the mixer's look at the file's size and its reads ended the game.
TEST_F(AudioTest, ASoundFileCutShortInPlaceWhileItPlaysEndsNothingAndALongOneFallsSilentFromTheCut) {
    ASSERT_GT(7 * AudioClip::SampleRate * sizeof(std::int16_t), AudioClip::ReadWholeBytes);
    ASSERT_LT(3 * AudioClip::SampleRate * sizeof(std::int16_t), AudioClip::ReadWholeBytes);
    for (const auto& [seconds, heardAfter] : {std::pair{3, 0.5f}, std::pair{7, 0.f}}) {
        const std::string recording = DataDirectory() + "/device.raw";
        std::vector<float> heard;
        const Ref<Voice> hum = HumHeldOnTheDevice(recording, heard, seconds);
        const std::string file = Application::FindAsset("sounds/hum_" + std::to_string(seconds) + ".wav");
        const auto size = static_cast<off_t>(std::filesystem::file_size(file));
        // Its header and a few hundredths of a second, which the mixer has passed.
        constexpr off_t Cut = 4096;
        const std::uintmax_t until = std::filesystem::file_size(recording) +
                                     AudioClip::SampleRate / 3 * AudioClip::DeviceChannels * sizeof(float);
        int cuts = 0;
        while (std::filesystem::file_size(recording) < until) {
            ASSERT_EQ(truncate(file.c_str(), Cut), 0);
            ASSERT_EQ(truncate(file.c_str(), size), 0);
            ++cuts;
        }
        ASSERT_EQ(truncate(file.c_str(), Cut), 0);
        EXPECT_GT(cuts, 100) << seconds;
        EXPECT_TRUE(HeardHolding(recording, heard, heardAfter, heard.size())) << seconds;
        EXPECT_TRUE(hum->IsPlaying()) << seconds;
        AudioOutput::Close();
        std::filesystem::remove(recording);
    }
}

// A file at another rate is converted to the device's whole: a tone held to its last sample is heard at its level
// until its end, and the clip lasts as long as the file.
TEST_F(AudioTest, ASoundFileAtAnotherRateIsConvertedToItsLastSample) {
    const struct {
        const char* file;
        WaveForm form;
        /// The file's frames, and what they make at the device's rate.
        std::size_t frames;
        std::size_t converted;
    } cases[] = {
        {"half_rate", {.rate = AudioClip::SampleRate / 2}, 4410, 8820},
        {"higher_rate_stereo", {.channels = 2, .rate = 48000}, 4800, 4410},
    };
    constexpr std::int16_t level = 12000;
    for (const auto& each : cases) {
        const std::vector<std::int16_t> tone(each.frames * each.form.channels, level);
        WriteAsset(std::string("sounds/") + each.file + ".wav", Wave(tone, each.form));
        const Ref<AudioClip> clip = Resources::Load<AudioClip>(std::string("Sounds/") + each.file);
        EXPECT_EQ(clip->Length(), static_cast<float>(each.converted) / AudioClip::SampleRate) << each.file;
        const std::vector<std::int16_t> heard = SamplesOf(*clip);
        const int channels = clip->Channels();
        ASSERT_EQ(heard.size(), each.converted * channels) << each.file;
        EXPECT_EQ(channels, each.form.channels) << each.file;
        // The converter's filter softens the tone's first and last few hundredths of a millisecond, no more.
        const std::size_t edge = 32 * channels;
        const auto [quietest, loudest] = std::ranges::minmax(std::span(heard).subspan(edge, heard.size() - 2 * edge));
        EXPECT_GT(quietest, level * 0.98) << each.file;
        EXPECT_LT(loudest, level * 1.02) << each.file;
    }
}

TEST_F(AudioTest, ADamagedSoundIsLoggedAndSilent) {
    WriteAsset("sounds/torn.wav", "RIFF....");
    ExpectLoggedError("torn.wav");
    const Ref<Voice> voice = Voice::Start(Resources::Load<AudioClip>("Sounds/torn"), {});
    RunFrames(1);
    EXPECT_FALSE(voice->IsPlaying());
}

TEST_F(AudioTest, AMissingSoundIsLoggedAndSilentWhileTheOthersPlay) {
    WriteAsset("resources/Audio/SoundTable.yaml",
               "{ type: SoundTable, sounds: { win: [Sounds/win], gone: [Sounds/gone] } }");
    ExpectLoggedError("gone");
    for (int time = 0; time < 2; ++time) {
        const Ref<Voice> gone = NamedSounds::Play("gone");
        const Ref<Voice> win = NamedSounds::Play("win");
        RunFrames(1);
        EXPECT_FALSE(gone->IsPlaying());
        EXPECT_TRUE(win->IsPlaying());
    }
}

TEST_F(AudioTest, ASoundIsReadWhenItIsFirstMeasuredNotWhenItIsNamed) {
    WriteAsset("sounds/late.wav", Files::Read(Application::FindAsset("sounds/bomb.wav")).value());
    const Ref<AudioClip> clip = Resources::Load<AudioClip>("Sounds/late");
    WriteAsset("sounds/late.wav", "RIFF....");
    ExpectLoggedError("late.wav");
    EXPECT_EQ(clip->Length(), 0);
}

TEST_F(AudioTest, NamedSoundsStopByNameAndAreMuted) {
    const Ref<Voice> win = NamedSounds::Play("win");
    const Ref<Voice> lose = NamedSounds::Play("lose");
    NamedSounds::Stop("win");
    EXPECT_FALSE(win->IsPlaying());
    EXPECT_TRUE(lose->IsPlaying());
    EXPECT_FALSE(NamedSounds::Play("unknown"));
    NamedSounds::SetMuted(true);
    EXPECT_FALSE(lose->IsPlaying());
    EXPECT_FALSE(NamedSounds::Play("win"));
}

TEST_F(AudioTest, PlaylistsGoRoundMuteStopAndResume) {
    WriteAsset("resources/Audio/SoundTable.yaml",
               "{ type: SoundTable, playlists: { Pair: [Sounds/bomb, Sounds/lose] } }");
    std::vector<Ref<Voice>> voices;
    Object listener;
    Voice::Started().Add(&listener, [&](const Ref<Voice>& voice) { voices.push_back(voice); });
    PlaylistController::SetAllMuted(true);
    const Ref<PlaylistController> controller =
        Spawn("PlaylistController: { playlist: Pair }")->GetComponent<PlaylistController>();
    ASSERT_TRUE(RunUntil([&] { return voices.size() == 3; }));
    EXPECT_EQ(voices[1]->Clip()->Name(), "lose");
    EXPECT_EQ(voices[2]->Clip()->Name(), "bomb");
    EXPECT_EQ(voices[2]->Volume(), 0);
    PlaylistController::SetAllMuted(false);
    EXPECT_EQ(voices[2]->Volume(), 0.5f);

    PlaylistController::StopAll();
    EXPECT_FALSE(voices[2]->IsPlaying());
    PlaylistController::ResumeAll();
    EXPECT_TRUE(controller->IsPlaying());
}

} // namespace
