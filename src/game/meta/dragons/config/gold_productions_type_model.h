#pragma once

#include "game/meta/model/type_table.h"

#include <string>

class GoldProductionTypeModel final : public Velder::Object {
public:
    int Id = 0;
    std::string Set;
    int Level = 0;
    int GoldPerHour = 0;
};

/// The coins that a dragon earns, by its set and level.
class GoldProductionsTypeModel final : public TypeTable<int, GoldProductionTypeModel> {
public:
    using TypeTable::TypeTable;

    Velder::Ref<GoldProductionTypeModel> GetGoldProductionPerSetAndLevel(const std::string& set, int level) const;
    /// 0 without a row.
    int GetProductionPerHour(const std::string& set, int level) const;
};
