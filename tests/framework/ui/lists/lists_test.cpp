/*
 * Drives scroll lists through loading, scrolling, editing and paging, and checks which records
 * have cells and where those cells stand. The first fixture builds a list from scene text, loads
 * it over some frames and compares the titles in its cells with the records of the data source.
 * The second opens the demo screen and works its paged list through simulated drags and taps.
 * Changes to a list show up after frames have run, so nearly every check follows a RunFrames,
 * RunSeconds or RunUntil.
 */
#include "../input_test.h"
#include "engine/assets/resources.h"
#include "engine/core/text/format.h"
#include "engine/render/screen.h"
#include "engine/render/texture/sprite.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/layout/box_layout_group.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "engine/window/offscreen_context.h"
#include "framework/ui/eventsystems/tq_standalone_input_module.h"
#include "framework/ui/lists/ui_scroll_rect_pagination.h"
#include "lists_demo.h"

#include <cstdlib>

using namespace Velder;
using namespace Tessaro::GUIControl;

namespace {

using namespace UiTests;

/// Lists of rows 100 high with a spacing of 10, in a view 250 high, and the demo screen.
class Lists : public InputTest {
protected:
    Lists() {
        UseAssets("framework/ui/assets");
        // The row has neither label nor icon, so EggCell::ShowData skips both and the tests read
        // titles from the cell's record. The asset has to exist before a list that names Test/Row
        // is spawned.
        WriteAsset("resources/Test/Row.yaml", "RectTransform: { size: [200, 100] }\nEggCell: {}\n");
        Spawn("name: UIEvents\nEventSystem: {}\nTQStandaloneInputModule: {}");
    }

    // The settings text is pasted inside the braces of EggList, right after BasePrefabs, so it has
    // to begin with a comma, as in ", InitialIndex: 4". The doubled braces in the scene text are
    // Format's escape for single ones.
    Ref<EggList> List(int records, const std::string& settings = "") {
        const Ref<VelderEntity> screen = Spawn(Format(R"(
base: Widgets/Screen
children:
  List:
    RectTransform: {{ size: [300, 250] }}
    ScrollRect: {{ content: Content, inertia: false }}
    EggSource: {{ Count: {0}, PerFrame: 400 }}
    EggList: {{ DataSource: ., BasePrefabs: [Test/Row] {1} }}
    children:
      Content:
        RectTransform: {{ anchor: stretchTop, height: 0 }}
        VerticalLayoutGroup: {{ spacing: 10, childAlignment: UpperCenter }}
)",
                                                      records, settings));
        const Ref<EggList> list = screen->GetComponentInChildren<EggList>();
        Load(list);
        // A list that never loaded would let comparisons of empty title vectors pass. This is an
        // EXPECT because the ASSERT macros cannot be used in a function that returns a value.
        EXPECT_GT(list->VisibleRange().count, 0);
        return list;
    }

    // Loading is spread over frames, 400 records at a time in List, so this waits for a visible
    // range and then runs one more frame before anything is measured. The result of the wait is
    // dropped here; List checks the range itself.
    void Load(const Ref<EggList>& list) {
        RunFrames(1);
        list->LoadData();
        static_cast<void>(RunUntil([&] { return list->VisibleRange().count > 0; }, 1));
        RunFrames(1);
    }

    // Reads the titles through the live cells, for comparison with RecordTitles, which reads the
    // same indexes from the data. A missing cell gives "none", so it shows up as a mismatch and
    // not as a null access.
    static std::vector<std::string> Titles(const Ref<EggList>& list) {
        std::vector<std::string> titles;
        const UIScrollRectExtensionBase::Range range = list->VisibleRange();
        for (int index = range.from; index < range.from + range.count; ++index) {
            const Ref<EggCell> cell = list->CellAt(index).As<EggCell>();
            titles.push_back(cell ? cell->Record()->Title : "none");
        }
        return titles;
    }

    static std::vector<std::string> RecordTitles(const Ref<EggList>& list, int from, int count) {
        std::vector<std::string> titles;
        for (int index = from; index < from + count; ++index) {
            titles.push_back(list->DataSource->Data[index]->Title);
        }
        return titles;
    }

