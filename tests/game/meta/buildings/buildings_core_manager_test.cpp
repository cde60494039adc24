#include "game/meta/map/buildings/buildings_core_manager.h"

#include <gtest/gtest.h>

using namespace Velder;

namespace {

Ref<BuildingsCoreManager> BareManager() {
    return Make<BuildingsCoreManager>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
}

} // namespace

TEST(BuildingsCoreManagerTest, ANodeWithoutABuildingIsAtTheOriginAndNothingIsSelected) {
    const auto manager = BareManager();
    EXPECT_EQ(manager->GetBuildingWorldPosition(7), Vector3(0, 0, 0));
    EXPECT_FALSE(manager->GetBuilding(7));
    // Before the map has loaded there is no menu to hide.
    EXPECT_NO_THROW(manager->DeselectBuilding());
    EXPECT_NO_THROW(manager->OnMapClicked());
}
