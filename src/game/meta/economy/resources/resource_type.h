#pragma once

#include "engine/core/object.h"

#include <string>

/// How one resource is shown.
class ResourceType final : public Velder::Object {
public:
    std::string ToString() const;

    /// Its key in a pool.
    std::string Id;
    std::string Name;
    std::string StoreId;
    /// Whether the map's HUD has a counter for it.
    bool DefaultHUD = false;
    std::string ImageResource;
};