    // The top padding of the layout group stands in for the records above the first live cell.
    static float StartPadding(const Ref<EggList>& list) {
        return list->ScrollRect->content->Entity()->GetComponent<VerticalLayoutGroup>()->Padding().top;
    }

    void ScrollTo(const Ref<EggList>& list, float position) {
        list->ScrollToPosition(position, false);
        RunFrames(2);
    }
};

TEST_F(Lists, RecordsAddUpTheirSizesAndTheSpacingBetweenThem) {
    const Ref<EggList> list = List(3);
    std::vector<float> ends;
    for (const Ref<EggRecord>& record : list->DataSource->Data) {
        ends.push_back(record->AccumulatedSize.y);
        EXPECT_EQ(record->Size, Vector2(200, 100));
    }
    // Each record ends with the spacing that follows it, except the last: 100 + 10 = 110, then
    // 220, then 220 + 100 = 320. The content is therefore exactly as high as the last accumulated
    // size.
    EXPECT_EQ(ends, (std::vector<float>{110, 220, 320}));
    EXPECT_EQ(list->ScrollRect->content->Size().y, 320);
    EXPECT_EQ(list->VisibleRange(), (UIScrollRectExtensionBase::Range{0, 3}));
}

TEST_F(Lists, OnlyTheRecordsInViewAndItsMarginHaveLiveCells) {
    const Ref<EggList> list = List(10);
    // The view covers 0 to 250 and the rows start at 0, 110 and 220. The fourth starts at 330, too
    // far off to get a cell.
    EXPECT_EQ(list->VisibleRange(), (UIScrollRectExtensionBase::Range{0, 3}));
    EXPECT_EQ(list->LiveCells(), 3);

    ScrollTo(list, 170);
    // The view now covers 170 to 420, which touches rows 1 to 3. Row 4 starts at 440, 20 past the
    // end, and lives because of the margin.
    EXPECT_EQ(list->VisibleRange(), (UIScrollRectExtensionBase::Range{1, 4}));
    EXPECT_EQ(Titles(list), RecordTitles(list, 1, 4));
    // Row 0 has no cell, so the padding takes over its 100 and the spacing of 10.
    EXPECT_EQ(StartPadding(list), 110);
    EXPECT_EQ(list->LiveCells(), 4);

    // The cells stand where the records would.
    const Ref<RectTransform> first = RectTransform::Of(list->CellAt(1)->Entity());
    const Ref<RectTransform> content = list->ScrollRect->content;
    // Distances down the content are negative: row 1 starts at 110 and its centre lies 50 further
    // down.
    EXPECT_NEAR(content->InverseTransformPoint(first->WorldCenter()).y, -(110 + 50), 0.5f);
}

TEST_F(Lists, AThousandRecordsScrollWithAFewCellsAliveAndAFarJumpRebuildsThem) {
    const Ref<EggList> list = List(1000);
    int shown = 0;
    int hidden = 0;
    const Object owner;
    // The handler is added after loading, so the cells that appeared first are not counted.
    list->CellVisibilityChange.Add(&owner, [&](int, bool visible) { ++(visible ? shown : hidden); });
    // Steps of 37 are shorter than a row, so the list passes through many partial overlaps, and
    // rows enter and leave one by one rather than all at once.
    for (float position = 0; position < 3000; position += 37) {
        ScrollTo(list, position);
        ASSERT_LE(list->LiveCells(), 5) << position;
        ASSERT_EQ(Titles(list), RecordTitles(list, list->VisibleRange().from, list->VisibleRange().count)) << position;
    }
    // At the last position, 2997, the view reaches 3247 and so row 29, which starts at 3190. Rows
    // 3 to 29 have come into view by then.
    EXPECT_GT(shown, 20);

    shown = hidden = 0;
    const UIScrollRectExtensionBase::Range before = list->VisibleRange();
    ScrollTo(list, 80000);
    // Integer division gives row 727, which starts at 79970. The row before it ends at 79960, 40
    // above the view, and is kept by the margin.
    EXPECT_EQ(list->VisibleRange().from, 80000 / 110 - 1);
    // The old and new ranges share no row, so every old cell must be reported hidden and every new
    // one shown.
    EXPECT_EQ(hidden, before.count);
    EXPECT_EQ(shown, list->VisibleRange().count);
    EXPECT_EQ(Titles(list), RecordTitles(list, list->VisibleRange().from, list->VisibleRange().count));
    EXPECT_EQ(list->LiveCells(), list->VisibleRange().count);
}

