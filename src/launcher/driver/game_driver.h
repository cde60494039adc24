#pragma once

#include "engine/core/debug.h"
#include "engine/core/maths/vector.h"
#include "engine/input/key_code.h"
#include "launcher/launcher.h"

#include <chrono>
#include <functional>
#include <optional>
#include <random>

namespace Velder {
class RenderTexture;
class VelderEntity;
}

/// Plays the real game without a window, through the real input path. Time moves by fixed steps for the client and
/// the local server alike, and requests are answered between frames, so a seed repeats a run.
///
/// Positions are in pixels from the top left. A step that cannot be done throws `Failure`.
///
/// With `ZARN_TEXT_SURVEY` naming a file, each screen that a wait finds what it waits for on, each screen that a tap
/// acts on and each cutscene line held for a tap adds to it the labels that read wrong there (`ScreenReader::Texts`),
/// after the screen's size and the language, unless the same labels read wrong as at the screen before; and each start
/// of the game adds at its end how often it looked and how many labels it found reading wrong: a run of the journeys
/// so surveys every text box that they reach, and a file of such counts alone says that all read well.
class GameDriver final : private Velder::Object {
public:
    class Failure : public Velder::Exception {
    public:
        using Exception::Exception;
    };

    static constexpr float PatienceSeconds = 60;

    /// Without a data directory it takes a temporary one, and removes that again. It sets the allocator up as the
    /// game does at its start, so it comes before any other thread of the program.
    explicit GameDriver(LaunchOptions options);
    ~GameDriver() override;

    /// Quits as closing the window would. The destructor does so too.
    void Close();

    /// Returns the frame's length in seconds.
    float RunFrame();
    /// One frame of that many seconds, as a window that the desktop held up has.
    void Stall(float seconds);
    void Run(float seconds);
    /// Says whether the condition came true in time.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, float timeoutSeconds = PatienceSeconds);
    /// Moves the wall clock, which the next start on the data directory goes on from.
    void Skip(double seconds);

    /// See `ScreenReader::FindAll` for the paths.
    Velder::Ref<Velder::VelderEntity> Wait(std::string_view path);
    /// Waits until a cutscene holds on a line or a caption, typed out whole, until a tap.
    void WaitForLine();
    /// Whether a cutscene holds so now.
    static bool CutsceneHoldsForATap();
    /// Waits for the entity, and a few seconds for it to be uncovered and at rest.
    void Tap(std::string_view path);
    void Tap(Velder::Vector2 position);
    void Drag(Velder::Vector2 from, Velder::Vector2 to);
    /// Presses and holds, until `Release`, which lets go where the pointer is or at the given point.
    void Hold(Velder::Vector2 position);
    void Release(std::optional<Velder::Vector2> position);
    /// As the window's keyboard focus goes to another window and comes back: losing it lets go of what is held.
    void SetFocused(bool focused);
    void Press(Velder::KeyCode key);
    void Type(const std::string& text);
    /// Lets the automatic player play the running level until a popup or a dialogue waits for a tap, or, given a time,
    /// for at most that many seconds of game time, and then stops playing; a later call plays on from there.
    void Autoplay(std::optional<float> seconds = std::nullopt);
    void Shoot(const std::string& file);
    /// Writes the drawing states that the frames have met, a line each, in the order they were met; none when
    /// nothing is drawn.
    static void WriteStatesMet(const std::string& file);
    /// The real time since the start or the last call, and the median, 99th percentile and slowest of the frames in
    /// it, each counted from the start of its update to the end of its drawing (when drawing each frame), the median
    /// and 99th percentile of the processor time that the game's thread spent on each of those frames (the drawing's
    /// own threads left out; on a shared machine it varies far less than the real time), the median of the frames'
    /// draw calls when each is drawn, and the memory that the process holds now. Frames in the background are left
    /// out.
    std::string Times();
    /// Where the process's memory lies now: the program's and the libraries' files, the heap (what of it is in use,
    /// free, and free at its top), the blocks mapped on their own, and what the textures on the graphics device come
    /// to by their sizes; given `pictures`, each picture from a file on the device as well.
    static std::string Memory(bool pictures = false);

    /// Does one line of a `playtest` script, and returns what that prints.
    std::string Execute(std::string_view step);

    LocalServer::Server& Server() const;
    /// The errors and exceptions that the game has logged.
    const std::vector<std::string>& Errors() const { return _errors; }

private:
    void DrainInput();
    void SurveyTexts();
    /// The screen's size and the language, which the survey's lines start with.
    std::string SurveyedScreen() const;
    /// Adds the line to the survey's file.
    void AddToSurvey(const std::string& line) const;
    float RunFrame(float step);
    float NextStep();
    std::string ClockFile() const;

    float _step;
    bool _unevenFrames;
    std::mt19937 _frameLengths;
    std::string _dataDirectory;
    bool _ownsDataDirectory;
    std::unique_ptr<Launcher> _launcher;
    std::vector<std::string> _errors;
    Velder::Weak<Velder::Object> _autoplayedRule;
    bool _drawsEachFrame;
    /// Where the texts that read wrong are written, if anywhere, and how many screens and labels that start of the
    /// game has surveyed and found reading wrong.
    std::string _textSurvey;
    /// What the survey wrote last.
    std::string _lastSurveyed;
    int _surveyLooks = 0;
    int _labelsReadingWrong = 0;
    Velder::Ref<Velder::RenderTexture> _drawTarget;
    /// Whether the last frame left the picture of the one before it, which a shot then shows.
    bool _heldPicture = false;
    /// Whether a request has outlasted the wait for answers between frames, as on a backend that holds it unanswered.
    bool _answerOverdue = false;
    std::chrono::steady_clock::time_point _timedSince = std::chrono::steady_clock::now();
    std::vector<double> _frameSeconds;
    std::vector<double> _frameProcessorSeconds;
    /// The game thread's processor clock as read at the end of the last frame, and the real time just after.
    struct ProcessorReading {
        std::chrono::steady_clock::time_point at;
        double seconds = 0;
    };
    std::optional<ProcessorReading> _lastProcessorReading;
    std::vector<int> _frameDrawCalls;
};
