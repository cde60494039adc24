/*
 * Checks the typing of a line into a label: the pace, the codes within the text, the tags,
 * stopping, pausing and the sound. A test starts a line with PlayText and then runs frames, mostly
 * through a helper that records each change of the label's text, so that passing states can be
 * checked as well as the final one. Two counters filled by the typewriter's events tell the
 * characters that were typed from those that merely appeared, and a line that ended from one that
 * was replaced. Codes are written with a doubled backslash in ordinary string literals.
 */
#include "engine/assets/resources.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/manager/named_sounds.h"
#include "engine/audio/voice.h"
#include "engine/ui/graphics/label.h"
#include "game/meta/cutscenes/dialogue/ui_typewriter_effect.h"
#include "support/engine_test.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace Velder;

namespace {

/// A label with a typewriter at 10 characters a second, so that a step of the typing mostly adds one character, and
/// what it showed frame by frame.
class TypewriterTest : public Testing::EngineTest {
protected:
    TypewriterTest() {
        const Ref<VelderEntity> line = Spawn(R"(
Canvas: {}
children:
  Text: { Label: {}, UITypewriterEffect: { charactersPerSecond: 10 } }
)");
        _label = line->GetTransform()->Find("Text")->GetComponent<Label>();
        _typewriter = _label->GetComponent<UITypewriterEffect>();
        _typewriter->onCharacter.Add(&_owner, [this] { ++characters; });
        _typewriter->onEnd.Add(&_owner, [this] { ++ends; });
    }

    /// Every text that the label showed, each once, in order, until the line was typed or the time ran out.
    std::vector<std::string> Type(const std::string& text, float seconds = 5) {
        _typewriter->PlayText(text);
        return Watch(seconds);
    }

    // Samples the label after each frame and keeps a text only if it differs from the one before.
    // Leaves early when the typing ends. If the typing is under way at the call, the first frame
    // puts in one text, so back() can be used; a call after the end returns an empty list.
    std::vector<std::string> Watch(float seconds) {
        std::vector<std::string> shown;
        for (float time = 0; time < seconds && _typewriter->IsPlaying(); time += Step) {
            RunFrames(1);
            if (shown.empty() || shown.back() != _label->Text()) {
                shown.push_back(_label->Text());
            }
        }
        return shown;
    }

    static bool Shows(const std::vector<std::string>& shown, const std::string& text) {
        return std::ranges::find(shown, text) != shown.end();
    }

    Ref<Label> _label;
    Ref<UITypewriterEffect> _typewriter;
    int characters = 0;
    int ends = 0;

private:
    // Stands as the owner of the two listeners that the constructor adds.
    Object _owner;
};

TEST_F(TypewriterTest, APauseCodeHoldsTheTypedCharactersForItsTime) {
    _typewriter->PlayText("ab\\.cdefg");
    // At 10 characters a second "ab" takes about 0.2 s, and the pause then holds until about 1.2
    // s. This watch and the next end at 0.35 s and 1.05 s, both within it.
    EXPECT_EQ(Watch(0.35f).back(), "ab");
    // The full pause lasts a second; only then do the other five come.
    EXPECT_EQ(Watch(0.7f).back(), "ab");
    const std::vector<std::string> rest = Watch(2);
    EXPECT_EQ(rest.back(), "abcdefg");
    // The seven letters count; the pause code does not.
    EXPECT_EQ(characters, 7);
    EXPECT_EQ(ends, 1);
}

TEST_F(TypewriterTest, TagsShowWholeAndAreAlwaysClosed) {
    const std::vector<std::string> bold = Type("<b>bold</b> and plain");
    // A half typed stretch already has its closing tag, so the label never gets an open one.
    EXPECT_TRUE(Shows(bold, "<b>bo</b>"));
    const std::vector<std::string> colour = Type("x<color=#ff8800>red</color>!");
    EXPECT_TRUE(Shows(colour, "x<color=#ff8800>r</color>"));
    // Counts the places where a tag starts. "<b>" does not occur inside "</b>", nor "<color="
    // inside "</color>", so openings and closings are counted apart.
    const auto count = [](const std::string& text, const std::string& tag) {
        std::size_t found = 0;
        for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) {
            ++found;
        }
        return found;
    };
    for (const std::vector<std::string>* shown : {&bold, &colour}) {
        for (const std::string& text : *shown) {
            EXPECT_EQ(count(text, "<b>"), count(text, "</b>")) << text;
            EXPECT_EQ(count(text, "<color="), count(text, "</color>")) << text;
        }
    }
    EXPECT_EQ(bold.back(), "<b>bold</b> and plain");
    EXPECT_EQ(colour.back(), "x<color=#ff8800>red</color>!");
}

