/*
 * Declares the parsers that turn attributes into costs, each with the name of its kind. The
 * collection parser hands its items back to the family parser, so an item can be of whichever kind
 * that one knows.
 */
#pragma once

#include "framework/data/attributes/family_parser.h"
#include "game/meta/economy/costs/i_cost.h"

class PurchaseCostFactory;

using ICostChildParser = Tessaro::Attributes::IChildParser<Velder::Ref<ICost>>;
using CostFamilyParser = Tessaro::Attributes::FamilyParser<Velder::Ref<ICost>>;

class ResourcesCostParser final : public Velder::Object, public ICostChildParser {
public:
    std::string Name() const override { return "resources"; }
    Velder::Ref<ICost> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
};

class PurchaseCostParser final : public Velder::Object, public ICostChildParser {
public:
    explicit PurchaseCostParser(Velder::Ref<PurchaseCostFactory> factory) : _factory(std::move(factory)) {}

    std::string Name() const override { return "purchase"; }
    Velder::Ref<ICost> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;

private:
    /* Supplies the purchase callback and the store, which the attribute does not carry. */
    Velder::Ref<PurchaseCostFactory> _factory;
};

class CollectionCostParser final : public Velder::Object, public ICostChildParser {
public:
    std::string Name() const override { return "collection"; }
    /* Has to be called before a collection with items is parsed, as Parse sends each item to this
       parent. */
    void SetParent(Velder::Weak<CostFamilyParser> parent) override { _parent = std::move(parent); }
    Velder::Ref<ICost> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;

private:
    Velder::Weak<CostFamilyParser> _parent;
};
