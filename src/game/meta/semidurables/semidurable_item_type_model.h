#pragma once

#include "engine/core/object.h"
#include "engine/core/ordered_map.h"
#include "framework/core/disposable.h"

/// One configured kind of timed item: a resource that is free for a while.
class SemidurableItemTypeModel final : public Velder::Object {
public:
    int IdSemidurableItem = 0;
    /// The resource that it stands for.
    std::string SemidurableKey;
    /// The seconds that one grant adds.
    std::int64_t CooldownSemidurable = 0;
    float ItemAction = 0;
    /// How far ahead of now an extension may push the end.
    std::int64_t MaxCapCooldown = 0;
};

/// The configured kinds by id.
class SemidurableItemCollectionTypeModel final : public Velder::Object, public Tessaro::IDisposable {
public:
    using Table = Velder::OrderedMap<int, Velder::Ref<SemidurableItemTypeModel>>;

    explicit SemidurableItemCollectionTypeModel(Table kinds) : _kinds(std::move(kinds)) {}

    int Count() const { return static_cast<int>(_kinds.size()); }
    /// Empty for an unknown id.
    Velder::Ref<SemidurableItemTypeModel> GetSemidurableItemById(int id) const { return _kinds.GetOr(id); }
    auto begin() const { return _kinds.begin(); }
    auto end() const { return _kinds.end(); }
    void Dispose() override { _kinds.Clear(); }

private:
    Table _kinds;
};
