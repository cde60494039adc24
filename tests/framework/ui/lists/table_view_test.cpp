/*
 * Checks which rows of a table have cells, where those cells stand and how they are reused as the
 * table scrolls. The fixture spawns one NameTable under a screen, Fill hands it numbered rows and
 * runs a frame, and Shown reads back the text of the visible cells. A last test, outside the
 * fixture, covers the arithmetic of a range by itself.
 */
#include "../ui_test.h"
#include "engine/core/text/format.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/rect_transform_utility.h"
#include "engine/ui/widgets/scroll_rect.h"
#include "lists_demo.h"

#include <algorithm>

using namespace Velder;
using namespace Tessaro::GUIControl;

namespace {

using namespace UiTests;

/// Tables of rows 100 high with a spacing of 10 and a start padding of 20, 250 high.
class TableView : public ViewTest {
protected:
    TableView() {
        // The row has no label, so NameRow::UpdateData just stores the text, which is what Shown
        // reads.
        WriteAsset("resources/Test/NameRow.yaml", "RectTransform: { size: [200, 100] }\nNameRow: {}\n");
        table = Spawn(R"(
base: Widgets/Screen
children:
  Table:
    RectTransform: { size: [300, 250] }
    ScrollRect: { content: Content, inertia: false }
    NameTable: { _scrollRect: ., _cellPrefab: Test/NameRow }
    children:
      Content:
        RectTransform: { anchor: stretchTop, height: 0 }
        VerticalLayoutGroup:
          padding: [0, 0, 0, 20]
          spacing: 10
          childControlHeight: true
          childControlWidth: true
)")
                    ->GetComponentInChildren<NameTable>();
    }

    void Fill(int rows) {
        std::vector<std::string> names;
        for (int row = 0; row < rows; ++row) {
            // Rows are numbered from zero, so a cell's text tells the index it was filled for.
            names.push_back("Row " + std::to_string(row));
        }
        table->UpdateTableData(names);
        RunFrames(1);
    }

    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (const Ref<NameRow>& cell : table->VisibleCells()) {
            shown.push_back(cell->text);
        }
        return shown;
    }

    Ref<NameTable> table;
};

TEST_F(TableView, TheRowsInViewHaveCellsBetweenTwoPlaceholders) {
    Fill(10);
    EXPECT_FALSE(table->IsEmpty());
    // A range is a first index and a count. The rows start at 20, 130 and 240, and the fourth, at
    // 350, lies below the view's 250.
    EXPECT_EQ(table->VisibleElementRange(), (UITableView::Range{0, 3}));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Row 0", "Row 1", "Row 2"}));
    // Row 2 ends at 20 + 110 + 110 + 100 = 340, which is the position given for false. For true,
    // its height and the spacing before it come off: 340 - 110 = 230.
    EXPECT_EQ(table->GetScrollPositionForIndex(2, true), 230);
    EXPECT_EQ(table->GetScrollPositionForIndex(2, false), 340);
    const Ref<RectTransform> content = RectTransform::Of(table->GetTransform()->Find("Content")->Entity());
    EXPECT_EQ(content->Size().y, 20 + 10 * 100 + 9 * 10);
    EXPECT_EQ(content->Child(0)->Name(), "TopContentPlaceHolder");
    // No row is cut off above the view, so the top placeholder is inactive, but it keeps its place
    // as the first child.
    EXPECT_FALSE(content->Child(0)->Entity()->IsActiveSelf());
    EXPECT_EQ(content->Child(content->ChildCount() - 1)->Name(), "BottomContentPlaceHolder");

    // Each cell stands where its row would.
    const Ref<RectTransform> second = RectTransform::Of(table->GetCellAtIndex(1)->Entity());
    // Row 1 starts at 20 + 110 = 130 and its centre is 50 below that, measured downwards as a
    // negative y.
    EXPECT_NEAR(content->InverseTransformPoint(second->WorldCenter()).y, -(20 + 110 + 50), 0.5f);
}

