/*
 * Declares the parsers that turn attribute data into rewards. Two of them each read one kind of
 * reward as children of a family parser, and the collection parser hands its items back to that
 * family, so they may be of the kinds the family reads. The purchases parser is given a reward
 * parser and applies it to the reward of each product.
 */
#pragma once

#include "engine/core/ordered_map.h"
#include "framework/data/attributes/family_parser.h"
#include "game/meta/economy/rewards/i_reward.h"

using IRewardChildParser = Tessaro::Attributes::IChildParser<Velder::Ref<IReward>>;
using RewardFamilyParser = Tessaro::Attributes::FamilyParser<Velder::Ref<IReward>>;
using PurchaseRewards = Velder::OrderedMap<std::string, Velder::Ref<IReward>>;

class ResourcesRewardParser final : public Velder::Object, public IRewardChildParser {
public:
    std::string Name() const override { return "resources"; }
    Velder::Ref<IReward> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
};

class CollectionRewardParser final : public Velder::Object, public IRewardChildParser {
public:
    std::string Name() const override { return "collection"; }
    // Must be called before Parse, which reads each item through the parent.
    void SetParent(Velder::Weak<RewardFamilyParser> parent) override { _parent = std::move(parent); }
    Velder::Ref<IReward> Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;

private:
    // Weak, so that this parser doesn't keep its family alive.
    Velder::Weak<RewardFamilyParser> _parent;
};

/// Reads what each store product grants, by product id.
class PurchaseRewardsParser final : public Velder::Object, public Tessaro::Attributes::IAttrObjParser<PurchaseRewards> {
public:
    using RewardParser = Velder::Ref<Tessaro::Attributes::IAttrObjParser<Velder::Ref<IReward>>>;

    explicit PurchaseRewardsParser(RewardParser rewardParser) : _rewardParser(std::move(rewardParser)) {}

    PurchaseRewards Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;

private:
    RewardParser _rewardParser;
};
