#pragma once

#include "framework/ui/lists/ui_scroll_rect_extension.h"
#include "framework/ui/tables/ui_simple_table_controller.h"

namespace Velder {
class Image;
class Label;
class Sprite;
} // namespace Velder

/// The lists and tables of the demo scene, which the game itself does not use.
namespace UiTests {

/// A dragon egg of the shop's long list.
class EggRecord : public Tessaro::GUIControl::UIScrollRectCellData {
public:
    std::string Title;
};

class EggCell : public Tessaro::GUIControl::UIScrollRectCellItem<EggRecord> {
public:
    static void Describe(Velder::TypeBuilder<EggCell>& type);

    void ShowData() override;

    const Velder::Ref<EggRecord>& Record() const { return _data; }
    int shown = 0;

private:
    Velder::Ref<Velder::Label> _label;
    Velder::Ref<Velder::Image> _icon;
    std::vector<Velder::Ref<Velder::Sprite>> _eggs;
};

/// Makes `Count` eggs, `PerFrame` of them in each frame.
class EggSource : public Tessaro::GUIControl::UIScrollRectBaseDataSource<EggRecord> {
public:
    static void Describe(Velder::TypeBuilder<EggSource>& type);

    Velder::Routine Load() override;
    Velder::Ref<EggRecord> CreateCellData() override;

    int Count = 1000;
    int PerFrame = 250;

private:
    static Velder::Routine Fill(Velder::Ref<EggSource> source);
};

class EggList : public Tessaro::GUIControl::UIScrollRectExtension<EggRecord, EggCell> {
public:
    static void Describe(Velder::TypeBuilder<EggList>& type);

    /// How many cells are alive under the content, parked ones left out.
    int LiveCells() const;
};

class NameRow : public Tessaro::GUIControl::UITableBaseCellController<std::string> {
public:
    static void Describe(Velder::TypeBuilder<NameRow>& type);

    void UpdateData(const std::string& data) override;
    std::string ReuseIdentifier() const override { return reuseIdentifier.value_or(UITableCell::ReuseIdentifier()); }

    std::string text;
    std::optional<std::string> reuseIdentifier;

private:
    Velder::Ref<Velder::Label> _label;
};

class NameTable : public Tessaro::GUIControl::UISimpleTableController<NameRow, std::string> {
public:
    static void Describe(Velder::TypeBuilder<NameTable>& type);

    /// Gives one row a size of its own.
    void SetElementSizeOverride(int index, Velder::Vector2 size) { _sizes[index] = size; }
    Velder::Vector2 GetSizeForElement(const Velder::Ref<Table>& tableView, int index) override;

private:
    std::map<int, Velder::Vector2> _sizes;
};

} // namespace UiTests