TEST_F(Lists, ARecordPutFirstOrRemovedFromTheMiddleLeavesTheRightCellsShowing) {
    const Ref<EggList> list = List(10);
    const auto egg = Make<EggRecord>();
    egg->Title = "New egg";
    // Passing false puts the record at the front, while true, used further down, appends it.
    list->AddData(egg, false);
    RunFrames(1);
    EXPECT_EQ(Titles(list), RecordTitles(list, 0, 3));
    EXPECT_EQ(Titles(list).front(), "New egg");
    EXPECT_EQ(list->LiveCells(), 3);

    // Index 1 is now "Egg 1", since the new egg moved the others down by one.
    list->RemoveData(1);
    RunSeconds(0.5f);
    EXPECT_EQ(Titles(list), (std::vector<std::string>{"New egg", "Egg 2", "Egg 3"}));
    EXPECT_EQ(list->LiveCells(), 3);
    // Ten records are left after one was added and one removed, so the last ends at 1100 less the
    // spacing it does not have. The sum also shows that the new egg was given a size.
    EXPECT_EQ(list->DataSource->Data.back()->AccumulatedSize.y, 10 * 110 - 10);
}

TEST_F(Lists, RemovingTheOnlyRecordLeavesNoCells) {
    const Ref<EggList> list = List(1);
    list->RemoveData(0);
    RunSeconds(0.5f);
    EXPECT_EQ(list->VisibleRange().count, 0);
    EXPECT_EQ(list->LiveCells(), 0);
    // Scrolling an empty list must neither fail nor bring a cell back, and the list must still
    // accept a record afterwards.
    ScrollTo(list, 30);
    EXPECT_EQ(list->LiveCells(), 0);
    const auto egg = Make<EggRecord>();
    list->AddData(egg, true);
    RunFrames(1);
    EXPECT_EQ(list->LiveCells(), 1);
}

TEST_F(Lists, TheInitialIndexStartsTheListThereAndOneBeyondTheRecordsIsReset) {
    const Ref<EggList> atFour = List(10, ", InitialIndex: 4");
    EXPECT_EQ(atFour->CurrentIndex(), 4);
    // Four rows of 100, each with its spacing of 10, lie above row 4.
    EXPECT_EQ(atFour->ScrollPosition(), 440);
    const Ref<EggList> beyond = List(10, ", InitialIndex: 12");
    EXPECT_EQ(beyond->CurrentIndex(), 0);
    // The setting itself goes back to 0, not just the position derived from it.
    EXPECT_EQ(beyond->InitialIndex, 0);
    EXPECT_EQ(beyond->ScrollPosition(), 0);
}

TEST_F(Lists, AnEmptySourceFailsToLoad) {
    ExpectLoggedError("Data not loaded!");
    // Built by hand because List expects a visible range, which a source with no records never
    // gets. The text does not pass through Format, so its braces are single.
    const Ref<EggList> list = Spawn(R"(
ScrollRect: { content: Content }
EggSource: { Count: 0 }
EggList: { DataSource: ., BasePrefabs: [Test/Row] }
children:
  Content: { VerticalLayoutGroup: {} }
)")
                                  ->GetComponent<EggList>();
    list->LoadData();
    RunFrames(3);
    EXPECT_EQ(list->LiveCells(), 0);
}

