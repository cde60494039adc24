#pragma once

#include "engine/core/object.h"
#include "game/match3/board/contents/item_color.h"
#include "game/match3/kit/grid/area.h"
#include "game/match3/levels/i_level_extension.h"

#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

class CompleteBonus;
class ILevelGoal;
class ISlotContent;
class LevelRule;

/// One named value of a level, a goal, an extension or a placed content. A parameter that nobody wrote reads as 0.
class LevelParameter final : public Velder::Object {
public:
    explicit LevelParameter(std::string name = {}) : name(std::move(name)) {}

    /// True exactly when the value is 1.
    bool Bool() const { return Float == 1.0f; }
    void SetBool(bool value) { Float = value ? 1.0f : 0.0f; }
    /// The value rounded to the nearest whole number, a half to the even one.
    int Int() const;
    void SetInt(int value) { Float = static_cast<float>(value); }

    /// Throws `FormatException` when a number or coordinate does not parse.
    void Deserialize(const pugi::xml_node& element);
    void Serialize(pugi::xml_node& element) const;
    pugi::xml_node Serialize(pugi::xml_node& parent, const std::string& elementName) const;
    Velder::Ref<LevelParameter> Clone() const;

    std::string name;
    float Float = 0;
    ::ItemColor ItemColor = ::ItemColor::Unknown;
    int2 Coordinate;
    std::string Text;
};

using LevelParameters = std::vector<Velder::Ref<LevelParameter>>;

namespace LevelParameterList {
/// The first parameter of that name; a missing one is appended, so that reading never fails.
const Velder::Ref<LevelParameter>& Get(LevelParameters& parameters, const std::string& name);
bool Has(const LevelParameters& parameters, const std::string& name);
LevelParameters Clone(const LevelParameters& parameters);
} // namespace LevelParameterList

/// The record of one goal of a level: which goal template, with which parameters.
class LevelGoalInfo final : public Velder::Object {
public:
    explicit LevelGoalInfo(Velder::Ref<ILevelGoal> prefab = {}) : prefab(std::move(prefab)) {}

    const Velder::Ref<LevelParameter>& Item(const std::string& parameterName) {
        return LevelParameterList::Get(parameters, parameterName);
    }
    bool HasParameter(const std::string& parameterName) const {
        return LevelParameterList::Has(parameters, parameterName);
    }

    void Deserialize(const pugi::xml_node& element);
    pugi::xml_node Serialize(pugi::xml_node& parent, const std::string& elementName) const;
    /// Shares the parameters.
    Velder::Ref<LevelGoalInfo> Clone() const;

    Velder::Ref<ILevelGoal> prefab;
    LevelParameters parameters;
};

/// One content placed in a cell by the design, named after its template.
class SlotContent final : public Velder::Object {
public:
    enum class Type { Chip, Block, Modifier, Unknown };

    SlotContent() = default;
    SlotContent(std::string name, Type type, bool unknownColor = false)
        : name(std::move(name)), type(type), unknownColor(unknownColor) {}

    /// How a live content is placed: chip, block, modifier, or unknown for anything else.
    static Type GetContentType(const Velder::Ref<ISlotContent>& content);

    const Velder::Ref<LevelParameter>& Item(const std::string& parameterName) {
        return LevelParameterList::Get(parameters, parameterName);
    }
    bool HasParameter(const std::string& parameterName) const {
        return LevelParameterList::Has(parameters, parameterName);
    }

    void Deserialize(const pugi::xml_node& element);
    pugi::xml_node Serialize(pugi::xml_node& parent, const std::string& elementName) const;
    Velder::Ref<SlotContent> Clone() const;

    std::string name;
    Type type = Type::Unknown;
    /// The colour is drawn when the content is placed: the first parameter asks for colour 100.
    bool unknownColor = false;
    LevelParameters parameters;
};

/// One cell of a design and what stands on it, in document order.
class SlotSettings final : public Velder::Object {
public:
    SlotSettings() = default;
    SlotSettings(int x, int y) : position{x, y} {}
    explicit SlotSettings(int2 position) : position(position) {}

    Velder::Ref<SlotContent> Chip() const { return FirstOfType(SlotContent::Type::Chip); }
    /// Replaces every chip record; a record given is typed as a chip and appended.
    void SetChip(const Velder::Ref<SlotContent>& value) { Replace(SlotContent::Type::Chip, value); }
    Velder::Ref<SlotContent> Block() const { return FirstOfType(SlotContent::Type::Block); }
    void SetBlock(const Velder::Ref<SlotContent>& value) { Replace(SlotContent::Type::Block, value); }
    /// The block, or else the chip.
    Velder::Ref<SlotContent> Current() const;

