/*
 * Drives buttons, toggles, sliders, text fields, scroll views and recycled lists with queued
 * mouse, touch and key input, then reads back their state and screen rectangles. A test builds its
 * screen from YAML with Show, finds parts by path with At and lets frames run so that the input
 * takes effect. The column helpers return the ScrollRect whose content position the scrolling
 * tests measure. The list tests add a recycling component to a scroll view and set its item
 * template and spacing before ResetItems builds the cells. Screen y grows upwards, so an upward
 * drag moves further down a column.
 */
#include "engine/input/clipboard.h"
#include "engine/text/layout/text_layout.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/graphics/label.h"
#include "engine/ui/recycling/recycling_list.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/input_field.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "engine/ui/widgets/slider.h"
#include "engine/ui/widgets/toggle.h"
#include "ui_test.h"

#include <fmt/core.h>

#include <cmath>
#include <functional>

using namespace Velder;

namespace {

class Widgets : public UiTest {
protected:
    /// A scrolling column of that many buttons, each of which counts its clicks there.
    Ref<ScrollRect> ShowButtonColumn(int count, int& clicks) {
        std::string rows;
        for (int row = 0; row < count; ++row) {
            // The rows go into a one-line YAML map, so a comma precedes each but the first: two
            // rows give "Viewport/Content/Row0: { ... }, Viewport/Content/Row1: { ... }". The
            // doubled braces leave fmt as single ones.
            rows += (row ? ", " : "") + fmt::format("Viewport/Content/Row{}: {{ base: Widgets/GreenButton }}", row);
        }
        Show("\n  View:\n    base: Widgets/ScrollColumn\n    children: { " + rows + " }");
        for (int row = 0; row < count; ++row) {
            // The listener holds a reference to the caller's counter, which therefore has to
            // outlive the clicks. The path must match the one written into the YAML above.
            At<Button>(fmt::format("View/Viewport/Content/Row{}", row))->onClick.Add(&owner, [&clicks] { ++clicks; });
        }
        return At<ScrollRect>("View");
    }

    /// A scrolling column of one button that high.
    Ref<ScrollRect> ShowTallColumn(int height) {
        Show(fmt::format("\n  View:\n    base: Widgets/ScrollColumn\n    children: {{ Viewport/Content/Tall: {{ base: "
                         "Widgets/GreenButton, RectTransform: {{ height: {} }} }} }}",
                         height));
        return At<ScrollRect>("View");
    }
};

// Half of the 1280x720 that UiTest sets. Widgets shown without a position are pressed here.
constexpr Vector2 Middle{640, 360};

class NumberHolder final : public ItemViewsHolder {
public:
    // The label is looked up once per holder and then reused. UpdateViewsHolder dereferences it
    // unchecked, so an item template needs a Label somewhere in it.
    void CollectViews() override { label = root->GetComponentInChildren<Label>(); }

