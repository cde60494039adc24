/*
 * Converts a level between XML text and a tree of records, and copies that tree. FromText parses
 * the text and passes the root to Deserialize; ToText goes the other way through Serialize. Down
 * the tree the work is split alike: a parent makes the child record, and the child reads or writes
 * its own element. Templates are stored by name and looked up in Content on reading. The level's
 * header has to be read before its cells, because each cell is checked against the grid that the
 * header defines.
 */
#include "game/match3/levels/level_design.h"

#include "engine/core/exception.h"
#include "engine/core/text/format.h"
#include "game/match3/board/contents/i_slot_content.h"
#include "game/match3/chips/i_chip.h"
#include "game/match3/goals/i_level_goal.h"
#include "game/match3/hud/boosters/complete_bonus.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/levels/level_xml.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/session/session_assistant.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <sstream>

using namespace Velder;
using namespace LevelXml;

namespace {

// An empty name means no template and is answered without asking Content. TemplateName writes a
// null reference as an empty name, so "no template" survives saving and loading.
template <class T>
Ref<T> TemplateNamed(const std::string& name) {
    return name.empty() ? nullptr : Content::GetPrefab<T>(name);
}

template <class T>
std::string TemplateName(const Ref<T>& reference) {
    return reference ? reference->Name() : std::string();
}

/// Reads each element as a new `T` and adds it to the list, in document order.
template <class T, class Elements>
void ReadEach(const Elements& elements, std::vector<Ref<T>>& list) {
    // Works on any range of nodes, so callers pass either all children or those of one name. The
    // record is added only after it has been read, so one whose reading throws never enters the
    // list.
    for (const pugi::xml_node& element : elements) {
        const Ref<T> read = Make<T>();
        read->Deserialize(element);
        list.push_back(read);
    }
}

} // namespace

// Parameters

int LevelParameter::Int() const {
    // The default rounding mode sends a half to the even neighbour.
    return static_cast<int>(std::nearbyint(Float));
}

// An absent attribute leaves its field as it was, which for a new parameter is the default. The
// text is different: it is assigned every time, and becomes empty when the element has none.
void LevelParameter::Deserialize(const pugi::xml_node& element) {
    if (const pugi::xml_attribute attribute = element.attribute("name")) {
        name = attribute.value();
    }
    if (const pugi::xml_attribute attribute = element.attribute("value")) {
        Float = ReadFloat(attribute);
    }
    if (const pugi::xml_attribute attribute = element.attribute("coord")) {
        Coordinate = ReadCoordinate(attribute);
    }
    if (const pugi::xml_attribute attribute = element.attribute("color")) {
        // The leading `::` is needed because the member ItemColor hides the enumeration of the
        // same name.
        ItemColor = static_cast<::ItemColor>(ReadInt(attribute));
    }
    Text = element.text().get();
}

void LevelParameter::Serialize(pugi::xml_node& element) const {
    if (!name.empty()) {
        element.append_attribute("name") = name.c_str();
    }
    element.append_attribute("value") = WriteFloat(Float).c_str();
    // The zero coordinate is left out. That relies on a new parameter starting at zero, since
    // Deserialize does not touch the field when "coord" is absent.
    if (Coordinate != int2::zero) {
        element.append_attribute("coord") = Coordinate.ToString().c_str();
    }
    element.append_attribute("color") = static_cast<int>(ItemColor);
    // Name and text are written only when they hold something, whereas value and colour are
    // written every time.
    if (!Text.empty()) {
        element.text().set(Text.c_str());
    }
}

pugi::xml_node LevelParameter::Serialize(pugi::xml_node& parent, const std::string& elementName) const {
    pugi::xml_node element = parent.append_child(elementName.c_str());
    Serialize(element);
    return element;
}

Ref<LevelParameter> LevelParameter::Clone() const {
    Ref<LevelParameter> copy = Make<LevelParameter>(name);
    copy->Float = Float;
    copy->ItemColor = ItemColor;
    copy->Coordinate = Coordinate;
    copy->Text = Text;
    return copy;
}

// Finds or creates: the first parameter of that name is returned, and a missing one is added at
// the end, so the call can change the level's data. The returned reference points into the vector
// and can dangle after another addition; keep a copy of the Ref when more parameters may follow.
const Ref<LevelParameter>& LevelParameterList::Get(LevelParameters& parameters, const std::string& name) {
    for (const Ref<LevelParameter>& parameter : parameters) {
        if (parameter->name == name) {
            return parameter;
        }
    }
    return parameters.emplace_back(Make<LevelParameter>(name));
}

