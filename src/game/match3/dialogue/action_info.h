#pragma once

#include "engine/core/object.h"
#include "engine/core/ordered_map.h"
#include "engine/scene/routine.h"
#include "game/match3/kit/grid/int2.h"

#include <string>
#include <utility>
#include <vector>

namespace pugi {
class xml_attribute;
class xml_node;
} // namespace pugi

namespace Velder {
class Type;
}

class Dialogue;
namespace Ondrel::GameCore {
class ILiveContent;
}

/// One step of a mentor dialogue's script. Each kind of step is a class of its own, found by its name in the
/// script; the dialogue runs their `Logic` one after the other and tells every step of the script what happens.
class ActionInfo : public Velder::Object {
public:
    using State = std::vector<std::pair<std::string, std::string>>;

    /// Every kind of step, by type name.
    static const Velder::OrderedMap<std::string, const Velder::Type*>& Types();
    /// Null for an element of an unknown kind, or one whose settings do not read.
    static Velder::Ref<ActionInfo> Parse(const pugi::xml_node& element);
    /// Appends the step's element to `parent`.
    static pugi::xml_node ToXML(const Velder::Ref<ActionInfo>& action, pugi::xml_node& parent);
    /// "ActionWaitNextMove" reads "Wait Next Move".
    static std::string GetName(const std::string& raw);

    virtual std::string ToString() const { return name; }
    virtual void Serialize(pugi::xml_node& element) const = 0;
    /// A missing attribute keeps the default; one that does not read throws.
    virtual void Deserialize(const pugi::xml_node& element) = 0;
    virtual Velder::Routine Logic() = 0;
    virtual void OnDialogueStart() {}
    virtual void OnActionStart(const Velder::Ref<ActionInfo>& action) {}
    virtual void OnActionComplete(const Velder::Ref<ActionInfo>& action) {}
    /// After the last step, or when the dialogue goes before its end.
    virtual void OnDialogueComplete() {}
    /// When the board is built, before the level starts.
    virtual void OnDialogueCreated() {}
    /// What the scene shows after this step, for the level editor.
    virtual State GetState() const { return {}; }
    virtual std::string GetDetails() const { return {}; }

    Velder::Weak<Dialogue> dialogue;
    std::string name;

protected:
    /// Whether a shared object of the steps is still on stage: the end of a level may have killed it first.
    static bool IsLive(const Velder::Ref<Ondrel::GameCore::ILiveContent>& content);
    /// Names the step after its concrete type; a constructor cannot.
    void SetName(const std::string& typeName) { name = GetName(typeName); }
};

/// How the steps write their settings: flags as "1" and "0" (only "1" is true), coordinates as "(x, y)" joined
/// by ";", numbers in the level document's form.
namespace ActionXml {

bool ReadFlag(const pugi::xml_node& element, const char* attribute, bool fallback);
int ReadInt(const pugi::xml_node& element, const char* attribute, int fallback);
float ReadFloat(const pugi::xml_node& element, const char* attribute, float fallback);
std::string ReadText(const pugi::xml_node& element, const char* attribute, std::string fallback);
/// Throws `FormatException` when one of the pieces is no coordinate.
std::vector<int2> ReadSlots(const pugi::xml_node& element, const char* attribute);

void WriteFlag(pugi::xml_node& element, const char* attribute, bool value);
void WriteInt(pugi::xml_node& element, const char* attribute, int value);
void WriteFloat(pugi::xml_node& element, const char* attribute, float value);
void WriteText(pugi::xml_node& element, const char* attribute, const std::string& value);
/// Writes nothing for an empty list.
void WriteSlots(pugi::xml_node& element, const char* attribute, const std::vector<int2>& slots);

} // namespace ActionXml