TEST_F(Lists, AnAnimatedScrollBringsTheCellToTheStartOfTheView) {
    const Ref<EggList> list = List(10, ", ScrollAnimationTime: 0.3");
    list->ScrollToCell(5);
    // Half a second outlasts the animation of 0.3.
    RunSeconds(0.5f);
    EXPECT_NEAR(list->ScrollPosition(), 550, 0.01f);
    // Row 5 starts at 5 * 110 = 550. Row 4 ends at 540, just above the view, and the margin keeps
    // it.
    EXPECT_EQ(list->VisibleRange().from, 4);
    list->ScrollToFinalPosition();
    RunSeconds(0.5f);
    // The furthest position puts the end of the content, 1090, at the end of the view, 250 high.
    EXPECT_NEAR(list->ScrollPosition(), 1090 - 250, 0.01f);
}

/// The paged list of the demo screen: 12 eggs on pages 300 wide.
class PagedList : public Lists {
protected:
    PagedList() {
        demo = Spawn("base: Lists/Demo");
        pages = demo->GetTransform()->Find("PagesFrame/Pages")->Entity()->GetComponent<EggList>();
        bar = demo->GetComponentInChildren<UIScrollRectPagination>();
        // The demo's paged list is loaded here; its long list is left to the test that needs it.
        Load(pages);
    }

    Vector2 Centre() const { return RectTransformUtility::ScreenRect(*pages->ScrollRect->GetRectTransform()).Center(); }

    // Finds the dot that carries the gold sprite and returns its index, or -1 when no dot has it.
    // A second gold dot fails the test from inside the loop.
    int Selected() const {
        const std::vector<Ref<Image>> dots =
            bar->Entity()->GetTransform()->Find("Dots")->Entity()->GetComponentsInChildren<Image>();
        int selected = -1;
        for (int index = 0; index < static_cast<int>(dots.size()); ++index) {
            if (dots[index]->GetSprite() == Resources::Load<Sprite>("Ui/round_gold")) {
                EXPECT_EQ(selected, -1) << "two pages selected";
                selected = index;
            }
        }
        return selected;
    }

    Ref<VelderEntity> demo;
    Ref<EggList> pages;
    Ref<UIScrollRectPagination> bar;
};

TEST_F(PagedList, ADragSnapsToTheNeighbourOnlyFromFiftyPixelsOn) {
    EXPECT_EQ(bar->ButtonCount(), 12);
    EXPECT_EQ(Selected(), 0);
    Drag(Centre(), Centre() + Vector2(60, 0));
    RunSeconds(1);
    EXPECT_EQ(pages->CurrentIndex(), 0) << "a drag towards the start of the first page snaps back";
    EXPECT_NEAR(pages->ScrollPosition(), 0, 0.01f);

    // Dragging left moves on to later pages. At 49 pixels the list returns to its page, and at 50
    // it turns to the next.
    Drag(Centre(), Centre() - Vector2(49, 0));
    RunSeconds(1);
    EXPECT_EQ(pages->CurrentIndex(), 0);
    EXPECT_NEAR(pages->ScrollPosition(), 0, 0.01f);

    Drag(Centre(), Centre() - Vector2(50, 0));
    RunSeconds(1);
    EXPECT_EQ(pages->CurrentIndex(), 1);
    // Page 1 starts one page width of 300 and a gap of 20 along.
    EXPECT_NEAR(pages->ScrollPosition(), 320, 0.01f);
    EXPECT_EQ(Selected(), 1);
}

TEST_F(PagedList, TheBarsButtonsTurnThePagesAndTheCurrentPageIsCentred) {
    const Ref<VelderEntity> next = bar->GetTransform()->Find("Nav/Next")->Entity();
    Tap(RectTransformUtility::ScreenRect(*RectTransform::Of(next)).Center());
    RunSeconds(1);
    EXPECT_EQ(pages->CurrentIndex(), 1);
    EXPECT_EQ(Selected(), 1);
    const Ref<RectTransform> page = RectTransform::Of(pages->CellAt(1)->Entity());
    EXPECT_NEAR(page->WorldCenter().x, pages->ScrollRect->GetRectTransform()->WorldCenter().x, 0.5f);

    // Children count from zero, so this is the sixth dot and leads to page 5, skipping the pages
    // between.
    const Ref<VelderEntity> dot = bar->GetTransform()->Find("Dots")->Child(5)->Entity();
    Tap(RectTransformUtility::ScreenRect(*RectTransform::Of(dot)).Center());
    RunSeconds(1);
    EXPECT_EQ(pages->CurrentIndex(), 5);
    EXPECT_EQ(Selected(), 5);
}

