/*
 * Turns the steps of a dialogue script into XML elements and back, the name of the step's class
 * serving as the element's name both ways. Parse finds the class in the Types table, creates the
 * step and has it read its own settings; ToXML runs the other way. The ActionXml helpers read and
 * write single attributes, falling back to the caller's value when one is absent.
 */
#include "game/match3/dialogue/action_info.h"

#include "engine/core/exception.h"
#include "engine/core/reflection/type.h"
#include "engine/core/text/format.h"
#include "game/match3/kit/content/i_live_content.h"
#include "game/match3/levels/level_xml.h"

#include <algorithm>
#include <pugixml.hpp>

using namespace Velder;

const OrderedMap<std::string, const Type*>& ActionInfo::Types() {
    // Built on the first call and kept from then on, so a type registered later would not be
    // found.
    static const OrderedMap<std::string, const Type*> types = [] {
        std::vector<const Type*> found = TypeOf<ActionInfo>().ConcreteSubclasses();
        // Makes the order of insertion follow the names, not the order in which reflection lists
        // the types.
        std::ranges::sort(found, {}, &Type::Name);
        OrderedMap<std::string, const Type*> byName;
        for (const Type* type : found) {
            byName.Set(type->Name(), type);
        }
        return byName;
    }();
    return types;
}

Ref<ActionInfo> ActionInfo::Parse(const pugi::xml_node& element) {
    // Find gives a pointer to the stored pointer, hence the double dereference below.
    const Type* const* type = Types().Find(element.name());
    if (!type) {
        return nullptr;
    }
    try {
        Ref<ActionInfo> action = (*type)->Create().As<ActionInfo>();
        action->Deserialize(element);
        return action;
    } catch (const Exception&) {
        // A step that does not read is left out of the script; the rest of it still plays.
        return nullptr;
    }
}

pugi::xml_node ActionInfo::ToXML(const Ref<ActionInfo>& action, pugi::xml_node& parent) {
    const ActionInfo& concrete = *action;
    // typeid on a reference gives the dynamic type, so the element carries the concrete class's
    // name. Renaming a class therefore makes Parse return null for scripts already written.
    pugi::xml_node element = parent.append_child(Type::Of(typeid(concrete)).Name().c_str());
    action->Serialize(element);
    return element;
}

bool ActionInfo::IsLive(const Ref<ILiveContent>& content) {
    return content && std::ranges::find(ILiveContent::all, content) != ILiveContent::all.end();
}

std::string ActionInfo::GetName(const std::string& raw) {
    const std::string_view bare = std::string_view(raw).starts_with("Action") ? std::string_view(raw).substr(6) : raw;
    std::string name;
    for (std::size_t i = 0; i < bare.size(); ++i) {
        // Every capital but the first gets a space, even within a run: "ActionShowUI" gives "Show
        // U I".
        if (i > 0 && bare[i] >= 'A' && bare[i] <= 'Z') {
            name += ' ';
        }
        name += bare[i];
    }
    return name;
}

namespace ActionXml {

bool ReadFlag(const pugi::xml_node& element, const char* attribute, bool fallback) {
    const pugi::xml_attribute found = element.attribute(attribute);
    // The fallback covers only a missing attribute; an empty value or "true" reads as false, even
    // where the fallback is true.
    return found ? std::string_view(found.value()) == "1" : fallback;
}

int ReadInt(const pugi::xml_node& element, const char* attribute, int fallback) {
    const pugi::xml_attribute found = element.attribute(attribute);
    return found ? LevelXml::ReadInt(found) : fallback;
}

float ReadFloat(const pugi::xml_node& element, const char* attribute, float fallback) {
    const pugi::xml_attribute found = element.attribute(attribute);
    return found ? LevelXml::ReadFloat(found) : fallback;
}

std::string ReadText(const pugi::xml_node& element, const char* attribute, std::string fallback) {
    const pugi::xml_attribute found = element.attribute(attribute);
    return found ? std::string(found.value()) : std::move(fallback);
}

std::vector<int2> ReadSlots(const pugi::xml_node& element, const char* attribute) {
    std::vector<int2> slots;
    const pugi::xml_attribute found = element.attribute(attribute);
    if (!found) {
        return slots;
    }
    const std::string_view text = found.value();
    std::size_t start = 0;
    // With "(1, 2);(3, 4)", 13 characters long, the first piece ends at 6 and the second starts at
    // 7 and ends at 13; start then becomes 14 and the loop stops. Since the test is <=, an empty
    // text or a trailing ";" still hands an empty piece to int2::Parse.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(';', start), text.size());
        slots.push_back(int2::Parse(text.substr(start, end - start)));
        start = end + 1;
    }
    return slots;
}

// pugixml appends without looking for an attribute of the same name, so writing one twice leaves
// both on the element.
void WriteFlag(pugi::xml_node& element, const char* attribute, bool value) {
    element.append_attribute(attribute) = LevelXml::WriteFlag(value);
}

void WriteInt(pugi::xml_node& element, const char* attribute, int value) {
    element.append_attribute(attribute) = value;
}

void WriteFloat(pugi::xml_node& element, const char* attribute, float value) {
    element.append_attribute(attribute) = LevelXml::WriteFloat(value).c_str();
}

void WriteText(pugi::xml_node& element, const char* attribute, const std::string& value) {
    element.append_attribute(attribute) = value.c_str();
}

void WriteSlots(pugi::xml_node& element, const char* attribute, const std::vector<int2>& slots) {
    // A missing attribute reads back as an empty list, while an empty one would reach int2::Parse.
    if (slots.empty()) {
        return;
    }
    std::string text;
    for (const int2 slot : slots) {
        text += (text.empty() ? "" : ";") + slot.ToString();
    }
    element.append_attribute(attribute) = text.c_str();
}

} // namespace ActionXml