// The test to use before Get when a missing parameter must not be created.
bool LevelParameterList::Has(const LevelParameters& parameters, const std::string& name) {
    return std::ranges::any_of(parameters,
                               [&](const Ref<LevelParameter>& parameter) { return parameter->name == name; });
}

// Copies the parameter objects as well as the list, so a value changed in the copy does not show
// in the source.
LevelParameters LevelParameterList::Clone(const LevelParameters& parameters) {
    LevelParameters copies;
    copies.reserve(parameters.size());
    for (const Ref<LevelParameter>& parameter : parameters) {
        copies.push_back(parameter->Clone());
    }
    return copies;
}

// Goals

void LevelGoalInfo::Deserialize(const pugi::xml_node& element) {
    // The attribute has to be there but may be empty, in which case the goal has no template.
    prefab = TemplateNamed<ILevelGoal>(Required(element, "type").value());
    ReadEach(element.children("param"), parameters);
}

pugi::xml_node LevelGoalInfo::Serialize(pugi::xml_node& parent, const std::string& elementName) const {
    pugi::xml_node element = parent.append_child(elementName.c_str());
    element.append_attribute("type") = TemplateName(prefab).c_str();
    for (const Ref<LevelParameter>& parameter : parameters) {
        parameter->Serialize(element, "param");
    }
    return element;
}

Ref<LevelGoalInfo> LevelGoalInfo::Clone() const {
    Ref<LevelGoalInfo> copy = Make<LevelGoalInfo>(prefab);
    // Copies the list of references, not the parameters behind them. Adding to one list leaves the
    // other alone, but a value changed through either goal shows in both.
    copy->parameters = parameters;
    return copy;
}

// Contents

SlotContent::Type SlotContent::GetContentType(const Ref<ISlotContent>& content) {
    if (content.Is<IChip>()) {
        return Type::Chip;
    }
    if (content.Is<IBlock>()) {
        return Type::Block;
    }
    if (content.Is<ISlotModifier>()) {
        return Type::Modifier;
    }
    return Type::Unknown;
}

void SlotContent::Deserialize(const pugi::xml_node& element) {
    name = Required(element, "name").value();
    const int rawType = ReadInt(Required(element, "type"));
    // Checked as a plain number before the cast. Unknown serves as the upper limit and is itself
    // accepted, so it has to stay the last enumerator; a type added after it would be refused
    // here.
    if (rawType < 0 || rawType > static_cast<int>(Type::Unknown)) {
        throw FormatException("the content \"" + name + "\" has the unknown type " + std::to_string(rawType));
    }
    type = static_cast<Type>(rawType);
    ReadEach(element.children("p"), parameters);
    // Worked out from the first parameter alone, and the test for an empty list must come first
    // because front() needs an element. Serialize does not write the flag: it comes back from the
    // saved colour of that parameter.
    unknownColor = !parameters.empty() && parameters.front()->ItemColor == ItemColor::Unknown;
}

pugi::xml_node SlotContent::Serialize(pugi::xml_node& parent, const std::string& elementName) const {
    pugi::xml_node element = parent.append_child(elementName.c_str());
    element.append_attribute("name") = name.c_str();
    element.append_attribute("type") = static_cast<int>(type);
    for (const Ref<LevelParameter>& parameter : parameters) {
        parameter->Serialize(element, "p");
    }
    return element;
}

Ref<SlotContent> SlotContent::Clone() const {
    // The flag is passed on as it stands, not derived again from the parameters as Deserialize
    // does.
    Ref<SlotContent> copy = Make<SlotContent>(name, type, unknownColor);
    copy->parameters = LevelParameterList::Clone(parameters);
    return copy;
}

// Cells

Ref<SlotContent> SlotSettings::Current() const {
    const Ref<SlotContent> block = Block();
    return block ? block : Chip();
}

// Returns the first record of that name, whatever its type, or null when the cell has none.
Ref<SlotContent> SlotSettings::GetSlotContent(const std::string& name) const {
    for (const Ref<SlotContent>& record : content) {
        if (record->name == name) {
            return record;
        }
    }
    return nullptr;
}

Ref<SlotContent> SlotSettings::FirstOfType(SlotContent::Type type) const {
    for (const Ref<SlotContent>& record : content) {
        if (record->type == type) {
            return record;
        }
    }
    return nullptr;
}

