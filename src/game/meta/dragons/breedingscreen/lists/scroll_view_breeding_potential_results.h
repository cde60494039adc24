#pragma once

#include "engine/ui/recycling/recycling_list.h"
#include "game/meta/dragons/breedingscreen/lists/breeding_result_cell.h"

struct BreedingCellResultData : Velder::RecyclingParams {
    std::vector<BreedingCellResultItemModel> Data;
};

/// Lists the children that the chosen pair can have.
class ScrollViewBreedingPotentialResults final
    : public Velder::RecyclingList<BreedingCellResultData, BreedingCellResultItem> {
public:
    static void Describe(Velder::TypeBuilder<ScrollViewBreedingPotentialResults>& type) {}

    void InitData(const Velder::Ref<PlayerManager>& playerManager);
    /// Shows the first `count` of them from the next frame on. While the breeding slot is in use the list stays as it
    /// is.
    void RetrieveDataAndUpdate(int leftDragon, int rightDragon, int count,
                               std::vector<Velder::Ref<DragonTypeModel>> results);
    void RefreshScrollView(int leftDragon, int rightDragon, int count,
                           std::vector<Velder::Ref<DragonTypeModel>> results) {
        RetrieveDataAndUpdate(leftDragon, rightDragon, count, std::move(results));
    }

private:
    Velder::Ref<BreedingCellResultItem> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(BreedingCellResultItem& holder) override;
    Velder::Routine ShowResults(int leftDragon, int rightDragon, std::vector<Velder::Ref<DragonTypeModel>> results);

    Velder::Weak<PlayerManager> _playerManager;
};
