/*
 * Turns the backend's campaign dictionary into typed fields, once, in the constructors. The
 * campaign reads its own values first, then builds a banner object from each entry of its banner
 * dictionary.
 */
#include "framework/social/services/crosspromotion/cross_promotion_data.h"

#include "framework/data/attributes/attr.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace Tessaro::CrossPromotion {

// Members are initialised in the order they are declared, so StoreId has to stay declared before
// AppId, which copies it.
CrossPromotionBannerData::CrossPromotionBannerData(const Ref<AttrDic>& dic)
    : Uid(dic->GetValue("id")->ToInt()),
      StoreId(dic->GetValue("app_id")->ToString()),
      AppId(StoreId),
      ButtonTextImage(dic->GetValue("button")->ToString()),
      BgImage(dic->GetValue("background")->ToString()),
      IconImage(dic->GetValue("icon")->ToString()),
      Game(dic->GetValue("game")->ToString()),
      ShowRibbon(dic->GetValue("ribbon")->ToBool()),
      CurrentGame(dic->GetValue("current")->ToBool()) {}

CrossPromotionData::CrossPromotionData(const Ref<AttrDic>& dic)
    : Id(dic->GetValue("id")->ToString()),
      IconImage(dic->GetValue("icon_src")->ToString()),
      PopupTitleImage(dic->GetValue("popup_title")->ToString()),
      AspectRatio(dic->GetValue("aspect_ratio")->ToFloat()),
      PopupHeightFactor(dic->GetValue("popup_height_factor")->ToFloat()),
      PopupFrequency(dic->GetValue("popup_freq")->ToInt()),
      PopupTimeout(dic->GetValue("popup_timeout")->ToInt()),
      TrackTimeout(dic->GetValue("track_timeout")->ToInt()),
      IconId(dic->GetValue("icon_id")->ToInt()),
      ShowPopup(dic->GetValue("show_popup")->ToBool()),
      ShowIcon(dic->GetValue("show_icon")->ToBool()) {
    const Ref<Attr> apps = dic->Get("check_apps");
    // Only the values are kept, not their keys. Anything but a dictionary leaves the list empty,
    // and the same goes for the banners below.
    if (apps->IsDic()) {
        for (const auto& [key, app] : apps->AsDic()) {
            AppsToCheck.push_back(app->ToString());
        }
    }
    const Ref<Attr> banners = dic->Get("banners");
    if (banners->IsDic()) {
        for (const auto& [key, banner] : banners->AsDic()) {
            const auto data = Make<CrossPromotionBannerData>(banner->AsDic());
            // Entries with the ids 7, 3 and 7 give two banners, 7 and 3, with the data of the
            // first 7.
            if (!BannerInfo.Contains(data->Uid)) {
                BannerInfo.Add(data->Uid, data);
            }
        }
    }
}

} // namespace Tessaro::CrossPromotion
