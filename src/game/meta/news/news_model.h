#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "framework/core/disposable.h"

class ResourcePool;

enum class NewsItemType { None = -1, Rewards, Update, Link };

/// One message of the inbox.
class NewsItemModel final : public Velder::Object {
public:
    bool HasTag(const std::string& tag) const;

    std::string Id;
    NewsItemType Type = NewsItemType::Link;
    std::int64_t CreationTimestamp = 0;
    std::string ButtonTextKey;
    std::string HeaderKey;
    std::string TextKey;
    std::string Icon;
    std::string OpenURL;
    std::vector<std::string> Tags;
    /// Absent for a message without a gift.
    Velder::Ref<ResourcePool> Reward;
};

/// The messages of the last login, less those removed since. Of several with one id the first counts.
class NewsModel final : public Velder::Object, public Tessaro::IDisposable {
public:
    void Init(std::vector<Velder::Ref<NewsItemModel>> items) { NewsItems = std::move(items); }
    void Dispose() override { NewsItems.clear(); }

    /// Empty for an unknown id.
    Velder::Ref<NewsItemModel> GetItemModelById(const std::string& id) const;
    void RemoveItemById(const std::string& newsItemTypeId);
    std::string ToString() const;
    auto begin() const { return NewsItems.begin(); }
    auto end() const { return NewsItems.end(); }

    std::vector<Velder::Ref<NewsItemModel>> NewsItems;
};