// Leaves at most one record of a type: every record of it goes, then the new one is added at the
// end. Null therefore just clears the type. The value's own type is overwritten, so the caller's
// object changes and later look-ups by type find it.
void SlotSettings::Replace(SlotContent::Type type, const Ref<SlotContent>& value) {
    std::erase_if(content, [&](const Ref<SlotContent>& record) { return record->type == type; });
    if (value) {
        value->type = type;
        content.push_back(value);
    }
}

void SlotSettings::Deserialize(const pugi::xml_node& element) {
    // A cell needs a position but may have no contents; without `c` children its list stays empty.
    position = ReadCoordinate(Required(element, "position"));
    ReadEach(element.children("c"), content);
}

pugi::xml_node SlotSettings::Serialize(pugi::xml_node& parent, const std::string& elementName) const {
    pugi::xml_node element = parent.append_child(elementName.c_str());
    element.append_attribute("position") = position.ToString().c_str();
    for (const Ref<SlotContent>& record : content) {
        record->Serialize(element, "c");
    }
    return element;
}

Ref<SlotSettings> SlotSettings::Clone() const {
    Ref<SlotSettings> copy = Make<SlotSettings>(position);
    for (const Ref<SlotContent>& record : content) {
        copy->content.push_back(record->Clone());
    }
    // Taken from the copy, so the setters receive the cloned records and not this cell's own.
    const Ref<SlotContent> chip = copy->Chip();
    const Ref<SlotContent> block = copy->Block();
    copy->SetChip(chip);
    copy->SetBlock(block);
    return copy;
}

// Big objects

void BigObjectSettings::Deserialize(const pugi::xml_node& element) {
    // Read before the content so that the error below can say which big object is at fault.
    position = ReadCoordinate(Required(element, "position"));
    // Takes the first `c` child only, unlike a cell, which reads all of them.
    const pugi::xml_node child = element.child("c");
    if (!child) {
        throw FormatException("the big object at " + position.ToString() + " has no content");
    }
    content = Make<SlotContent>();
    content->Deserialize(child);
}

pugi::xml_node BigObjectSettings::Serialize(pugi::xml_node& parent, const std::string& elementName) const {
    pugi::xml_node element = parent.append_child(elementName.c_str());
    element.append_attribute("position") = position.ToString().c_str();
    if (content) {
        content->Serialize(element, "c");
    }
    return element;
}

Ref<BigObjectSettings> BigObjectSettings::Clone() const {
    Ref<BigObjectSettings> copy = Make<BigObjectSettings>(position);
    // The content may still be null in a record that was not read from XML, so it is tested before
    // cloning.
    copy->content = content ? content->Clone() : nullptr;
    return copy;
}

// The design

area LevelDesign::Area() const {
    // A deep level may be larger than its visible field, so each axis takes the larger size. A 9
    // by 9 field with a deepWidth of 0 and a deepHeight of 27 gives a grid 9 wide and 27 high. In
    // a level that is not deep, both deep sizes are ignored.
    if (deep) {
        return {int2::zero, {std::max(Width(), deepWidth), std::max(Height(), deepHeight)}};
    }
    return {int2::zero, fieldSize};
}

// Turns the text into a direction on first use and remembers it, which is why the method is not
// const. Once a direction other than None is held, a change to `deepLevelDirection` has no effect.
// None doubles as "not worked out yet", so such a level goes through the test again at each call.
DeepLevelDirection LevelDesign::LevelDirection() {
    if (_levelDirection != DeepLevelDirection::None) {
        return _levelDirection;
    }
    if (deepLevelDirection.empty()) {
        return DeepLevelDirection::None;
    }
    static const std::pair<const char*, DeepLevelDirection> names[] = {{"None", DeepLevelDirection::None},
                                                                       {"Down", DeepLevelDirection::Down},
                                                                       {"Up", DeepLevelDirection::Up},
                                                                       {"Right", DeepLevelDirection::Right},
                                                                       {"Left", DeepLevelDirection::Left}};
    for (const auto& [name, direction] : names) {
        // The comparison is exact: "Down" is found, while "down" reaches the exception. Loading
        // does not call this method, so a wrong word surfaces at the first query and not while the
        // level is read.
        if (deepLevelDirection == name) {
            return _levelDirection = direction;
        }
    }
    throw ArgumentException("\"" + deepLevelDirection + "\" is no direction of a deep level");
}

bool LevelDesign::IsVerticalDeep() {
    const DeepLevelDirection direction = LevelDirection();
    return direction == DeepLevelDirection::Down || direction == DeepLevelDirection::Up;
}