TEST_F(PagedList, RecordsAreNeitherAddedNorRemovedWhilePaging) {
    pages->AddData(Make<EggRecord>(), true);
    pages->RemoveData(0);
    RunSeconds(0.5f);
    EXPECT_EQ(pages->DataSource->Data.size(), 12u);
}

TEST_F(PagedList, ReloadingTheBarBringsItsDotsToTheCount) {
    // The first argument is the number of dots and the second the selected one. The bar shrinks
    // from 12 to 3 and then grows to 5, so both directions are covered.
    bar->Reload(3, 2);
    RunFrames(1);
    EXPECT_EQ(bar->ButtonCount(), 3);
    EXPECT_EQ(Selected(), 2);
    bar->Reload(5, 0);
    RunFrames(1);
    EXPECT_EQ(bar->ButtonCount(), 5);
    // Dot 3 was not among the three left by the first reload, so the tap shows that a dot added by
    // growing turns the pages too.
    const Ref<VelderEntity> dot = bar->GetTransform()->Find("Dots")->Child(3)->Entity();
    Tap(RectTransformUtility::ScreenRect(*RectTransform::Of(dot)).Center());
    RunSeconds(1);
    EXPECT_EQ(pages->CurrentIndex(), 3);

    // With five dots, 9 matches none of them, which leaves no dot gold.
    bar->SetSelectedButton(9);
    EXPECT_EQ(Selected(), -1);
    bar->SetUseNavigationButtons(false);
    // The handler is called directly, without a tap, and must leave the page alone while the
    // navigation buttons are off.
    bar->OnNextButtonClicked();
    RunSeconds(1);
    EXPECT_EQ(pages->CurrentIndex(), 3);
}

TEST_F(PagedList, TheDemoScreenShowsItsListsAtTheirStart) {
    const Ref<EggList> eggs = demo->GetTransform()->Find("EggsFrame/Eggs")->Entity()->GetComponent<EggList>();
    Load(eggs);
    const Ref<NameTable> names = demo->GetComponentInChildren<NameTable>();
    std::vector<std::string> rows;
    for (int row = 1; row <= 1000; ++row) {
        rows.push_back("Dragon " + std::to_string(row));
    }
    names->UpdateTableData(rows);
    RunFrames(2);
    EXPECT_LE(eggs->LiveCells(), 7);
    EXPECT_LE(names->VisibleCells().size(), 9u);
    // Pictures are saved when the variable names a folder. The checks run either way, without an
    // offscreen context.
    const char* folder = std::getenv("ZARN_SHOTS");
    if (folder) {
        OffscreenContext::Ensure();
        RunFrames(1);
        SaveScreenshot(Format("{0}/lists_demo_1280.png", folder));
    }

    // Both positions are the start of row 499, at 104 per row in the egg list and 70 in the name
    // table. Row 500 follows directly and so is in view in both.
    eggs->ScrollToPosition(104 * 499, false);
    names->SetScrollPosition(70 * 499);
    pages->ScrollToCell(3);
    RunSeconds(1);
    // Index 500 holds "Egg 501" because the titles count from one.
    EXPECT_EQ(Ref<EggCell>(eggs->CellAt(500).As<EggCell>())->Record()->Title, "Egg 501");
    EXPECT_TRUE(names->IsCellAtIndexVisible(500));
    EXPECT_LE(eggs->LiveCells(), 7);
    EXPECT_LE(names->VisibleCells().size(), 9u);
    if (folder) {
        SaveScreenshot(Format("{0}/lists_demo_scrolled_1280.png", folder));
    }
}

} // namespace
