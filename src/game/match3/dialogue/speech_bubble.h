#pragma once

#include "engine/core/maths/geometry.h"
#include "engine/ui/events/event_handlers.h"
#include "game/match3/board/contents/capabilities.h"
#include "game/match3/kit/content/i_live_content.h"
#include "game/match3/mentor/character_actions.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace Velder {
class Button;
class TextLayout;
class Label;
class RectTransform;
} // namespace Velder

class Character;
class ContentAnimator;
class SpeechBubble;

/// Hands the bubble the presses on its catcher as they come down, before they are taps.
class SpeechBubblePress final : public Velder::VelderBehaviour, public Velder::IPointerDownHandler {
public:
    void OnPointerDown(Velder::PointerEventData& pointer) override;

    Velder::Weak<SpeechBubble> bubble;
};

/// The bubble in which the mentor's characters speak. It stands on the side of the speaker, its spike pointing at the
/// speaker's corner, and a tap on it tells the dialogue to go on.
class SpeechBubble final : public ILiveContent, public IAnimated {
public:
    static void Describe(Velder::TypeBuilder<SpeechBubble>& type);

    void Initialize() override;
    std::vector<std::string> GetAnimationNames() const override;

    /// Shows the line and waits for a tap again. The bubble stands at its side's own place for the screen, or at the
    /// nearest one where it, and its spike's line of sight to the speaker, leave in sight the speaker and what is
    /// marked to keep clear on the board; wider and lower where its own shape finds no such place. Where no place
    /// near the speaker leaves that line of sight clear, it stands as near him as it stands clear. Where no place by
    /// him clear of the board holds it in his corner and one does in the other, he stands in the other corner.
    void Say(const std::string& text, const Velder::Ref<Character>& character, ActionCharacter::Corner corner);
    /// A tap on the bubble: it goes on once the line has stood whole for a moment, and is lost before, as the rest of
    /// a double tap or a quick tap meant for the line before would close this one unread.
    void OnClick();
    /// A press coming down over the screen, which the bubble covers. On a cell that the lesson has opened to the
    /// player, while the line stands whole, it is the move that the lesson shows: the line goes at once, as at a tap,
    /// and the board takes the press, so that the swap is made by the drag that the hand shows.
    void OnPress(Velder::Vector2 screen);
    Velder::Routine Show();
    Velder::Routine Hide();

    Velder::Ref<ContentAnimator> animator;
    Velder::Ref<Velder::RectTransform> spike;
    /// What holds the text and the spike. Like the spike it is authored for a speaker in the left corner and
    /// mirrored for one in the right, so that a speaker never talks from across the board.
    Velder::Ref<Velder::RectTransform> frame;
    Velder::Ref<Velder::Label> label;
    /// "Tap to continue" below the line; hidden where the line shows a move to play on the board, whose press on the
    /// cells that it opens goes on as a tap does, so that the bubble does not ask for two things at once.
    Velder::Ref<Velder::RectTransform> hint;
    Velder::Ref<Velder::Button> clickHandler;
    bool clicked = false;

