/*
 * Declares the parsers that read resource pools, single resource types and the table of types from
 * attributes, and write them back. The first two share the two-way model interface, which works on
 * a Ref to an object; the table parser implements separate read and write interfaces, as its
 * result is a map held by value.
 */
#pragma once

#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/economy/resources/resource_type.h"
#include "game/meta/model/parsing/model_parser.h"

using ResourceTypeTable = Velder::OrderedMap<std::string, Velder::Ref<ResourceType>>;

/// Reads {"c": 150, "h": 2} into a new pool.
class ResourcePoolParser final : public TwoWayModelParser<ResourcePool> {
public:
    Velder::Ref<ResourcePool> Parse(const AttrRef& data) override;
    AttrRef Serialize(const Velder::Ref<ResourcePool>& pool) override;
};

// Handles one row of the type table; ResourceTypesParser uses it in both directions.
class ResourceTypeParser final : public TwoWayModelParser<ResourceType> {
public:
    Velder::Ref<ResourceType> Parse(const AttrRef& data) override;
    AttrRef Serialize(const Velder::Ref<ResourceType>& type) override;
};

/// Reads the tab "resources".
class ResourceTypesParser final : public Velder::Object,
                                  public Tessaro::Attributes::IAttrObjParser<ResourceTypeTable>,
                                  public Tessaro::Attributes::IAttrObjSerializer<ResourceTypeTable> {
public:
    ResourceTypeTable Parse(const Velder::Ref<Tessaro::Attributes::Attr>& data) override;
    Velder::Ref<Tessaro::Attributes::Attr> Serialize(const ResourceTypeTable& types) override;
};