TEST_F(TableView, ScrollingParksTheCellsThatLeaveAndHandsThemOutAgain) {
    Fill(1000);
    int shown = 0;
    const Object owner;
    table->CellVisibilityChange.Add(&owner, [&shown](int, bool visible) { shown += visible ? 1 : 0; });
    for (float position = 0; position < 5000; position += 45) {
        table->SetScrollPosition(position);
        RunFrames(2);
        const UITableView::Range range = table->VisibleElementRange();
        // Two full rows and the three gaps around them take 230 of the 250, which leaves room for
        // a partial row at each end, so four rows at most.
        ASSERT_LE(range.count, 4) << position;
        ASSERT_EQ(Shown().front(), "Row " + std::to_string(range.from)) << position;
    }
    // The last position is 4995, about 45 rows further down, and each row that comes into view
    // counts once.
    EXPECT_GT(shown, 40);
    // A handful of cells were ever made, numbered in order.
    const Ref<Transform> parking = table->GetTransform()->Find("ReusableCells");
    std::vector<std::string> names;
    // Visible and parked cells together are all the cells still alive. They are sorted because
    // reuse mixes their order.
    for (const Ref<NameRow>& cell : table->VisibleCells()) {
        names.push_back(cell->Name());
    }
    for (int index = 0; index < parking->ChildCount(); ++index) {
        names.push_back(parking->Child(index)->Name());
    }
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"NameRow1", "NameRow2", "NameRow3", "NameRow4"}));
    // At 4995 the view holds rows 45 to 47, so one of the four cells is parked and can be handed
    // out. Asking for it does not move it out of the parking transform.
    EXPECT_EQ(table->GetReusableCell("NameRow")->Entity()->GetTransform()->Parent(), parking);
}

TEST_F(TableView, ACellWithoutReuseIdentifierIsDestroyedWhenItLeaves) {
    Fill(10);
    const Ref<NameRow> first = table->GetCellAtIndex(0).As<NameRow>();
    // Setting the optional overrides the identifier that NameRow otherwise takes from UITableCell.
    first->reuseIdentifier = "";
    table->SetScrollPosition(400);
    RunFrames(2);
    // The local Ref still names the cell, and tests false because the cell has been destroyed.
    EXPECT_FALSE(first);
    EXPECT_FALSE(table->GetReusableCell(""));
    // Row 4 starts at 460, inside the view from 400 to 650, and must still get a cell.
    EXPECT_EQ(table->GetCellAtIndex(4).As<NameRow>()->text, "Row 4");
}

TEST_F(TableView, TheScrollPositionStopsAtTheTopOfTheLastRow) {
    Fill(10);
    table->SetScrollPosition(100000);
    // The limit is 1000 for ten rows, well past the 860 at which the end of the content, 1110,
    // would meet the end of the view.
    EXPECT_EQ(table->ScrollPosition(), table->GetScrollPositionForIndex(9, true));
    RunFrames(2);
    EXPECT_TRUE(table->IsCellAtIndexVisible(9));
    table->SetScrollPosition(-50);
    EXPECT_EQ(table->ScrollPosition(), 0);
}

TEST_F(TableView, ARowThatGrowsGrowsTheContentAndItsCell) {
    Fill(10);
    const Ref<RectTransform> content = RectTransform::Of(table->GetTransform()->Find("Content")->Entity());
    const float before = content->Size().y;
    table->SetElementSizeOverride(1, {200, 160});
    // The new size is stored first, since the table asks GetSizeForElement for it once it is told
    // of the change.
    table->NotifyCellDimensionsChanged(1);
    RunFrames(1);
    EXPECT_EQ(content->Size().y, before + 60);
    EXPECT_EQ(table->GetCellAtIndex(1)->Entity()->GetComponent<LayoutElement>()->PreferredHeight(), 160);
    // Row 2 began at 230 and is pushed down by the 60 that row 1 gained.
    EXPECT_EQ(table->GetScrollPositionForIndex(2, true), 290);
}

TEST_F(TableView, AnEmptyTableHasNoCellsAndIgnoresScrolling) {
    Fill(0);
    EXPECT_TRUE(table->IsEmpty());
    EXPECT_EQ(table->VisibleCells().size(), 0u);
    table->SetScrollPosition(100);
    RunFrames(2);
    EXPECT_EQ(table->ScrollPosition(), 0);
    // Rows that fit the view leave nothing to scroll, and all of them show.
    Fill(2);
    RunFrames(3);
    // Two rows take 20 + 100 + 10 + 100 = 230 of the 250.
    EXPECT_EQ(table->ScrollPosition(), 0);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"Row 0", "Row 1"}));
}

TEST(TableRanges, AnEmptyRangeHasNoLastRow) {
    // Two rows from 3 on are rows 3 and 4, so 5 is already outside.
    EXPECT_EQ((UITableView::Range{3, 2}.Last()), 4);
    EXPECT_TRUE((UITableView::Range{3, 2}.Contains(4)));
    EXPECT_FALSE((UITableView::Range{3, 2}.Contains(5)));
    EXPECT_THROW(
        {
            try {
                // EXPECT_THROW checks the type alone, so the message is compared in an inner
                // catch, which then rethrows for the outer check.
                static_cast<void>(UITableView::Range{3, 0}.Last());
            } catch (const InvalidOperationException& failure) {
                EXPECT_STREQ(failure.what(), "Empty range has no to()");
                throw;
            }
        },
        InvalidOperationException);
}

} // namespace