    bool HasContent(const std::string& name) const { return static_cast<bool>(GetSlotContent(name)); }
    Velder::Ref<SlotContent> GetSlotContent(const std::string& name) const;

    void Deserialize(const pugi::xml_node& element);
    pugi::xml_node Serialize(pugi::xml_node& parent, const std::string& elementName) const;
    /// The copy lists the chip and then the block after every other record.
    Velder::Ref<SlotSettings> Clone() const;

    int2 position;
    std::vector<Velder::Ref<SlotContent>> content;

private:
    Velder::Ref<SlotContent> FirstOfType(SlotContent::Type type) const;
    void Replace(SlotContent::Type type, const Velder::Ref<SlotContent>& value);
};

/// A content that covers several cells, placed by its anchor cell.
class BigObjectSettings final : public Velder::Object {
public:
    explicit BigObjectSettings(int2 position = {}) : position(position) {}

    void Deserialize(const pugi::xml_node& element);
    pugi::xml_node Serialize(pugi::xml_node& parent, const std::string& elementName) const;
    Velder::Ref<BigObjectSettings> Clone() const;

    Velder::Ref<SlotContent> content;
    int2 position;
};

enum class DeepLevelDirection { None, Down, Up, Right, Left };

/// One level as the designer drew it. A running session works on its own copy.
class LevelDesign final : public Velder::Object {
public:
    static constexpr int maxSize = 50;
    static constexpr int minSize = 4;
    static constexpr int maxWidth = 11;
    static constexpr int maxHeight = 9;
    static constexpr int extraWidth = 4;
    static constexpr int maxDeepHeight = 50;
    static constexpr int minDeepHeight = 9;
    static constexpr int maxDeepWidth = 50;
    static constexpr int minDeepWidth = 11;

    /// Reads a level document's root element, whatever its name. Throws `FormatException` for a document that
    /// lacks a required part or holds a value that does not parse.
    static Velder::Ref<LevelDesign> Deserialize(const pugi::xml_node& root);
    /// Parses a whole level document; the same failures, plus text that is no XML.
    static Velder::Ref<LevelDesign> FromText(const std::string& text);
    pugi::xml_node Serialize(pugi::xml_node& parent, const std::string& elementName) const;
    std::string ToText(const std::string& rootName = "level") const;
    /// New lists of copies of the cells, extensions and goals; the parameters and big objects stay shared.
    Velder::Ref<LevelDesign> Clone() const;

    int Width() const { return fieldSize.x; }
    void SetWidth(int value) { fieldSize.x = value; }
    int Height() const { return fieldSize.y; }
    void SetHeight(int value) { fieldSize.y = value; }
    /// The visible field.
    area ActiveArea() const { return {int2::zero, fieldSize}; }
    /// The whole grid, larger than the visible field on a deep level.
    ::area Area() const;
    /// Throws `ArgumentException` for a direction name that is not one.
    DeepLevelDirection LevelDirection();
    bool IsVerticalDeep();

    const Velder::Ref<LevelParameter>& Item(const std::string& parameterName) {
        return LevelParameterList::Get(parameters, parameterName);
    }

    /// The design of the next session; a session started without one takes it.
    static inline Velder::Ref<LevelDesign> selected;

    Velder::Ref<LevelRule> type;
    Velder::Ref<CompleteBonus> bonus;
    std::string chipPhysic = "Realistic";
    std::string deepLevelDirection;
    bool randomizeColors = false;
    bool showWindFX = false;
    std::string windPrefab;
    int number = 0;
    bool deep = false;
    int deepHeight = 9;
    int deepWidth = 11;
    int colorCount = 5;
    LevelParameters parameters;
    std::vector<Velder::Ref<LevelGoalInfo>> goals;
    std::vector<Velder::Ref<ILevelExtension::LevelExtensionInfo>> extensions;
    int movesCount = 30;
    int initialMovesCount = 30;
    bool movesAfterTutorial = false;
    std::vector<Velder::Ref<SlotSettings>> slots;
    std::vector<Velder::Ref<BigObjectSettings>> bigObjects;
    int2 fieldSize{5, 5};
    std::string path;

private:
    DeepLevelDirection _levelDirection = DeepLevelDirection::None;
};
