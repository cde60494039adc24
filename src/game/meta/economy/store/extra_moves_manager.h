#pragma once

#include "engine/core/object.h"

#include <string>

class ConfigModel;
class ExtraMoveItem;
class StoreModel;

/// Finds what a level offers when its moves have run out.
class ExtraMovesManager final : public Velder::Object {
public:
    explicit ExtraMovesManager(const Velder::Weak<ConfigModel>& configModel);

    /// Empty when there is no such offer.
    Velder::Ref<ExtraMoveItem> GetExtraMoveItemById(const std::string& id) const;

private:
    Velder::Ref<StoreModel> _storeModel;
};
