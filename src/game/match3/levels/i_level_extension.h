#pragma once

#include "engine/core/ordered_map.h"
#include "game/match3/kit/content/i_live_content.h"
#include "game/match3/kit/grid/int2.h"

#include <functional>
#include <optional>
#include <vector>

namespace pugi {
class xml_node;
}

class LevelParameter;
using LevelParameters = std::vector<Velder::Ref<LevelParameter>>;

/// The part of a level extension that concerns one cell.
class SlotExtension final : public Velder::Object {
public:
    explicit SlotExtension(int2 coord = {}) : coord(coord) {}

    const Velder::Ref<LevelParameter>& Item(const std::string& parameterName);
    bool HasParameter(const std::string& parameterName) const;

    void Deserialize(const pugi::xml_node& element);
    void Serialize(pugi::xml_node& element) const;
    Velder::Ref<SlotExtension> Clone() const;

    int2 coord;
    LevelParameters parameters;
};

/// Something that changes the built board as a whole: walls, wind, gravity turned round.
class ILevelExtension : public ILiveContent {
public:
    /// What a design says of one extension: its template, its settings and those of its cells.
    class LevelExtensionInfo final : public Velder::Object {
    public:
        using SlotPredicate = std::function<bool(const Velder::Ref<SlotExtension>&)>;

        explicit LevelExtensionInfo(Velder::Ref<ILevelExtension> prefab = {}) : prefab(std::move(prefab)) {}

        /// Null for an element without "type".
        static Velder::Ref<LevelExtensionInfo> CteateAndDeserialize(const pugi::xml_node& element);
        pugi::xml_node Serialize(pugi::xml_node& parent, const std::string& elementName) const;
        /// The form kept inside a session snapshot: the cells and settings without the template.
        void Serialize(pugi::xml_node& element) const;
        void Deserialize(const pugi::xml_node& element);

        Velder::Ref<SlotExtension> GetSlot(int2 coord) const;
        /// The first look-up drops every later record of a coordinate that already has one.
        Velder::Ref<SlotExtension> Item(int2 coord, bool createIfNeeded);
        /// A null value removes the cell's record; a value for another coordinate is ignored.
        void SetItem(int2 coord, bool createIfNeeded, const Velder::Ref<SlotExtension>& value);
        bool ContainsSlot(const SlotPredicate& predicate);
        Velder::Ref<SlotExtension> FindSlot(const SlotPredicate& predicate);
        void ClearSlots();
        /// The next look-up rebuilds the index from the list.
        void Refresh() { _slots.reset(); }
        Velder::Ref<LevelExtensionInfo> Clone() const;

        Velder::Ref<ILevelExtension> prefab;
        LevelParameters levelParameters;
        std::vector<Velder::Ref<SlotExtension>> slotParameters;

    private:
        void BuildIndex();
        void ReadChildren(const pugi::xml_node& element);
        void WriteChildren(pugi::xml_node& element) const;

        std::optional<Velder::OrderedMap<int2, Velder::Ref<SlotExtension>>> _slots;
    };

    static void Describe(Velder::TypeBuilder<ILevelExtension>& type);

    /// Applies the extension to the board that has just been built.
    virtual void Setup(const Velder::Ref<LevelExtensionInfo>& info) = 0;
    virtual void Deserialize(const pugi::xml_node& element, const Velder::Ref<LevelExtensionInfo>& info);
    virtual void Serialize(pugi::xml_node& element);

    Velder::Ref<LevelExtensionInfo> info;
};
