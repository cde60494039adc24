#pragma once

#include "game/meta/economy/store/store_model.h"
#include "game/meta/model/parsing/model_parser.h"

/// One row of the tab "bundles": up to five reward pools summed into one.
class BundleItemParser final : public ModelParser<BundleItem> {
public:
    Velder::Ref<BundleItem> Parse(const AttrRef& data) override;
};

/// One row of the tab "items", without its bundle.
class StoreItemParser final : public ModelParser<StoreItem> {
public:
    Velder::Ref<StoreItem> Parse(const AttrRef& data) override;
};

/// One row of the tab "boosters". A booster that names no kind fails.
class BoosterItemParser final : public ModelParser<BoosterItem> {
public:
    Velder::Ref<BoosterItem> Parse(const AttrRef& data) override;
};

/// One row of the tab "extra_moves". An empty special-piece slot holds nothing; one kind in two slots fails.
class ExtraMoveItemParser final : public ModelParser<ExtraMoveItem> {
public:
    Velder::Ref<ExtraMoveItem> Parse(const AttrRef& data) override;
};

/// One row of the tab "layout_shop".
class LayoutShopItemParser final : public ModelParser<LayoutShopItem> {
public:
    Velder::Ref<LayoutShopItem> Parse(const AttrRef& data) override;
};

namespace StoreTabs {

template <class Member>
struct KeyOf;
template <class Row, class Key>
struct KeyOf<Key Row::*> {
    using RowType = Row;
    using KeyType = Key;
};

/// The rows of a tab, keyed again by the field `key` of each: the tab's own keys do not count, and a key that repeats
/// fails.
template <class RowParser, auto key>
class TabParser : public Velder::Object,
                  public Tessaro::Attributes::IAttrObjParser<Velder::OrderedMap<
                      typename KeyOf<decltype(key)>::KeyType, Velder::Ref<typename KeyOf<decltype(key)>::RowType>>> {
public:
    using Row = typename KeyOf<decltype(key)>::RowType;
    using Table = Velder::OrderedMap<typename KeyOf<decltype(key)>::KeyType, Velder::Ref<Row>>;

    Table Parse(const Velder::Ref<Tessaro::Attributes::Attr>& tab) override {
        Table rows;
        RowParser parser;
        for (const auto& [ignored, node] : tab->AsDic()) {
            const Velder::Ref<Row> row = parser.Parse(node);
            rows.Add((*row).*key, row);
        }
        return rows;
    }
};

} // namespace StoreTabs

class BundleCollectionParser final : public StoreTabs::TabParser<BundleItemParser, &BundleItem::BundleId> {};
class BoosterItemsParser final : public StoreTabs::TabParser<BoosterItemParser, &BoosterItem::Id> {};
class ExtraMoveItemsParser final : public StoreTabs::TabParser<ExtraMoveItemParser, &ExtraMoveItem::Id> {};
class LayoutShopParser final : public StoreTabs::TabParser<LayoutShopItemParser, &LayoutShopItem::OrderId> {};

/// The offers of the tab "items" that are enabled and have a bundle of the same id, which becomes their rewards.
/// The others are left out without a word.
class StoreItemsParser final : public Velder::Object,
                               public Tessaro::Attributes::IAttrObjParser<StoreModel::ItemTable> {
public:
    explicit StoreItemsParser(const Velder::OrderedMap<std::string, Velder::Ref<BundleItem>>& bundles)
        : _bundles(bundles) {}

    StoreModel::ItemTable Parse(const Velder::Ref<Tessaro::Attributes::Attr>& tab) override;

private:
    const Velder::OrderedMap<std::string, Velder::Ref<BundleItem>>& _bundles;
};

/// Reads the sheet "store_v4". A repeated key, an unknown booster or a negative reward fails the parse.
class StoreParser final : public ModelParser<StoreModel> {
public:
    Velder::Ref<StoreModel> Parse(const AttrRef& data) override;
};