    Ref<Label> label;
};

// Gives the list and the grid the same two overrides, so that both show an item's index as its
// text and a test can tell from the label which item a cell stands for.
template <class Base>
class Numbered final : public Base {
    Ref<NumberHolder> CreateViewsHolder(int index) override {
        // Base is a template parameter, so its members are not found by a bare name; this-> puts
        // the lookup off until the template is instantiated.
        return this->InitViewsHolder(Make<NumberHolder>(), index);
    }
    // The number comes from the holder's current itemIndex and not from the index it was created
    // with, because a recycled holder goes on to show other items.
    void UpdateViewsHolder(NumberHolder& holder) override { holder.label->SetText(std::to_string(holder.itemIndex)); }
};

using NumberList = Numbered<RecyclingList<RecyclingParams, NumberHolder>>;
using NumberGrid = Numbered<RecyclingGrid<RecyclingParams, NumberHolder>>;

/// Every third cell is twice as long as its template.
class UnevenList final : public RecyclingList<RecyclingParams, NumberHolder> {
    Ref<NumberHolder> CreateViewsHolder(int index) override {
        return this->InitViewsHolder(Make<NumberHolder>(), index);
    }
    void UpdateViewsHolder(NumberHolder& holder) override { holder.label->SetText(std::to_string(holder.itemIndex)); }
    // With a template of 100, cells 0, 3 and 6 are 200 long and cells 1, 2, 4 and 5 are 100.
    float CellLength(int index, float templateLength) const override {
        return index % 3 == 0 ? 2 * templateLength : templateLength;
    }
};

TEST_F(Widgets, AButtonClicksOnlyWhenReleasedOverItAndInteractable) {
    Show("\n  Play: { base: Widgets/GreenButton }");
    int clicks = 0;
    At<Button>("Play")->onClick.Add(&owner, [&] { ++clicks; });
    Tap(Middle);
    // Pressed on the button but released away from it, which must not count. Of these three
    // gestures just the first tap clicks.
    Drag(Middle, {100, 100});
    At<Button>("Play")->interactable = false;
    Tap(Middle);
    EXPECT_EQ(clicks, 1);

    At<Button>("Play")->interactable = true;
    // The second listener destroys the whole screen while the click is still being handed out. The
    // first tap raises the count to 2, and the second finds no button left, so the count stays
    // there.
    At<Button>("Play")->onClick.Add(&owner, [&] { DestroyImmediate(screen); });
    Tap(Middle);
    Tap(Middle);
    EXPECT_EQ(clicks, 2);
}

TEST_F(Widgets, TogglesAndSlidersFollowThePointer) {
    Show(R"(
  Switch: { base: Widgets/Toggle, RectTransform: { position: [0, 200] } }
  Volume: { base: Widgets/Slider, Slider: { value: 8, maxValue: 10, wholeNumbers: true } })");
    Tap(OnScreen("Switch").Center());
    EXPECT_TRUE(At<Toggle>("Switch")->IsOn());
    EXPECT_TRUE(At("Switch/On")->Entity()->IsActiveSelf());

    // The fill shows the value's share of the range: 8 of 10 is 0.8.
    EXPECT_FLOAT_EQ(At<Image>("Volume/Fill")->FillAmount(), 0.8f);
    // Five pixels right of the middle is slightly more than half the range; wholeNumbers rounds it
    // back to 5.
    Tap(Middle + Vector2{5, 0});
    EXPECT_EQ(At<Slider>("Volume")->Value(), 5);
    // The drag ends far to the left of the slider, and the value stops at the lower end of its
    // range.
    Drag(Middle, {0, 0});
    EXPECT_EQ(At<Slider>("Volume")->Value(), 0);
}

TEST_F(Widgets, ATextFieldEditsByCharacterWithinItsLimit) {
    Show("\n  Name: { base: Widgets/TextField, InputField: { characterLimit: 5 } }");
    const Ref<InputField> field = At<InputField>("Name");
    std::string ended;
    field->onEndEdit.Add(&owner, [&](const std::string& text) { ended = text; });
    // Typed before the field has focus, so none of it may turn up in the text below.
    input.Type("lost");
    Settle();
    Tap(Middle);
    // The line break is dropped and the limit counts characters, not bytes: A, ñ, <, b and > make
    // five although ñ takes two bytes in UTF-8, and c and d no longer fit. Rich text has to be off
    // in the label, or the typed <b> would act as a tag instead of being shown.
    input.Type("Añ\n<b>cd");
    Settle();
    EXPECT_EQ(field->Text(), "Añ<b>");
    EXPECT_FALSE(At<Label>("Name/Text")->Style().richText);

    // Home and two steps right put the caret behind ñ. Backspace then removes that character
    // whole, and Return ends the edit, which reports "A<b>" and gives up the focus.
    for (const KeyCode key :
         {KeyCode::Home, KeyCode::RightArrow, KeyCode::RightArrow, KeyCode::Backspace, KeyCode::Return}) {
        Press(key);
    }
    EXPECT_EQ(ended, "A<b>");
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(Widgets, ATextFieldSelectsCopiesCutsAndPastesWithTheUsualKeys) {
    Show("\n  Name: { base: Widgets/TextField }");
    const Ref<InputField> field = At<InputField>("Name");
    field->SetText("Sprout");
    Tap(Middle);
    // Holds one key while the other is pressed. The release is settled before the chord ends, so
    // that the modifier does not leak into the next key or typed text.
    const auto chord = [&](KeyCode held, KeyCode key) {
        input.SetKey(held, true);
        Press(key);
        input.SetKey(held, false);
        Settle();
    };

    // Everything selected, and typing replaces it.
    chord(KeyCode::LeftControl, KeyCode::A);
    // The range runs from the first selected character to one past the last: 0 to 6 for the six
    // letters of "Sprout".
    EXPECT_EQ(field->Selected().first, 0);
    EXPECT_EQ(field->Selected().last, 6);
    EXPECT_TRUE(At("Name/Text/Selection")->Entity()->IsActiveSelf());
    EXPECT_GT(At("Name/Text/Selection")->GetRect().width, 20);
    input.Type("Fern");
    Settle();
    EXPECT_EQ(field->Text(), "Fern");
    EXPECT_FALSE(At("Name/Text/Selection")->Entity()->IsActiveSelf());

    // Shift with the arrows and Home selects; a cut leaves the rest, and a paste puts it back where the caret is.
    chord(KeyCode::LeftShift, KeyCode::LeftArrow);
    // Two steps left from the end of "Fern" select "rn", so the cut leaves "Fe". Pasted at the
    // start, it gives "rnFe" with the caret at 2.
    chord(KeyCode::LeftShift, KeyCode::LeftArrow);
    chord(KeyCode::RightControl, KeyCode::X);
    EXPECT_EQ(field->Text(), "Fe");
    Press(KeyCode::Home);
    chord(KeyCode::LeftControl, KeyCode::V);
    EXPECT_EQ(field->Text(), "rnFe");

    // Copying leaves the text; an arrow without Shift drops the selection at its end, and Backspace takes a selection
    // as a whole.
    chord(KeyCode::LeftShift, KeyCode::Home);
    chord(KeyCode::LeftControl, KeyCode::C);
    EXPECT_EQ(Clipboard::Text(), "rn");
    Press(KeyCode::RightArrow);
    EXPECT_EQ(field->Selected().first, 2);
    EXPECT_EQ(field->Selected().last, 2);
    // From the caret at 2, Shift with End selects "Fe", and a single Backspace removes both
    // characters.
    chord(KeyCode::LeftShift, KeyCode::End);
    Press(KeyCode::Backspace);
    EXPECT_EQ(field->Text(), "rn");
}

// A text longer than the field slides sideways under the field's mask so that the caret stays in it, at the end as
// the player types and at the start after Home, and stands in its place again once the text fits.
TEST_F(Widgets, ATextFieldKeepsItsCaretInSightInATextLongerThanTheField) {
    Show("\n  Note: { base: Widgets/TextField, InputField: { characterLimit: 0 }, RectMask: {}, children: { Text: { "
         "Label: { fit: false } } } }");
    const Ref<InputField> field = At<InputField>("Note");
    // Taken while the field is still empty, as the text's place at rest; later checks compare
    // against it. The half pixel allowed below lets the caret stand right on an edge.
    const Rect box = OnScreen("Note/Text");
    const auto caretInSight = [&] {
        const Rect caret = OnScreen("Note/Text/Caret");
        return caret.Center().x >= box.x - 0.5f && caret.Center().x <= box.XMax() + 0.5f;
    };
    Tap(Middle);
    input.Type("Hola, no recibo las monedas que compré esta mañana");
    Settle();
    // Asserted rather than expected, because a text that fitted would never have to slide and the
    // checks after it would show nothing.
    ASSERT_GT(At<Label>("Note/Text")->Layout().Size().x, 2 * box.width) << "a text much longer than the field";
    EXPECT_TRUE(caretInSight()) << "at the end";
    EXPECT_NEAR(OnScreen("Note/Text/Caret").Center().x, box.XMax(), 1) << "the end stands at the field's edge";

    Press(KeyCode::Home);
    Settle();
    EXPECT_TRUE(caretInSight()) << "at the start";
    ExpectOnScreen("Note/Text", box);

    // The caret stands at the far end of the long text when the short one replaces it. Both the
    // slide and the caret's position have to be brought back, or "Hola" would stay out of sight.
    Press(KeyCode::End);
    field->SetText("Hola");
    RunFrames(1);
    ExpectOnScreen("Note/Text", box);
    EXPECT_TRUE(caretInSight());
}

TEST_F(Widgets, AScrollViewGlidesSpringsBackAndCancelsTheClick) {
    const Ref<ScrollRect> scroll = ShowTallColumn(3000);
    bool clicked = false;
    At<Button>("View/Viewport/Content/Tall")->onClick.Add(&owner, [&] { clicked = true; });
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1, 0.001f);

    // The pointer travels 100 but the content must pass 200, so the rest comes from the glide
    // after the release. The button is 3000 high and still lies under the pointer at the release;
    // it is the scrolling that cancels its click.
    Drag(Middle, Middle + Vector2{0, 100});
    RunSeconds(3);
    EXPECT_GT(scroll->content->AnchoredPosition().y, 200);
    EXPECT_FALSE(clicked);

    scroll->SetVerticalNormalizedPosition(1);
    // At the top there is nothing to scroll back to, so the drag pulls the content past its edge
    // to a negative position, from where it springs back to 0 within the second.
    Drag(Middle, Middle - Vector2{0, 100});
    EXPECT_LT(scroll->content->AnchoredPosition().y, -20);
    RunSeconds(1);
    EXPECT_NEAR(scroll->content->AnchoredPosition().y, 0, 0.1f);
}

TEST_F(Widgets, AListOfButtonsScrollsUnderAQuickFlickAsUnderASlowDragAndTapsOnlyWhenHeldStill) {
    int clicks = 0;
    const Ref<ScrollRect> scroll = ShowButtonColumn(20, clicks);
    const Vector2 up{0, 300};
    const struct {
        const char* gesture;
        std::function<void()> act;
        bool scrolls;
    } cases[] = {
        {"a flick of the mouse, all within a frame",
         [&] {
             // The five inputs are queued with no frame between them, so press, movement and
             // release are met together. Reading just the final button state would miss the
             // gesture.
             input.MoveMouse(Middle);
             input.SetMouseButton(0, true);
             input.MoveMouse(Middle + up / 2);
             input.MoveMouse(Middle + up);
             input.SetMouseButton(0, false);
         },
         true},
        {"a slow drag of the mouse", [&] { Drag(Middle, Middle + up); }, true},
        {"a click held still", [&] { Tap(Middle); }, false},
        {"a flick of a finger, all within a frame",
         [&] {
             input.SetTouch(3, TouchPhase::Began, Middle);
             input.SetTouch(3, TouchPhase::Moved, Middle + up / 2);
             input.SetTouch(3, TouchPhase::Ended, Middle + up);
         },
         true},
        {"a finger that lifts far from where it went down",
         [&] {
             // No Moved phase is sent: the distance between the two positions alone has to make
             // this a scroll and not a tap.
             input.SetTouch(4, TouchPhase::Began, Middle);
             input.SetTouch(4, TouchPhase::Ended, Middle + up);
         },
         true},
        {"a tap of a finger",
         [&] {
             input.SetTouch(5, TouchPhase::Began, Middle);
             input.SetTouch(5, TouchPhase::Ended, Middle);
         },
         false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.gesture);
        // Puts the column back to its top and runs frames before the counter is cleared, so that
        // one case leaves nothing behind for the next.
        scroll->SetVerticalNormalizedPosition(1);
        RunFrames(2);
        clicks = 0;
        each.act();
        Settle();
        RunSeconds(1);
        if (each.scrolls) {
            // The pointer moves 300; the bound of 250 leaves room for movement used up before the
            // drag takes hold.
            EXPECT_GT(scroll->content->AnchoredPosition().y, 250);
            EXPECT_EQ(clicks, 0);
        } else {
            EXPECT_NEAR(scroll->content->AnchoredPosition().y, 0, 0.1f);
            EXPECT_EQ(clicks, 1);
        }
    }
}

TEST_F(Widgets, AFlickGlidesOnAtTheSpeedThePointerHadWhenItLeft) {
    // The column is 30000 high so that the glides do not run into its end, which would cut the
    // measured distances short.
    const Ref<ScrollRect> scroll = ShowTallColumn(30000);
    const auto height = [&] { return scroll->content->AnchoredPosition().y; };
    // A glide from a speed v covers v / ln(1 / rate).
    const float reach = 1 / std::log(1 / scroll->decelerationRate);
    // The release speeds expected are 3600, 4500, 1200 and 0 units a second: 60 / (1/60), 150 /
    // (1/30), 20 / (1/60), and none after the pause.
    const struct {
        const char* gesture;
        float pixels;
        float frameSeconds;
        float stillSeconds;
    } flicks[] = {
        {"a quick flick within one frame", 60, 1.f / 60, 0},
        {"a longer flick within one slow frame", 150, 1.f / 30, 0},
        {"a short flick", 20, 1.f / 60, 0},
        {"a drag held still before the finger lifts", 150, 1.f / 60, 0.3f},
    };
    for (const auto& flick : flicks) {
        SCOPED_TRACE(flick.gesture);
        scroll->SetVerticalNormalizedPosition(1);
        RunFrames(2);
        const float start = height();
        input.MoveMouse(Middle);
        input.SetMouseButton(0, true);
        input.MoveMouse(Middle + Vector2{0, flick.pixels});
        RunFrames(1, flick.frameSeconds);
        // Zero for the first three flicks. In the last, 0.3 seconds without movement must bring
        // the measured speed down to nothing before the release.
        RunSeconds(flick.stillSeconds);
        input.SetMouseButton(0, false);
        RunFrames(1, flick.frameSeconds);
        EXPECT_NEAR(height() - start, flick.pixels, flick.pixels * 0.1f);
        const float pointerSpeed = flick.stillSeconds > 0 ? 0 : flick.pixels / flick.frameSeconds;
        // The extra 1 keeps a tolerance in the case whose expected speed is 0, where a tenth of it
        // would be none.
        EXPECT_NEAR(scroll->velocity.y, pointerSpeed, pointerSpeed * 0.1f + 1);

        // Six seconds let the glide run out. At a deceleration rate of 0.1, for example, reach
        // would be about 0.43, and 3600 units a second would carry the content some 1560 further
        // than the pointer did.
        RunSeconds(6);
        EXPECT_NEAR(height() - start, flick.pixels + pointerSpeed * reach,
                    (flick.pixels + pointerSpeed * reach) * 0.1f);
    }
}

TEST_F(Widgets, ATapOnAGlidingListStopsItAndTapsNothingUntilTheNext) {
    int clicks = 0;
    const Ref<ScrollRect> scroll = ShowButtonColumn(40, clicks);
    input.MoveMouse(Middle);
    input.SetMouseButton(0, true);
    input.MoveMouse(Middle + Vector2{0, 40});
    input.SetMouseButton(0, false);
    Settle();
    RunSeconds(0.2f);
    // The list must still be gliding fast here; otherwise the next tap would be an ordinary click
    // and not a catch.
    ASSERT_GT(scroll->velocity.y, 500);

    Tap(Middle);
    // Read after the catching tap, so that the comparison half a second later shows whether the
    // glide really ended.
    const float caught = scroll->content->AnchoredPosition().y;
    RunSeconds(0.5f);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(scroll->content->AnchoredPosition().y, caught, 0.1f);
    Tap(Middle);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, AThousandRowsNeedOnlyTheVisibleCells) {
    Show("\n  View: { base: Widgets/ScrollView }\n  Cell: { base: Widgets/Cell }");
    const Ref<NumberList> list = At("View")->Entity()->AddComponent<NumberList>();
    list->Params().itemTemplate = At("Cell");
    list->ResetItems(1000);
    ASSERT_EQ(list->VisibleItemsCount(), 4);
    // The first clone is centred across the screen: 366 + 548 / 2 = 640.
    ExpectOnScreen("View/Viewport/Content/Cell(Clone)", {366, 418, 548, 96});

    const Ref<RectTransform> sliding = list->GetItemViewsHolderIfVisible(2)->root;
    // The list places its cells along the scrolling axis alone, so an x set from outside, as by a
    // sliding animation, has to survive the scroll that drops item 0.
    sliding->SetAnchoredPosition({900, sliding->AnchoredPosition().y});
    input.MoveMouse(Middle);
    input.Scroll({0, -2});
    RunFrames(2);
    EXPECT_FALSE(list->GetItemViewsHolderIfVisible(0));
    EXPECT_EQ(sliding->AnchoredPosition().x, 900);

    // The jumps go both ways, and 1000 is one past the last item, so the list has to settle for
    // 999.
    for (const int index : {500, 17, 1000}) {
        list->ScrollTo(index);
        const int shown = std::min(index, 999);
        EXPECT_EQ(list->GetItemViewsHolderIfVisible(shown)->label->Text(), std::to_string(shown));
    }
    // After jumps across the whole list there are still no more than five children, because cells
    // are reused rather than added.
    EXPECT_LE(list->Content()->ChildCount(), 5);

    // Takes 998 of the 1000 items from index 0 and leaves two. Removing two more from index 1
    // would reach past the end, so it throws.
    list->RemoveItems(0, 998);
    EXPECT_EQ(list->VisibleItemsCount(), 2);
    EXPECT_THROW(list->RemoveItems(1, 2), OutOfRangeException);
}

TEST_F(Widgets, CellsOfDifferentLengthsStandTheSpacingApart) {
    Show(R"(
  View: { base: Widgets/ScrollView, ScrollRect: { horizontal: true, vertical: false } }
  Cell: { base: Widgets/Body, RectTransform: { size: [100, 100] } })");
    const Ref<UnevenList> list = At("View")->Entity()->AddComponent<UnevenList>();
    list->Params().itemTemplate = At("Cell");
    list->Params().contentSpacing = 10;
    list->ResetItems(50);
    const auto rectOf = [&](int index) {
        return RectTransformUtility::ScreenRect(*list->GetItemViewsHolderIfVisible(index)->root);
    };
    // Starts at 1 because each cell is measured against the one before. Counted from the first
    // cell's left edge, cells 1, 2 and 3 start at 210, 320 and 430.
    for (int index = 1; index < list->VisibleItemsCount(); ++index) {
        EXPECT_FLOAT_EQ(rectOf(index).x, rectOf(index - 1).x + rectOf(index - 1).width + 10) << index;
        EXPECT_FLOAT_EQ(rectOf(index).width, index % 3 == 0 ? 200 : 100) << index;
    }

    // Scrolled to, a long cell far down the list starts where the view does.
    const float viewStart = rectOf(0).x;
    // Ten of the thirty cells before it are long, so it starts at 10 * 200 + 20 * 100 + 30 * 10 =
    // 4300. Reckoning with the template's length alone would give 3300.
    list->ScrollTo(30);
    RunFrames(2);
    EXPECT_FLOAT_EQ(rectOf(30).x, viewStart);
    EXPECT_FALSE(list->GetItemViewsHolderIfVisible(29));
    // One past the last item, 49, which has to be in view.
    list->ScrollTo(50);
    RunFrames(2);
    EXPECT_TRUE(list->GetItemViewsHolderIfVisible(49));
}

TEST_F(Widgets, ASidewaysGridFillsItsLanes) {
    Show(R"(
  View: { base: Widgets/ScrollView, ScrollRect: { horizontal: true, vertical: false } }
  Cell: { base: Widgets/Body, RectTransform: { size: [200, 100] } })");
    const Ref<NumberGrid> grid = At("View")->Entity()->AddComponent<NumberGrid>();
    grid->Params().itemTemplate = At("Cell");
    grid->ResetItems(100);
    grid->ScrollTo(31);
    RunFrames(5);
    // Three columns of three lanes. Item 31 is 10 * 3 + 1, so it stands in the middle lane of its
    // column, centred on y 360, with its column at the view's left edge.
    EXPECT_EQ(grid->VisibleItemsCount(), 9);
    EXPECT_EQ(RectTransformUtility::ScreenRect(*grid->GetItemViewsHolderIfVisible(31)->root),
              (Rect{366, 310, 200, 100}));
}

} // namespace