Ref<LevelDesign> LevelDesign::Deserialize(const pugi::xml_node& root) {
    Ref<LevelDesign> design = Make<LevelDesign>();
    design->number = ReadInt(Required(root, "number"));
    design->type = TemplateNamed<LevelRule>(Required(root, "type").value());
    design->bonus = TemplateNamed<CompleteBonus>(Required(root, "bonus").value());
    design->deep = ReadFlag(Required(root, "deep"));
    // Optional attributes are tested first, so an older or shorter document keeps the defaults of
    // a new design.
    if (const pugi::xml_attribute attribute = root.attribute("deepHeight")) {
        design->deepHeight = ReadInt(attribute);
    }
    if (const pugi::xml_attribute attribute = root.attribute("deepWidth")) {
        design->deepWidth = ReadInt(attribute);
    }
    design->colorCount = ReadInt(Required(root, "color"));
    design->fieldSize = ReadCoordinate(Required(root, "size"));

    const Ref<SessionAssistant> owner = SessionAssistant::main;
    const int movesByConfig = owner ? owner->MovesByConfig : 0;
    // A configured count of 1 or more replaces the level's own, and then "moves" is not even
    // looked up. With 30 configured, a level that says 25 starts with 30; with 0 configured, or no
    // session owner, it starts with 25.
    design->movesCount = movesByConfig >= 1 ? movesByConfig : ReadInt(Required(root, "moves"));
    // Keeps the starting count apart from `movesCount`. It has no attribute of its own, so after
    // loading the two are equal.
    design->initialMovesCount = design->movesCount;

    design->path = Required(root, "path").value();
    if (const pugi::xml_attribute attribute = root.attribute("physic")) {
        design->chipPhysic = attribute.value();
    }
    if (const pugi::xml_attribute attribute = root.attribute("deepLevelDirection")) {
        design->deepLevelDirection = attribute.value();
    }
    if (const pugi::xml_attribute attribute = root.attribute("wind")) {
        design->windPrefab = attribute.value();
    }
    if (const pugi::xml_attribute attribute = root.attribute("show_wind")) {
        design->showWindFX = ReadFlag(attribute);
    }
    if (const pugi::xml_attribute attribute = root.attribute("r_colors")) {
        design->randomizeColors = ReadFlag(attribute);
    }

    // The children of these containers are read whatever their element names, since the container
    // alone says what they are.
    ReadEach(RequiredChild(root, "parameters").children(), design->parameters);
    ReadEach(RequiredChild(root, "goals").children(), design->goals);
    for (const pugi::xml_node& child : RequiredChild(root, "extensions").children()) {
        // An element without "type" gives null and is skipped, so the list holds no null entries.
        if (Ref<ILevelExtension::LevelExtensionInfo> extension =
                ILevelExtension::LevelExtensionInfo::CteateAndDeserialize(child)) {
            design->extensions.push_back(extension);
        }
    }
    // Computed only now because it depends on the field size, the deep flag and both deep sizes
    // read above.
    const area grid = design->Area();
    for (const pugi::xml_node& child : RequiredChild(root, "slots").children()) {
        Ref<SlotSettings> slot = Make<SlotSettings>();
        slot->Deserialize(child);
        // The board and its masks are laid out over the grid; a cell beyond it would be read out of their bounds.
        if (!grid.IsItInclude(slot->position)) {
            throw FormatException("the cell " + slot->position.ToString() + " lies outside the grid " +
                                  grid.ToString());
        }
        design->slots.push_back(slot);
    }
    // This container is optional: in pugixml a missing child is a null node with no children, so
    // the list just stays empty.
    ReadEach(root.child("bigObjects").children(), design->bigObjects);
    return design;
}

// Both failures below end in a FormatException, and Deserialize can throw further ones, so a
// caller loading a file should be ready to catch. The name of the root element is not checked, so
// text made by ToText under any valid root name can be read back.
Ref<LevelDesign> LevelDesign::FromText(const std::string& text) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_string(text.c_str());
    if (!parsed) {
        // The offset counts from the start of the text and locates the spot where parsing stopped.
        throw FormatException(std::string("the level is no XML: ") + parsed.description() + " at offset " +
                              std::to_string(parsed.offset));
    }
    // Skips the XML declaration and comments that may stand before the root.
    const pugi::xml_node root = document.document_element();
    if (!root) {
        throw FormatException("the level document has no root element");
    }
    return Deserialize(root);
}

