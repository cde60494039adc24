#pragma once

#include "engine/ui/recycling/recycling_list.h"
#include "framework/ui/control/views/ui_view_controller.h"
#include "game/meta/news/news_model.h"
#include "game/meta/widgets/zarn_button.h"

#include <string>
#include <vector>

class HUDPlayerResources;
class NewsManager;
class PlayerManager;
class ResourcePool;

namespace Tessaro::GUIControl {
class UIStackController;
class ZarnTextPro;
} // namespace Tessaro::GUIControl

namespace Tessaro::Locale {
class ILocalizationManager;
}

namespace Velder {
class Image;
class RectTransform;
class Sprite;
} // namespace Velder

/// One message of the inbox, as its row shows it.
struct ScrollViewNewsCellDataModel {
    std::string localizedTitle;
    std::string localizedText;
    std::string localizedButtonText;
    std::string url;
    std::string localizedReward;
    Velder::Ref<Velder::Sprite> icon;
    bool isNew = false;
    ::NewsItemType NewsItemType = ::NewsItemType::None;
    std::string id;
    /// Set only when the message gives something.
    Velder::Ref<ResourcePool> Reward;
};

/// The button of a row: it tells the list which row it belongs to and where its link goes.
class ScrollViewNewsButton final : public ZarnButton {
public:
    static void Describe(Velder::TypeBuilder<ScrollViewNewsButton>& type);

    void Init(int newsIdx, const std::string& url);

    Velder::Callback<int, const std::string&> OnNewsButtonClicked;

protected:
    void OnStarted() override;

private:
    void OnClicked();

    int _newsIdx = -1;
    std::string _url;
};

/// The widgets of one row, found under its root by path.
class ScrollViewNewsCellItem final : public Velder::ItemViewsHolder {
public:
    void CollectViews() override;

    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> title;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> description;
    Velder::Ref<ScrollViewNewsButton> button;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> buttonText;
    Velder::Ref<Velder::RectTransform> badge;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> badgeText;
    Velder::Ref<Velder::Image> icon;
    Velder::Ref<Velder::VelderEntity> rewardContainer;
    Velder::Ref<Tessaro::GUIControl::ZarnTextPro> rewardTitle;
};

struct ScrollViewNewsCellData : Velder::RecyclingParams {
    std::vector<ScrollViewNewsCellDataModel> Data;
};

/// The messages of the inbox. Opening it marks them read; a row's button opens its link or claims its coins.
class ScrollViewNews final : public Velder::RecyclingList<ScrollViewNewsCellData, ScrollViewNewsCellItem> {
public:
    static void Describe(Velder::TypeBuilder<ScrollViewNews>& type);

    /// The HUD may be empty: claimed coins then fly nowhere.
    void AddHudPlayerResources(const Velder::Ref<HUDPlayerResources>& hud) { _hudPlayerResources = hud; }
    void OnNewsButtonClicked(int newsIdx, const std::string& url);
    /// Builds the rows from the inbox and marks its messages read.
    void BuildList(const Velder::Ref<NewsManager>& newsManager, const Velder::Ref<PlayerManager>& playerManager);

    /// Only web links go to the operating system.
    static bool IsOpenableUrl(const std::string& url);

    /// After a reward was given.
    Velder::Event<> OnGiveReward;

protected:
    void Start() override;

private:
    Velder::Ref<ScrollViewNewsCellItem> CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(ScrollViewNewsCellItem& holder) override;
    void GiveReward(const ResourcePool& reward);

    Velder::Ref<NewsManager> _newsManager;
    Velder::Ref<Tessaro::Locale::ILocalizationManager> _localizationManager;
    Velder::Ref<PlayerManager> _playerManager;
    Velder::Ref<HUDPlayerResources> _hudPlayerResources;
    /// Says so when the inbox holds nothing; set in the template, may be absent.
    Velder::Ref<Velder::VelderEntity> _emptyLabel;
    bool _built = false;
};

/// The inbox of news and rewards.
class NewsPopup : public Tessaro::GUIControl::UIViewController {
public:
    static void Describe(Velder::TypeBuilder<NewsPopup>& type);

    /// `hudPlayerResources` is where claimed rewards fly to; it may be empty.
    void Init(const Velder::Ref<PlayerManager>& playerManager,
              const Velder::Ref<Tessaro::GUIControl::UIStackController>& stackController,
              const Velder::Ref<HUDPlayerResources>& hudPlayerResources = nullptr);
    void OnClose();

protected:
    void OnDestroyed() override;

private:
    Velder::Ref<ScrollViewNews> _scrollViewPrefab;
    Velder::Ref<ZarnButton> _closeButton;
    Velder::Ref<Tessaro::GUIControl::UIStackController> _stackController;
    Velder::Ref<PlayerManager> _playerManager;
};
