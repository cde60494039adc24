#pragma once

#include <string>

#include "engine/core/object.h"

class ResourcePool;

/// One island's missions as a whole.
class MissionGroupTypeModel final : public Velder::Object {
public:
    int Id = 0;
    std::string Icon;
    /// A localization key.
    std::string Name;
    /// Paid when all its missions are completed.
    Velder::Ref<ResourcePool> Rewards;
};
