/*
 * Reads the store's sheet into typed tables and answers lookups on them. StoreParser runs one
 * parser for each tab and joins bundles to items on the way, so later code meets only items that
 * have their contents. The lookups compare a field of each row through FindRow. ExtraMovesManager
 * keeps its own handle to the store that the configuration had when the manager was made.
 */
#include "game/meta/economy/resources/resource_parsers.h"
#include "game/meta/economy/store/extra_moves_manager.h"
#include "game/meta/economy/store/store_parser.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/parsing/enum_utils.h"
#include "game/meta/model/type_table.h"

#include <array>

using namespace Velder;
using namespace Tessaro::Attributes;
using BoosterType = BoostersManager::BoosterType;

std::vector<std::string> StoreModel::ProductIds() const {
    // Built on the first call and kept, so Items must be filled before anyone asks. An empty list
    // counts as built too.
    if (!_productsId) {
        std::vector<std::string> ids;
        for (const auto& [id, item] : Items) {
            // These are the StoreId values of the items, not the ids that key the table.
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

// Empties the tables but leaves the object usable: an ExtraMovesManager that still holds this
// store then finds no offers.
void StoreModel::Dispose() {
    Items.Clear();
    Boosters.Clear();
    ExtraMoves.Clear();
    LayoutShop.Clear();
}

namespace {

// The reward columns of a bundle row. The parser loops over this list, so another column needs
// only another entry.
constexpr std::array kRewardKeys{"reward_1", "reward_2", "reward_3", "reward_4", "reward_5"};

/// The keys of one special-piece slot of an extra-moves row.
struct SpecialPieceKeys {
    const char* type;
    const char* amount;
};
// Each entry ties a type column to its own quantity column, so a slot can't be read with the
// amount of another.
constexpr std::array kSpecialPieceKeys{SpecialPieceKeys{"special_piece_1", "quantity_1"},
                                       SpecialPieceKeys{"special_piece_2", "quantity_2"},
                                       SpecialPieceKeys{"special_piece_3", "quantity_3"}};

/// An empty slot holds no piece.
void ReadSpecialPiece(const Ref<AttrDic>& row, const SpecialPieceKeys& keys, BoosterType& type, int& amount,
                      ExtraMoveItem& item) {
    // The name is read first, because it decides whether the slot is used. For an empty one, type
    // and amount, which refer to fields of the item, keep the values they had.
    const std::string name = row->GetValue(keys.type)->ToString();
    if (name.empty()) {
        return;
    }
    type = EnumUtils::ParseEnum<BoosterType>(name);
    amount = row->GetValue(keys.amount)->ToInt();
    // The same piece is recorded twice, in the slot's own fields and in this collection by type; a
    // change to one must be made to the other.
    item.ExtraMovesSpecialPiece.Add(type, amount);
}

} // namespace

Ref<BundleItem> BundleItemParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> row = data->AsDic();
    const auto bundle = Make<BundleItem>();
    bundle->BundleId = row->GetValue("bundle_id")->ToString();
    ResourcePoolParser pools;
    for (const char* key : kRewardKeys) {
        if (row->ContainsKey(key)) {
            // Columns add up: {"c": 100} in reward_1 and {"c": 50} in reward_3 give 150 "c". The
            // bundle must already own a pool when it is made, since this line only adds to it.
            bundle->ResourcePool->Add(*pools.Parse(row->Get(key)));
        }
    }
    bundle->ExtraSemidurableReward = row->GetValue("extra_reward_semidurable_id")->ToInt();
    return bundle;
}

// Leaves the item without its bundle; StoreItemsParser attaches that afterwards.
Ref<StoreItem> StoreItemParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> row = data->AsDic();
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

Ref<BoosterItem> BoosterItemParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> row = data->AsDic();
    const auto booster = Make<BoosterItem>();
    booster->Id = row->GetValue("id")->ToString();
    // The cell goes to ParseEnum without the check for an empty name that special-piece slots
    // have, so each row is expected to name a type.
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

Ref<ExtraMoveItem> ExtraMoveItemParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> row = data->AsDic();
    const auto item = Make<ExtraMoveItem>();
    item->Id = row->GetValue("id")->ToString();
    item->Moves = row->GetValue("moves")->ToInt();
    item->Price = row->GetValue("price")->ToInt();
    // Binds exactly three slots, so a fourth entry in kSpecialPieceKeys won't compile until it
    // gets a name and a call here.
    const auto& [first, second, third] = kSpecialPieceKeys;
    ReadSpecialPiece(row, first, item->SpecialPiece1, item->SpecialPiece1Amount, *item);
    ReadSpecialPiece(row, second, item->SpecialPiece2, item->SpecialPiece2Amount, *item);
    ReadSpecialPiece(row, third, item->SpecialPiece3, item->SpecialPiece3Amount, *item);
    return item;
}

Ref<LayoutShopItem> LayoutShopItemParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> row = data->AsDic();
    const auto layout = Make<LayoutShopItem>();
    layout->OrderId = row->GetValue("order_id")->ToInt();
    layout->ItemId = row->GetValue("item_id")->ToString();
    return layout;
}

// Keeps an item only if it is enabled and has a bundle. Of three rows, one disabled and one
// without a bundle, a single item remains, and ProductIds will list just that one. The row's key
// in the tab is ignored; the table uses the item's own id.
StoreModel::ItemTable StoreItemsParser::Parse(const Ref<Attr>& tab) {
    StoreModel::ItemTable items;
    StoreItemParser parser;
    for (const auto& [ignored, node] : tab->AsDic()) {
        const Ref<StoreItem> item = parser.Parse(node);
        if (item->Enabled) {
            // The bundle is looked up by the item's Id; BundleName plays no part in the match.
            if (const Ref<BundleItem> bundle = _bundles.GetOr(item->Id)) {
                item->AddBundle(bundle);
                items.Add(item->Id, item);
            }
        }
    }
    return items;
}

Ref<StoreModel> StoreParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> sheet = data->AsDic();
    const auto store = Make<StoreModel>();
    // Bundles come first because the items parser needs them. They get no table in the store, so a
    // bundle that no kept item uses doesn't reach it.
    const auto bundles = BundleCollectionParser().Parse(sheet->Get("bundles"));
    store->Items = StoreItemsParser(bundles).Parse(sheet->Get("items"));
    store->Boosters = BoosterItemsParser().Parse(sheet->Get("boosters"));
    store->ExtraMoves = ExtraMoveItemsParser().Parse(sheet->Get("extra_moves"));
    store->LayoutShop = LayoutShopParser().Parse(sheet->Get("layout_shop"));
    return store;
}

// Takes the store once, so the configuration must be alive and have its store by now; a store put
// there later isn't seen.
ExtraMovesManager::ExtraMovesManager(const Weak<ConfigModel>& configModel) : _storeModel(configModel->Store) {}

Ref<ExtraMoveItem> ExtraMovesManager::GetExtraMoveItemById(const std::string& id) const {
    // The configuration may have had no store at construction; that reads as no offer.
    if (!_storeModel) {
        return nullptr;
    }
    return FindRow(_storeModel->ExtraMoves, [&id](const ExtraMoveItem& item) { return item.Id == id; });
}