pugi::xml_node LevelDesign::Serialize(pugi::xml_node& parent, const std::string& elementName) const {
    pugi::xml_node root = parent.append_child(elementName.c_str());
    root.append_attribute("type") = TemplateName(type).c_str();
    root.append_attribute("bonus") = TemplateName(bonus).c_str();
    root.append_attribute("number") = number;
    root.append_attribute("deep") = WriteFlag(deep);
    root.append_attribute("deepHeight") = deepHeight;
    root.append_attribute("deepWidth") = deepWidth;
    root.append_attribute("deepLevelDirection") = deepLevelDirection.c_str();
    root.append_attribute("color") = colorCount;
    root.append_attribute("r_colors") = WriteFlag(randomizeColors);
    root.append_attribute("size") = fieldSize.ToString().c_str();
    // Writes the current count, not the initial one. If the configuration replaced the count on
    // loading, the replacement is what gets saved.
    root.append_attribute("moves") = movesCount;
    root.append_attribute("path") = path.c_str();
    root.append_attribute("physic") = chipPhysic.c_str();
    root.append_attribute("wind") = windPrefab.c_str();
    root.append_attribute("show_wind") = WriteFlag(showWindFX);

    pugi::xml_node parametersElement = root.append_child("parameters");
    // The containers are written even when empty, because Deserialize asks for the parameters,
    // goals, extensions and slots elements by name.
    for (const Ref<LevelParameter>& parameter : parameters) {
        parameter->Serialize(parametersElement, "param");
    }
    pugi::xml_node goalsElement = root.append_child("goals");
    for (const Ref<LevelGoalInfo>& goal : goals) {
        goal->Serialize(goalsElement, "goal");
    }
    pugi::xml_node extensionsElement = root.append_child("extensions");
    for (const Ref<ILevelExtension::LevelExtensionInfo>& extension : extensions) {
        extension->Serialize(extensionsElement, "exten");
    }
    pugi::xml_node slotsElement = root.append_child("slots");
    for (const Ref<SlotSettings>& slot : slots) {
        slot->Serialize(slotsElement, "slot");
    }
    pugi::xml_node bigObjectsElement = root.append_child("bigObjects");
    for (const Ref<BigObjectSettings>& bigObject : bigObjects) {
        bigObject->Serialize(bigObjectsElement, "bigObject");
    }
    return root;
}

std::string LevelDesign::ToText(const std::string& rootName) const {
    pugi::xml_document document;
    // A pugixml document is itself a node, so it can stand as the parent of the root element.
    Serialize(document, rootName);
    std::ostringstream text;
    document.save(text, "  ");
    return text.str();
}

// Copies field by field, so a field added to the design must be added here too, or copies fall
// back to its default. Goals, extensions and cells get objects of their own; the rule and bonus
// templates are shared.
Ref<LevelDesign> LevelDesign::Clone() const {
    Ref<LevelDesign> copy = Make<LevelDesign>();
    copy->type = type;
    copy->bonus = bonus;
    copy->chipPhysic = chipPhysic;
    copy->deepLevelDirection = deepLevelDirection;
    copy->randomizeColors = randomizeColors;
    copy->showWindFX = showWindFX;
    copy->windPrefab = windPrefab;
    copy->number = number;
    copy->deep = deep;
    copy->deepHeight = deepHeight;
    copy->deepWidth = deepWidth;
    copy->colorCount = colorCount;
    // Only the list is copied: both designs refer to the same parameter objects, so a changed
    // value is seen by both.
    copy->parameters = parameters;
    for (const Ref<LevelGoalInfo>& goal : goals) {
        copy->goals.push_back(goal->Clone());
    }
    for (const Ref<ILevelExtension::LevelExtensionInfo>& extension : extensions) {
        copy->extensions.push_back(extension->Clone());
    }
    copy->movesCount = movesCount;
    copy->initialMovesCount = initialMovesCount;
    // Serialize does not write this count, so it survives a clone but not a trip through text.
    copy->movesAfterTutorial = movesAfterTutorial;
    for (const Ref<SlotSettings>& slot : slots) {
        copy->slots.push_back(slot->Clone());
    }
    // The big objects are shared in the same way as the parameters, although the lists are
    // separate.
    copy->bigObjects = bigObjects;
    copy->fieldSize = fieldSize;
    copy->path = path;
    // The remembered direction travels with its text, so the copy answers as this design does.
    copy->_levelDirection = _levelDirection;
    return copy;
}
