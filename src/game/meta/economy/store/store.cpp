#include "game/meta/economy/resources/resource_parsers.h"
#include "game/meta/economy/store/extra_moves_manager.h"
#include "game/meta/economy/store/store_parser.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/parsing/enum_utils.h"
#include "game/meta/model/type_table.h"

using namespace Velder;
using namespace Tessaro::Attributes;
using BoosterType = BoostersManager::BoosterType;

std::vector<std::string> StoreModel::ProductIds() const {
    if (!_productsId) {
        std::vector<std::string> ids;
        for (const auto& [id, item] : Items) {
            ids.push_back(item->StoreId);
        }
        _productsId = std::move(ids);
    }
    return *_productsId;
}

Ref<BoosterItem> StoreModel::GetBoosterByType(BoosterType type) const {
    return FindRow(Boosters, [type](const BoosterItem& booster) { return booster.BoosterType == type; });
}

Ref<LayoutShopItem> StoreModel::GetLayoutByItemId(const std::string& itemId) const {
    return FindRow(LayoutShop, [&itemId](const LayoutShopItem& layout) { return layout.ItemId == itemId; });
}

void StoreModel::Dispose() {
    Items.Clear();
    Boosters.Clear();
    ExtraMoves.Clear();
    LayoutShop.Clear();
}

namespace {

/// The rows of a tab keyed again by one of their fields; the tab's own keys do not count.
template <class Row, class Key, class Read>
OrderedMap<Key, Ref<Row>> ReadTab(const Ref<Attr>& tab, Read read) {
    OrderedMap<Key, Ref<Row>> rows;
    for (const auto& [ignored, node] : tab->AsDic()) {
        const auto [key, row] = read(node->AsDic());
        rows.Add(key, row);
    }
    return rows;
}

Ref<BundleItem> ReadBundle(const Ref<AttrDic>& row) {
    const auto bundle = Make<BundleItem>();
    bundle->BundleId = row->GetValue("bundle_id")->ToString();
    ResourcePoolParser pools;
    for (int index = 1; index <= 5; ++index) {
        const std::string key = "reward_" + std::to_string(index);
        if (row->ContainsKey(key)) {
            bundle->ResourcePool->Add(*pools.Parse(row->Get(key)));
        }
    }
    bundle->ExtraSemidurableReward = row->GetValue("extra_reward_semidurable_id")->ToInt();
    return bundle;
}

Ref<StoreItem> ReadItem(const Ref<AttrDic>& row) {
    const auto item = Make<StoreItem>();
    item->Id = row->GetValue("id")->ToString();
    item->StoreId = row->GetValue("store_id")->ToString();
    item->BundleName = row->GetValue("bundle_name")->ToString();
    item->ResourceImageName = row->GetValue("resource_image_name")->ToString();
    item->Category = row->GetValue("category")->ToString();
    item->SubCategory = row->GetValue("subcategory")->ToString();
    item->Enabled = row->GetValue("enabled")->ToBool();
    item->OfferName = row->GetValue("offer")->ToString();
    return item;
}

Ref<BoosterItem> ReadBooster(const Ref<AttrDic>& row) {
    const auto booster = Make<BoosterItem>();
    booster->Id = row->GetValue("id")->ToString();
    booster->BoosterType = EnumUtils::ParseEnum<BoosterType>(row->GetValue("booster")->ToString());
    booster->Quantity = row->GetValue("quantity")->ToInt();
    booster->Price = row->GetValue("price")->ToInt();
    booster->LevelActivation = row->GetValue("level_activation")->ToInt();
    booster->ResourceImageName = row->GetValue("resource_image_name")->ToString();
    booster->IsPreBooster = row->GetValue("prebooster")->ToBool();
    booster->NameKey = row->GetValue("name_key")->ToString();
    booster->DescriptionKey = row->GetValue("description_key")->ToString();
    return booster;
}

/// An empty slot holds no piece.
void ReadSpecialPiece(const Ref<AttrDic>& row, int slot, BoosterType& type, int& amount, ExtraMoveItem& item) {
    const std::string name = row->GetValue("special_piece_" + std::to_string(slot))->ToString();
    if (name.empty()) {
        return;
    }
    type = EnumUtils::ParseEnum<BoosterType>(name);
    amount = row->GetValue("quantity_" + std::to_string(slot))->ToInt();
    item.ExtraMovesSpecialPiece.Add(type, amount);
}

Ref<ExtraMoveItem> ReadExtraMoves(const Ref<AttrDic>& row) {
    const auto item = Make<ExtraMoveItem>();
    item->Id = row->GetValue("id")->ToString();
    item->Moves = row->GetValue("moves")->ToInt();
    item->Price = row->GetValue("price")->ToInt();
    ReadSpecialPiece(row, 1, item->SpecialPiece1, item->SpecialPiece1Amount, *item);
    ReadSpecialPiece(row, 2, item->SpecialPiece2, item->SpecialPiece2Amount, *item);
    ReadSpecialPiece(row, 3, item->SpecialPiece3, item->SpecialPiece3Amount, *item);
    return item;
}

} // namespace

Ref<StoreModel> StoreParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> sheet = data->AsDic();
    const auto store = Make<StoreModel>();
    const auto bundles = ReadTab<BundleItem, std::string>(sheet->Get("bundles"), [](const Ref<AttrDic>& row) {
        const Ref<BundleItem> bundle = ReadBundle(row);
        return std::pair(bundle->BundleId, bundle);
    });
    for (const auto& [ignored, node] : sheet->Get("items")->AsDic()) {
        const Ref<StoreItem> item = ReadItem(node->AsDic());
        if (item->Enabled) {
            if (const Ref<BundleItem> bundle = bundles.GetOr(item->Id)) {
                item->AddBundle(bundle);
                store->Items.Add(item->Id, item);
            }
        }
    }
    store->Boosters = ReadTab<BoosterItem, std::string>(sheet->Get("boosters"), [](const Ref<AttrDic>& row) {
        const Ref<BoosterItem> booster = ReadBooster(row);
        return std::pair(booster->Id, booster);
    });
    store->ExtraMoves = ReadTab<ExtraMoveItem, std::string>(sheet->Get("extra_moves"), [](const Ref<AttrDic>& row) {
        const Ref<ExtraMoveItem> item = ReadExtraMoves(row);
        return std::pair(item->Id, item);
    });
    store->LayoutShop = ReadTab<LayoutShopItem, int>(sheet->Get("layout_shop"), [](const Ref<AttrDic>& row) {
        const auto layout = Make<LayoutShopItem>();
        layout->OrderId = row->GetValue("order_id")->ToInt();
        layout->ItemId = row->GetValue("item_id")->ToString();
        return std::pair(layout->OrderId, layout);
    });
    return store;
}

ExtraMovesManager::ExtraMovesManager(const Weak<ConfigModel>& configModel) : _storeModel(configModel->Store) {}

Ref<ExtraMoveItem> ExtraMovesManager::GetExtraMoveItemById(const std::string& id) const {
    if (!_storeModel) {
        return nullptr;
    }
    return FindRow(_storeModel->ExtraMoves, [&id](const ExtraMoveItem& item) { return item.Id == id; });
}