TEST_F(TypewriterTest, InstantStretchesShowAtOnceWithoutTyping) {
    // "\>" ... "\<" shows a stretch at once, "\^" the rest of the line.
    // A code that follows a character comes in the same step as the character.
    const std::vector<std::string> stretch = Type("xa\\>bcd\\<efg");
    // The opening code comes in the step of the "a", which brings "bcd" with it; the "e" may fall
    // into the same frame or a later one.
    EXPECT_TRUE(Shows(stretch, "xabcd") || Shows(stretch, "xabcde"));
    EXPECT_FALSE(Shows(stretch, "xab") || Shows(stretch, "xabc"));
    EXPECT_EQ(stretch.back(), "xabcdefg");
    // Only x, a, e, f and g were typed; the three letters of the instant stretch raise no event.
    EXPECT_EQ(characters, 5);
    characters = 0;
    const std::vector<std::string> rest = Type("hello\\^ world");
    EXPECT_TRUE(Shows(rest, "hell"));
    // The code follows the "o" in the same step, so the label goes from "hell" straight to the
    // full line.
    EXPECT_FALSE(Shows(rest, "hello") || Shows(rest, "hello "));
    EXPECT_EQ(rest.back(), "hello world");
    // The five letters of "hello"; the six characters after the code are not counted.
    EXPECT_EQ(characters, 5);
}

TEST_F(TypewriterTest, StoppingShowsTheWholeLineWithoutCodesAndEndsOnce) {
    _typewriter->PlayText("one\\, two\\. three");
    // Half a second is not enough for the line, so Stop comes in the middle of the typing.
    Watch(0.5f);
    ASSERT_TRUE(_typewriter->IsPlaying());
    _typewriter->Stop();
    EXPECT_EQ(_label->Text(), "one two three");
    EXPECT_FALSE(_typewriter->IsPlaying());
    EXPECT_EQ(ends, 1);
    // A new line in the middle of another replaces it without ending it.
    _typewriter->PlayText("first line");
    Watch(0.05f);
    // Replacing a running line raises no end, so the count stays at the 1 from Stop until "second"
    // is typed out.
    _typewriter->PlayText("second");
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(Watch(2).back(), "second");
    EXPECT_EQ(ends, 2);
}

TEST_F(TypewriterTest, PausingHoldsTheTypingAndThePausedTimeDoesNotCount) {
    _typewriter->PlayText("abcdefghij");
    Watch(0.25f);
    const std::string before = _label->Text();
    ASSERT_FALSE(before.empty());
    _typewriter->Pause();
    RunSeconds(1);
    EXPECT_EQ(_label->Text(), before);
    _typewriter->Unpause();
    // At 10 characters a second 0.15 s adds one or two characters, hence the limit of 2 more
    // below.
    RunSeconds(0.15f);
    // Had the paused second counted, the whole line would show now.
    EXPECT_LE(_label->Text().size(), before.size() + 2) << _label->Text();
    EXPECT_EQ(Watch(2).back(), "abcdefghij");
    EXPECT_EQ(ends, 1);
}