    /// How long a line stands whole, once its bubble has come up, before a tap closes it.
    static constexpr float kSecondsBeforeATap = 0.4f;

private:
    void LateUpdate() override;
    /// Stands the frame as authored where the screen is wide enough for it beside the board, else low in the
    /// speaker's corner beside the speaker, below a board that fills an upright screen's width.
    void Place();
    /// Moves the frame from where `Place` stood it to the nearest place where it covers nothing kept clear, in its own
    /// shape or else in the narrowest lower one, or the widest narrower one, that stands clear; where none does with
    /// the speaker at the height that the last line left him, he stands shorter.
    void KeepClear();
    /// A shape of the frame, where it stands, as a point of the view, and how much it covers of what it keeps clear.
    struct Fit {
        int shape = 0;
        Velder::Vector2 place;
        float covered = 0;
        /// How much the frame covers of the board, where it may stand over it.
        float ofTheBoard = 0;
    };
    /// The ways of standing the frame, tried in this order until one covers nothing: in a shape in which the line
    /// runs to `kMostLines` lines or fewer, clear of the whole board; in one of a few lines more, clear of it;
    /// in a shape of `kMostLines` over the part of the board that the lesson does not point at; in any shape, clear of
    /// the whole board. Where none covers nothing, the frame over the board that covers the least stands.
    enum class Way { Readable, Taller, OverTheBoard, AnyShape };
    /// The frame chosen for the line, the share of his height that the speaker stands at for it, and whether it stands
    /// near enough to him for its spike to be seen pointing at him, and so clear of the whole board with its line read
    /// in few enough lines.
    struct Choice {
        Fit fit;
        float share = 1;
        bool near = false;
        bool clearBesideHim = false;
    };
    /// Tries those ways of standing the frame in turn, each near the speaker or not, starting from `start`, with him
    /// where he stands, for the first that stands clear; the one over the board, or else beside it, that covers the
    /// least where none does.
    Choice ChooseFrame(Velder::Vector2 start, std::span<const std::pair<Way, bool>> ways);
    /// The shape and the place nearest `start` that cover the least, the first shape that covers nothing winning;
    /// over the board, of the shapes that cover nothing the one that covers the least of the board.
    Fit FitFrame(Velder::Vector2 start, Way way);
    /// Where the frame in that shape, starting from `from`, stands nearest clear of the whole board and what it
    /// covers there, with the speaker at `him`: the search's, or the same search's made before for this line. Clear
    /// of the board every shape that reads in few enough lines is searched in twice, the second time among all shapes.
    std::pair<Velder::Vector2, float>
    PlaceClearOfTheBoard(int shape, Velder::Vector2 from, const std::optional<Velder::Rect>& him,
                         const std::function<std::pair<Velder::Vector2, float>()>& search);
    /// Where the frame in the shape `found` stands clear, the shape whose line reads best standing at the same place,
    /// as near the speaker standing at `him` and as clear of `areas`, and over the board covering no more of `board`:
    /// its middle, or its side or end, where the found frame has it. A line reads better with fewer flaws, in few
    /// enough lines and at most one line more, and with as few in fewer lines that end with as many clauses. The found
    /// frame where no shape reads better there.
    Fit BetterReadShape(const Fit& found, const std::optional<Velder::Rect>& him,
                        const std::vector<Velder::Rect>& areas, const std::vector<Velder::Rect>& board = {});
    /// Where the frame was found to stand clear of the whole board while the line is placed, and for what.
    struct ClearOfTheBoard {
        int shape = 0;
        Velder::Vector2 from;
        bool near = false;
        std::optional<Velder::Rect> him;
        Velder::Vector2 place;
        float covered = 0;
    };
    /// Where no place near the speaker leaves the spike's line of sight to him clear, as under a framed bottom row
    /// that fills an upright screen's width, the place nearest him where the frame and its spike stand clear, pointing
    /// at him across what lies between them, if that stands the spike nearer him than `found`, the place that the
    /// search found from across the board; `found` otherwise.
    Velder::Vector2 NearerTheSpeaker(Velder::Vector2 found);
    /// Whether the frame, standing on the screen in that shape, may find a place by the speaker standing at `him`
    /// where it covers less than a square pixel of `areas`; where it may not, every place by him covers more.
    bool MayStandClearNearHim(const Velder::Rect& frameOnScreen, const Velder::Rect& him,
                              const std::vector<Velder::Rect>& areas);
    /// How far, in pixels, the spike's tip stands from the speaker standing at `him`, with the frame at that place.
    float SpikeGap(Velder::Vector2 place, const Velder::Rect& him);
    /// Where the frame stands now, as a point of the view.
    Velder::Vector2 FramePlaceOnTheView() const;
    /// Stands the frame at a point of the view, and tells where it then lies on the screen.
    Velder::Rect StandFrameAt(Velder::Vector2 place);
    /// Where the speaker stands on the screen; none without one.
    std::optional<Velder::Rect> SpeakerOnScreen() const;
    /// Stands the frame there with its spike aimed at the speaker standing at `him`, and tells where the frame, the
    /// spike and its line of sight to him lie on the screen.
    std::vector<Velder::Rect> StandFrame(Velder::Vector2 place, const std::optional<Velder::Rect>& him);
    /// Points the spike out of the frame, which stands at `bubble` on the screen, at the speaker standing at `him`:
    /// from the frame's bottom, or from its side when he stands beside it. Without a speaker it stands as authored.
    void AimSpike(const Velder::Rect& bubble, const Velder::Rect* him);
    /// Out of the side of the frame that faces `middle`, the speaker's middle on the screen.
    void AimSpikeFromSide(const Velder::Rect& bubble, Velder::Vector2 middle);
    /// Out of the frame's bottom or top, whichever faces `middle`.
    void AimSpikeFromEnd(const Velder::Rect& bubble, Velder::Vector2 middle);
    /// Draws a spike that points down at the speaker from just above his head back under the frame, so far that its
    /// tip rests on his picture rather than in it, as long as enough of it stays in sight below the frame.
    void TuckSpikeAbove(const Velder::Rect& him);
    /// Gives the frame its authored size and text margins for shape 0, else a lower and wider frame, or a narrower
    /// one, just high enough for the line; tells how many lines the line runs to in it.
    int TakeShape(int shape);
    /// The room beside the lines in a shape of the frame, on each side.
    float SideMargin(int shape) const;
    /// The room below the lines in a shape of the frame: with the hint there, or as much as above them without it.
    float FootMargin(int shape) const;
    /// Whether the lesson shows the player a move on the board: the hand on cells that the player may play.
    static bool ShowsAMoveToPlay();
    /// How wide a shape of the frame is, and how wide its lines may run, in the canvas's units.
    float FrameWidth(int shape) const;
    float LineWidth(int shape) const;
    /// The size of the frame in a shape and how many lines the line runs to in it.
    struct ShapeMeasure {
        Velder::Vector2 size;
        int lines = 0;
        /// How badly its lines read: a small word left at a line's end, a last word alone.
        int flaws = 0;
        /// How many of its lines but the last end where a sentence or a clause of it ends; unknown until asked.
        std::optional<int> clauseEnds;
        /// How high each of its lines stands, in the canvas's units.
        float lineHeight = 0;
        /// Whether the frame holds all its lines: the authored one has its own height, and a lower frame is never
        /// higher than it.
        bool holdsTheLine = true;
    };
    /// Lays the line out in that shape, once for each line placed, and counts its lines that end with a clause where
    /// asked to.
    ShapeMeasure MeasuredShape(int shape, bool withClauseEnds = false);
    /// How many of the line's lines but the last end with a clause in that shape: counted only for the shapes whose
    /// lines are weighed against another's, laid out again where they were measured without.
    int ClauseEnds(int shape);
    /// The fewest lines that the line may run to in that shape, from its length on one line, without laying it out.
    int LeastLines(int shape);
    /// Adds to `points` small squares along the line from the spike to the speaker's middle, on the screen, outside the
    /// frame and short of the speaker: what the spike points across.
    static void AddSightLine(Velder::Vector2 from, const Velder::Rect& him, const Velder::Rect& bubble,
                             std::vector<Velder::Rect>& points);
    /// What is marked to keep clear and what the lesson points at, grown by `room` pixels on each side, and the
    /// speaker; `overTheBoard`, without the board's own marks and with the pieces that the lesson shows.
    std::vector<Velder::Rect> AreasToKeepClear(float room = 0, bool overTheBoard = false) const;
    /// What the lesson points the player at on the board, on the screen: the cells that it frames, and the cells of
    /// the hand's path with the hand's picture on each, grown by `room` pixels on each side.
    static std::vector<Velder::Rect> WhatTheLessonPointsAt(float room);
    /// The other cells of the board that hold a piece of the kind that a framed cell holds, other than an ordinary
    /// coloured piece, on the screen and grown by `room` pixels on each side: over the board the frame leaves them in
    /// sight as it leaves the framed cells.
    static std::vector<Velder::Rect> ThePiecesItShows(float room);
    /// Where the board's marks lie on the screen: its frame and its chutes.
    static std::vector<Velder::Rect> TheBoardsMarks();
    /// The line laid out in a text box that wide, running on below it as far as it takes: how high it stands and how
    /// many lines it runs to.
    Velder::TextLayout LaidOutIn(float width) const;
    /// The line has stood whole long enough to be closed.
    bool StandsWhole() const;

