/*
 * Shows dialogs, feeds them taps, keys and typed text through the input queue, and compares the
 * answers that come back. An answer is recorded as the button's index followed by the input, so
 * "1Ember" means button 1 with "Ember" typed. Queued input is seen only as frames run, so the
 * helpers run frames after each change. Several tests stack two dialogs or put a game object
 * beneath one, to check who gets the input.
 */
#include "host_test.h"

#include "engine/core/reflection/type_builder.h"
#include "engine/input/input.h"
#include "engine/input/input_queue.h"
#include "engine/text/layout/text_layout.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/widgets/button.h"
#include "host/dialog/dialogs.h"

using namespace Host;
using namespace Velder;
using testing::ElementsAre;

namespace {

/// Counts the frames in which the game's updates see the back key go down.
class BackKeyWatcher final : public VelderBehaviour {
public:
    static void Describe(TypeBuilder<BackKeyWatcher>&) {}

    int presses = 0;

private:
    // GetKeyDown holds only for the frame in which the key goes down, so a key held over several
    // frames counts once.
    void Update() override { presses += Input::GetKeyDown(KeyCode::Escape) ? 1 : 0; }
};
VELDER_REGISTER(BackKeyWatcher);

class DialogViewTest : public HostTest {
protected:
    void Show(Dialog dialog) {
        Dialogs::Show(std::move(dialog), [this](int button, const std::string& input) {
            answers.push_back(std::to_string(button) + input);
        });
        RunFrames(2);
    }

    void TapAt(Vector2 position) {
        Input::Queue().MoveMouse(position);
        // Press and release each get frames of their own; queued together, they might never be
        // seen as a held button that is let go.
        for (const bool held : {true, false}) {
            Input::Queue().SetMouseButton(0, held);
            RunFrames(2);
        }
    }

    // The entity must exist, since the result of Find is dereferenced unchecked. Show or an
    // earlier answer has to bring the button up first.
    void Tap(const std::string& name) {
        TapAt(RectTransformUtility::ScreenRect(*RectTransform::Of(VelderEntity::Find(name))).Center());
    }

    void PressBack() {
        for (const bool held : {true, false}) {
            Input::Queue().SetKey(KeyCode::Escape, held);
            RunFrames(2);
        }
    }

