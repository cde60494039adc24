#pragma once

#include "engine/ui/recycling/item_views_holder.h"
#include "game/meta/dragons/widgets/toast_limiter.h"
#include "game/meta/widgets/zarn_button.h"

class DragonPortraitComponent;
class DragonTypeModel;
class ElementsTypeModel;
class PlayerManager;

/// One possible child of the chosen pair.
struct BreedingCellResultItemModel {
    Velder::Ref<::DragonTypeModel> DragonTypeModel;
    Velder::Ref<ElementsTypeModel> Elements;
    bool DragonOwned = false;
    /// A mission is waiting for it.
    bool NeedToShowStar = false;
    int LeftParentId = 0;
    int RightParentId = 0;
};

/// On the core map, tells what level the parents of a dragon that is not yet owned need.
class BreedingPossibleResultButton final : public ZarnButton {
public:
    static void Describe(Velder::TypeBuilder<BreedingPossibleResultButton>& type);

    void InitData(const Velder::Ref<PlayerManager>& playerManager, const Velder::Ref<DragonTypeModel>& dragonType);
    void OnClicked();

private:
    Velder::Ref<DragonTypeModel> _dragonType;
    Velder::Weak<PlayerManager> _playerManager;
    bool _dragonObtained = false;
    ToastLimiter _toast;
};

/// Shows a possible child, with the level that it asks of its parents when one of them falls short.
class BreedingResultCell final : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<BreedingResultCell>& type);

    void UpdateView(const Velder::Ref<PlayerManager>& playerManager, const BreedingCellResultItemModel& model);

private:
    Velder::Ref<BreedingPossibleResultButton> _button;

    Velder::Ref<DragonPortraitComponent> _portrait;
};

class BreedingCellResultItem final : public Velder::ItemViewsHolder {
public:
    void CollectViews() override;

    Velder::Ref<BreedingResultCell> Cell;
};