    Velder::Vector3 _spikeScale{1, 1, 1};
    /// Its anchored position, which stays clear of the layout.
    Velder::Vector2 _spikePosition;
    Velder::Vector2 _framePosition;
    Velder::Vector2 _frameSize;
    /// The text's authored offsets from the frame's corners, lower left and upper right.
    std::pair<Velder::Vector2, Velder::Vector2> _textMargins;
    Velder::Weak<Character> _speaker;
    /// When the line last stood whole, on the unscaled clock; none while it is coming up.
    std::optional<float> _wholeSince;
    bool _right = false;
    /// Whether the line stands with its hint below it.
    bool _hinted = true;
    /// The spike points down out of the frame's bottom.
    bool _spikeDown = false;
    /// The width of the screen, in the canvas's units, that the frame was placed for by the last line; 0 before one.
    float _placedWidth = 0;
    /// The share of his full height that the speaker was last stood at for the bubble.
    float _speakerShare = 1;
    /// Whether a frame whose spike stands far from the speaker counts as covering him, while it is placed.
    bool _keepNearTheSpeaker = false;
    /// Whether the spike's line of sight to the speaker counts as part of the frame, while it is placed.
    bool _sightLineCounts = true;
    /// The shapes that the line has been laid out in, by shape, and the line laid out.
    std::vector<std::optional<ShapeMeasure>> _measuredShapes;
    std::string _measuredText;
    /// How long the line laid out stands on one line, in the canvas's units; unknown until asked.
    std::optional<float> _lengthOnOneLine;
    std::vector<ClearOfTheBoard> _clearOfTheBoard;
    /// What the frame was last kept clear of.
    std::vector<Velder::Rect> _keptClearOf;
};
