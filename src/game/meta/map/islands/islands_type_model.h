#pragma once

#include "engine/core/maths/color.h"
#include "engine/core/maths/vector.h"
#include "engine/core/object.h"
#include "engine/core/ordered_map.h"
#include "framework/core/disposable.h"

#include <string>
#include <vector>

/// One configured object of a narrative island.
class IslandObjectTypeModel final : public Velder::Object {
public:
    /// A node is an empty anchor for other objects.
    bool IsNode() const { return Name.empty(); }

    std::string Id;
    /// The resource path of its template.
    std::string Name;
    Velder::Vector3 Position;
    Velder::Color Color = Velder::Color::White;
    float UniformScale = 1;
    bool IsVisible = true;
    /// The id of the object that it hangs under; empty for the island's root.
    std::string ParentName;
    std::string IslandName;
};

/// One narrative island.
class IslandTypeModel final : public Velder::Object {
public:
    /// These give the first match, or none.
    Velder::Ref<IslandObjectTypeModel> GetObjectById(const std::string& id) const;
    Velder::Ref<IslandObjectTypeModel> GetObjectByName(const std::string& name) const;
    const std::string& IslandId() const { return _islandId; }
    /// Also enters it in each of the objects.
    void SetIslandId(const std::string& key);

    std::vector<Velder::Ref<IslandObjectTypeModel>> Elements;

private:
    std::string _islandId;
};

/// The narrative islands by key.
class IslandsTypeModel final : public Velder::Object, public Tessaro::IDisposable {
public:
    using Table = Velder::OrderedMap<std::string, Velder::Ref<IslandTypeModel>>;

    explicit IslandsTypeModel(Table islands) : _islands(std::move(islands)) {}

    Velder::Ref<IslandTypeModel> GetIslandByNameId(const std::string& key) const { return _islands.GetOr(key); }
    Velder::Ref<IslandObjectTypeModel> GetIslandObjectById(const std::string& id) const;
    Velder::Ref<IslandObjectTypeModel> GetIslandObjectByName(const std::string& name) const;
    auto begin() const { return _islands.begin(); }
    auto end() const { return _islands.end(); }
    void Dispose() override { _islands.Clear(); }

private:
    Table _islands;
};
