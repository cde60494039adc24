#pragma once

#include "engine/core/object.h"
#include "engine/core/ordered_map.h"

#include <string>
#include <vector>

namespace Tessaro::Attributes {
class AttrDic;
}

namespace Tessaro::CrossPromotion {

/// One promoted application of a campaign.
class CrossPromotionBannerData final : public Velder::Object {
public:
    explicit CrossPromotionBannerData(const Velder::Ref<Attributes::AttrDic>& dic);

    int Uid = 0;
    /// Both are the application's id: the one tests installation and launches, the other opens the store page.
    std::string StoreId;
    std::string AppId;
    std::string ButtonTextImage;
    std::string BgImage;
    std::string IconImage;
    std::string Game;
    bool ShowRibbon = false;
    /// The banner promotes this very game.
    bool CurrentGame = false;
};

/// A campaign of other applications, as the backend describes it.
class CrossPromotionData final : public Velder::Object {
public:
    explicit CrossPromotionData(const Velder::Ref<Attributes::AttrDic>& dic);

    std::string Id;
    std::string IconImage;
    std::string PopupTitleImage;
    float AspectRatio = 0;
    float PopupHeightFactor = 0;
    int PopupFrequency = 0;
    int PopupTimeout = 0;
    int TrackTimeout = 0;
    int IconId = 0;
    bool ShowPopup = false;
    bool ShowIcon = false;
    std::vector<std::string> AppsToCheck;
    /// In the campaign's order; of two banners with one id the first is kept.
    Velder::OrderedMap<int, Velder::Ref<CrossPromotionBannerData>> BannerInfo;
};

} // namespace Tessaro::CrossPromotion
