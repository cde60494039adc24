/*
 * Turns the login's list of messages into inbox items. Each message carries its id, time and tags
 * at the top, and its texts, icon, link, type and gift in a nested payload. NewsModelParser fills
 * the model it was given and returns that same object, so whoever already holds it sees the new
 * messages.
 */
#include "game/meta/news/news_parsers.h"

#include "engine/core/reflection/enum_names.h"
#include "game/meta/economy/resources/resource_parsers.h"

using namespace Velder;
using namespace Tessaro::Attributes;

Ref<NewsItemModel> NewsItemModelParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> message = data->AsDic();
    const Ref<AttrDic> payload = message->Get("payload")->AsDic();
    auto item = Make<NewsItemModel>();
    item->Id = message->GetValue("message_id")->ToString();
    item->CreationTimestamp = message->GetValue("creation_ts")->ToLong();
    for (const auto& tag : message->Get("tags")->AsList()) {
        item->Tags.push_back(tag->AsValue()->ToString());
    }
    item->ButtonTextKey = payload->GetValue("button_key")->ToString();
    item->HeaderKey = payload->GetValue("subject_key")->ToString();
    item->TextKey = payload->GetValue("body_key")->ToString();
    item->Icon = payload->GetValue("icon")->ToString();
    item->OpenURL = payload->GetValue("uri")->ToString();
    item->Type = ParseEnum<NewsItemType>(payload->GetValue("message_type")->ToString()).value_or(NewsItemType::Link);
    if (payload->ContainsKey("rewards")) {
        item->Reward = ResourcePoolParser().Parse(payload->Get("rewards"));
    }
    return item;
}

Ref<NewsModel> NewsModelParser::Parse(const AttrRef& data) {
    std::vector<Ref<NewsItemModel>> items;
    NewsItemModelParser itemParser;
    for (const auto& node : data->AsList()) {
        items.push_back(itemParser.Parse(node));
    }
    // Init replaces the old messages only after the whole list has been read, so an exception
    // thrown while parsing would leave the earlier ones in place.
    _model->Init(std::move(items));
    return _model;
}
