#pragma once

#include "game/meta/dragons/config/dragon_type_model.h"
#include "game/meta/model/type_table.h"

/// The configured dragons by id. A look-up gives the first match, or an empty handle.
class DragonsTypeModel final : public TypeTable<int, DragonTypeModel> {
public:
    using TypeTable::TypeTable;

    Velder::Ref<DragonTypeModel> GetDragonTypeById(int dragonId) const { return _rows.GetOr(dragonId); }
    /// The same elements in the same order.
    Velder::Ref<DragonTypeModel> GetDragonTypeByElements(const std::vector<Element>& elements) const;
    /// By the whole `AssetName`.
    Velder::Ref<DragonTypeModel> GetDragonTypeByAsset(const std::string& asset) const;
};