    std::vector<std::string> answers;
};

// The second dialog covers the first and takes the typed text, so its button 1 answers "1Ember".
// The five-button dialog then returns, and its last button answers "4" with no input behind it.
// Once both are answered, the SystemDialog entity is gone.
TEST_F(DialogViewTest, ItWorksInAnEmptySceneAndTheOlderDialogComesBack) {
    Show({"Pick", "", {"A", "B", "C", "D", "E"}});
    Show({"Name", "What is it called?", {"Cancel", "Ok"}, true});

    Input::Queue().Type("Ember");
    RunFrames(1);
    Tap("DialogButton1");
    Tap("DialogButton4");

    EXPECT_THAT(answers, ElementsAre("1Ember", "4"));
    EXPECT_FALSE(VelderEntity::Find("SystemDialog"));
}

TEST_F(DialogViewTest, ALastButtonThatOnlyClosesIsDrawnApartFromTheOthersAndAnswersAsThey) {
    const auto fill = [](const std::string& name) {
        return VelderEntity::Find(name)->GetComponent<Image>()->GetColor();
    };
    for (const std::vector<std::string>& buttons :
         {std::vector<std::string>{"Ask", "Close"}, std::vector<std::string>{"A", "B", "C", "Close"}}) {
        // The last flag marks the final button as one that only closes; the flag before it, off
        // here, asks for typed input.
        Show({"Help", "", buttons, false, true});
        const std::string close = "DialogButton" + std::to_string(buttons.size() - 1);
        EXPECT_NE(fill(close), fill("DialogButton0"));
        // size - 2 is the last ordinary button: index 2 of four, and index 0 itself when there are
        // two.
        EXPECT_EQ(fill("DialogButton0"), fill("DialogButton" + std::to_string(buttons.size() - 2)));
        Tap(close);
    }
    EXPECT_THAT(answers, ElementsAre("1", "3"));
}

TEST_F(DialogViewTest, AVeryLongMessageLeavesTheButtonsOnScreen) {
    Show({"Error", std::string(5000, 'x'), {"Ok"}});

    EXPECT_GT(RectTransformUtility::ScreenRect(*RectTransform::Of(VelderEntity::Find("DialogButton0"))).y, 0);
}

/// The lines of a label's first paragraph: for each, the characters' places where its words start.
std::vector<std::vector<int>> WordsOfTheFirstParagraph(const Label& label) {
    const TextLayout layout = label.Layout();
    std::vector<std::vector<int>> lines;
    // Carets count characters, not the bytes of their letters.
    int index = 0;
    bool inWord = false;
    float lineY = 0;
    for (const unsigned char byte : label.Text()) {
        // A UTF-8 continuation byte has the bits 10xxxxxx. Skipping it counts a letter such as é,
        // bytes C3 A9, once, at its first byte, which keeps index in step with the carets.
        if ((byte & 0xC0) == 0x80) {
            continue;
        }
        if (byte == '\n') {
            break;
        }
        const bool blank = byte == ' ';
        if (!blank && !inWord) {
            // A word whose caret has another y than the current line opens a new line. The empty
            // check comes first because lineY starts at 0, which may also be the first line's own
            // y.
            if (lines.empty() || layout.Caret(index).y != lineY) {
                lines.emplace_back();
                lineY = layout.Caret(index).y;
            }
            lines.back().push_back(index);
        }
        // Only the step from a blank to a letter starts a word, so "ab cd" on one line gives the
        // places 0 and 3.
        inWord = !blank;
        ++index;
    }
    return lines;
}

// A store's sheet shows a product's description above its price and a note: each paragraph breaks on its own as a
// centred text does, so the description's last word never stands alone under a full line whatever follows it.
TEST_F(DialogViewTest, EachParagraphOfAMessageBreaksAsACentredTextOfItsOwn) {
    constexpr const char* kNote = "Esta es una tienda de prueba. No se cobra nada.";
    const std::vector<std::string> descriptions{
        "200 monedas y vidas ilimitadas durante un tiempo",
        "800 monedas, potenciadores y vidas ilimitadas durante un tiempo",
        "200 coins and unlimited lives for a while",
        "800 coins, boosters and unlimited lives for a while",
    };
    for (const float width : {480.0f, 680.0f, 900.0f}) {
        for (const std::string& description : descriptions) {
            const std::string message = description + "\n1,99 US$\n\n" + kNote;
            Show({"Pack", message, {"Buy", "Cancel"}});
            const Ref<RectTransform> panel = RectTransform::Of(VelderEntity::Find("SystemDialog/Panel"));
            // Axis 0 is the width. The panel is resized after the dialog is up, so another frame
            // must run before the label's rectangle and line breaks are read.
            panel->SetSizeWithCurrentAnchors(0, width);
            RunFrames(1);
            const SCOPED_TRACE(description + " at " + std::to_string(width));
            const Ref<Label> shown = VelderEntity::Find("SystemDialog/Panel/Message")->GetComponent<Label>();
            EXPECT_EQ(shown->Text(), message);
            const std::vector<std::vector<int>> lines = WordsOfTheFirstParagraph(*shown);
            // A description that fits on one line passes as it is; a broken one needs at least two
            // words on its last line.
            EXPECT_TRUE(lines.size() < 2 || lines.back().size() > 1) << "a word alone under a full line";
            // It breaks as the text alone would in a box of the same width: balanced, here in three lines at most.
            const TextLayout alone(description, shown->Style(), shown->GetRectTransform()->GetRect());
            EXPECT_EQ(std::ssize(lines), alone.LineCount());
            EXPECT_LE(alone.LineCount(), 3);
            const TextLayout note(kNote, shown->Style(), shown->GetRectTransform()->GetRect());
            // The 2 stands for the price line and the empty line after it. A description of two
            // lines and a note of one would make 2 + 2 + 1 = 5.
            EXPECT_EQ(shown->Layout().LineCount(), alone.LineCount() + 2 + note.LineCount()) << "price and blank line";
            Tap("DialogButton1");
        }
    }
    // Three widths times four descriptions, each dialog answered by one tap before the next is
    // shown.
    EXPECT_EQ(answers.size(), 12);
}

TEST_F(DialogViewTest, TheGameGetsNoTapsUntilTheDialogIsAnswered) {
    const auto game = Spawn(R"(
        Canvas: { renderMode: ScreenSpaceOverlay, sortingOrder: 1000 }
        GraphicRaycaster: {}
        EventSystem: {}
        StandaloneInputModule: {}
        children:
          Play: { RectTransform: { anchor: stretch }, Image: {}, Button: {} }
    )");
    // The Play button stretches over the whole canvas, so a tap at (5, 5) reaches it unless a
    // dialog takes the tap first. The first such tap must leave no answer, and the one after "Ok"
    // must add "game".
    game->GetComponentInChildren<Button>()->onClick.Add(game, [this] { answers.push_back("game"); });
    Show({"", "Sure?", {"Ok"}});

    TapAt({5, 5});
    Tap("DialogButton0");
    TapAt({5, 5});

    EXPECT_THAT(answers, ElementsAre("0", "game"));
}

// "Quit?" lies on top and has no closing button, so the first back press does nothing. Tapping
// "No" answers "1" and uncovers "Help", where back presses "Close", also index 1. Only the last
// press, with no dialog left, reaches the watcher.
TEST_F(DialogViewTest, TheBackKeyPressesACloseButtonOrNothingAndNeverReachesTheGameBeneath) {
    const Ref<BackKeyWatcher> game = VelderEntity::Create("Game")->AddComponent<BackKeyWatcher>();
    Show({"Help", "", {"Ask", "Close"}, false, true});
    Show({"Quit?", "", {"Yes", "No"}});

    PressBack();
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(Dialogs::Top()->Title, "Quit?");
    Tap("DialogButton1");
    PressBack();
    EXPECT_THAT(answers, ElementsAre("1", "1"));
    EXPECT_EQ(game->presses, 0);

    PressBack();
    EXPECT_EQ(game->presses, 1);
}

} // namespace
