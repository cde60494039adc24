/*
 * Converts resource data between attribute trees and game objects, in both directions. A pool is a
 * dictionary of keys and amounts, a resource type is a dictionary of named fields, and the type
 * table hands each row to the single-type parser. The field names used for reading a type and for
 * writing it must stay equal, or written data can't be read back.
 */
#include "game/meta/economy/resources/resource_parsers.h"

#include "engine/core/text/format.h"

using namespace Velder;
using namespace Tessaro::Attributes;

std::string ResourceType::ToString() const {
    // DefaultHUD appears here as ShowOnHUD, and ImageResource is left out.
    return Format("[ResourceType Id={0}, Name={1} StoreId={2} ShowOnHUD={3}]", Id, Name, StoreId,
                  DefaultHUD ? "True" : "False");
}

Ref<ResourcePool> ResourcePoolParser::Parse(const AttrRef& data) {
    const auto pool = Make<ResourcePool>();
    for (const auto& [key, node] : data->AsDic()) {
        // The pool is new, so each change counts from 0: 150 under "c" stores 150, while a
        // negative amount throws ResourceException.
        pool->ChangeBy(key, node->AsValue()->ToInt());
    }
    return pool;
}

Ref<Attr> ResourcePoolParser::Serialize(const Ref<ResourcePool>& pool) {
    const auto dic = Make<AttrDic>();
    for (const auto& [key, amount] : *pool) {
        dic->SetValue(key, amount);
    }
    return dic;
}

Ref<ResourceType> ResourceTypeParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> row = data->AsDic();
    const auto type = Make<ResourceType>();
    type->Id = row->GetValue("id")->ToString();
    type->Name = row->GetValue("name")->ToString();
    type->StoreId = row->GetValue("store_id")->ToString();
    type->DefaultHUD = row->GetValue("default_hud")->ToBool();
    type->ImageResource = row->GetValue("image_resource")->ToString();
    return type;
}

Ref<Attr> ResourceTypeParser::Serialize(const Ref<ResourceType>& type) {
    return AttrDic::Of({{"id", type->Id},
                        {"name", type->Name},
                        {"store_id", type->StoreId},
                        {"default_hud", type->DefaultHUD},
                        {"image_resource", type->ImageResource}});
}

ResourceTypeTable ResourceTypesParser::Parse(const Ref<Attr>& data) {
    return ParseRows<ResourceTypeParser>(data, &ResourceType::Id);
}

Ref<Attr> ResourceTypesParser::Serialize(const ResourceTypeTable& types) {
    const auto dic = Make<AttrDic>();
    ResourceTypeParser parser;
    for (const auto& [id, type] : types) {
        // The outer key comes from the table and the inner "id" from the type, so the two must
        // agree in the table.
        dic->Set(id, parser.Serialize(type));
    }
    return dic;
}