TEST_F(TypewriterTest, RightToLeftTypesFromTheEndOfTheLine) {
    _typewriter->rightToLeft = true;
    const std::string line = "abcdefgh";
    const std::vector<std::string> shown = Type(line);
    // Guards the loop below, which a line shown whole at once would also pass.
    EXPECT_GE(shown.size(), 4u);
    for (const std::string& text : shown) {
        // Typing from the end gives "h", "gh", "fgh" and so on, so each text shown is a tail of
        // the line.
        EXPECT_TRUE(line.ends_with(text)) << text;
    }
    EXPECT_EQ(shown.back(), line);
}

TEST_F(TypewriterTest, AnEmptyLineOrARateOfNothingShowsAtOnceWithoutAnEnd) {
    int begins = 0;
    Object owner;
    _typewriter->onBegin.Add(&owner, [&] { ++begins; });
    _label->SetText("old");
    // An empty line still raises its begin, and the label loses its old text without a frame being
    // run.
    _typewriter->PlayText("");
    EXPECT_EQ(_label->Text(), "");
    EXPECT_EQ(begins, 1);
    _typewriter->charactersPerSecond = 0;
    // With a rate of 0 the codes are still taken out, but no begin is raised: the count stays at
    // the 1 of the empty line.
    _typewriter->PlayText("a\\.b\\^c");
    EXPECT_EQ(_label->Text(), "abc");
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(characters, 0);
}

TEST_F(TypewriterTest, OneTypewriterStaysOnALabelAndItTakesTheLabelsOwnSound) {
    const Ref<VelderEntity> line = Spawn("{ Label: {}, AudioSource: {} }");
    const Ref<UITypewriterEffect> first = line->AddComponent<UITypewriterEffect>();
    line->AddComponent<UITypewriterEffect>();
    // The second component is still there right after it is added; this frame gives it time to go,
    // and the first one has to be the one that stays.
    RunFrames(1);
    const std::vector<Ref<UITypewriterEffect>> left = line->GetComponents<UITypewriterEffect>();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], first);
    // The test sets no source, so the typewriter found the one beside it on the same entity.
    EXPECT_EQ(first->audioSource, line->GetComponent<AudioSource>());
}

TEST_F(TypewriterTest, AnOpeningTagThatNeverClosesIsTypedAsItStands) {
    // Read as a tag, it would swallow the rest of the line.
    EXPECT_EQ(Type("x <color=red and more").back(), "x <color=red and more");
}

TEST_F(TypewriterTest, TheDialoguesLineTypesWithItsSoundOnlyWhileSoundEffectsAreOn) {
    const Ref<VelderEntity> panel = Spawn("base: GUI_Timeline");
    const std::vector<Ref<UITypewriterEffect>> typewriters = panel->GetComponentsInChildren<UITypewriterEffect>(true);
    ASSERT_EQ(typewriters.size(), 1u);
    std::vector<Ref<Voice>> typed;
    Object listener;
    // Hears of each voice that starts, whoever plays it, so the loop below also checks that
    // nothing but the typing clip sounds.
    Voice::Started().Add(&listener, [&](const Ref<Voice>& voice) { typed.push_back(voice); });
    for (const bool muted : {false, true}) {
        typed.clear();
        NamedSounds::SetMuted(muted);
        panel->GetTransform()->Find("Dialogue")->Entity()->SetActive(true);
        typewriters[0]->PlayText("Hello there, friend");
        RunFrames(60);
        // Works both ways: with sounds on at least one voice must have started, and with sounds
        // muted none.
        EXPECT_EQ(typed.empty(), muted) << typed.size();
        for (const Ref<Voice>& voice : typed) {
            EXPECT_EQ(voice->Clip()->Name(), "typing");
        }
    }
    // The setting is reached through a static call and not through the fixture, so it is put back
    // for the tests that follow.
    NamedSounds::SetMuted(false);
}

} // namespace
