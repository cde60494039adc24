/*
 * Fills the news inbox, opens links and pays out rewards. BuildList copies the messages into row
 * data, and UpdateViewsHolder binds that data to recycled row widgets. A click travels from the
 * row's button to the list with the row's index, and the list then acts on the message's type.
 * After a claim the list raises OnGiveReward, to which the popup answers by closing itself. The
 * row data is the shared state: indexes held by buttons refer to it and are checked against its
 * size before use.
 */
#include "game/meta/economy/popups/news_popup.h"

#include "engine/assets/resources.h"
#include "engine/core/debug.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/render/texture/sprite.h"
#include "engine/scene/transform.h"
#include "engine/ui/graphics/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/i_localization_manager.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/meta/audio/audio_manager.h"
#include "game/meta/economy/currencies/coins_manager.h"
#include "game/meta/economy/resources/resource_pool.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/resources/hud_player_resources.h"
#include "game/meta/news/news_manager.h"
#include "host/desktop/url_opener.h"

#include <algorithm>
#include <cctype>

using namespace Velder;
using Tessaro::Dependency::Services;
using Tessaro::GUIControl::UIStackController;
using Tessaro::GUIControl::ZarnTextPro;
using Tessaro::Locale::ILocalizationManager;
using Tessaro::Locale::Localization;

namespace {

// Gives null when nothing lies at the path, so a row template may leave widgets out; the code that
// binds a row tests for that.
template <class T>
Ref<T> FindUnder(const Ref<RectTransform>& root, std::string_view path) {
    const Ref<Transform> found = root->Find(path);
    return found ? found->Entity()->GetComponent<T>() : nullptr;
}

void SetText(const Ref<ZarnTextPro>& label, const std::string& text) {
    if (label) {
        label->SetText(text);
    }
}

} // namespace

// Button

VELDER_REGISTER(ScrollViewNewsButton);

void ScrollViewNewsButton::Describe(TypeBuilder<ScrollViewNewsButton>&) {}

// Called again whenever the row is bound to another message, so it only overwrites the index and
// the link.
void ScrollViewNewsButton::Init(int newsIdx, const std::string& url) {
    _newsIdx = newsIdx;
    _url = url;
}

void ScrollViewNewsButton::OnStarted() {
    ZarnButton::OnStarted();
    // Subscribed once at start rather than in Init, which runs on each binding and would pile up
    // handlers.
    onClick.Add(this, &ScrollViewNewsButton::OnClicked);
}

void ScrollViewNewsButton::OnClicked() {
    if (OnNewsButtonClicked) {
        OnNewsButtonClicked(_newsIdx, _url);
    }
}

// Rows

void ScrollViewNewsCellItem::CollectViews() {
    // The paths must match the names and nesting in the row template: the description and the icon
    // are children of the title, and the button's text is a child of the button.
    title = FindUnder<ZarnTextPro>(root, "Title");
    description = FindUnder<ZarnTextPro>(root, "Title/Description");
    button = FindUnder<ScrollViewNewsButton>(root, "Button");
    buttonText = FindUnder<ZarnTextPro>(root, "Button/ButtonText");
    badge = FindUnder<RectTransform>(root, "NewsBadge");
    badgeText = FindUnder<ZarnTextPro>(root, "NewsBadge/NewsBadgeText");
    icon = FindUnder<Image>(root, "Title/Icon");
    const Ref<Transform> reward = root->Find("RewardContainer");
    rewardContainer = reward ? Ref<VelderEntity>(reward->Entity()) : nullptr;
    rewardTitle = FindUnder<ZarnTextPro>(root, "RewardContainer/RewardTitle");
}

// The list

VELDER_REGISTER(ScrollViewNews);

void ScrollViewNews::Describe(TypeBuilder<ScrollViewNews>& type) {
    type.Field("_emptyLabel", &ScrollViewNews::_emptyLabel);
}

bool ScrollViewNews::IsOpenableUrl(const std::string& url) {
    const auto colon = url.find("://");
    if (colon == std::string::npos) {
        return false;
    }
    std::string scheme = url.substr(0, colon);
    // The scheme is compared in lower case, as its case carries no meaning. The lambda takes an
    // unsigned char because std::tolower is undefined for negative values.
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Skips the three characters of "://": with "http" the colon is at 4, so the host must begin
    // at 7. The size is tested before the index, and a slash there means the host is empty.
    const bool hasHost = colon + 3 < url.size() && url[colon + 3] != '/';
    // Refuses spaces, control characters and bytes outside ASCII, so an address with such
    // characters has to arrive already encoded.
    const bool printable = std::all_of(url.begin(), url.end(), [](unsigned char c) { return c > 32 && c < 127; });
    return (scheme == "http" || scheme == "https") && hasHost && printable;
}

void ScrollViewNews::Start() {
    RecyclingList::Start();
    // A caller may have built the list before it started. Building again would ask for the read
    // state after the messages were marked, and the badges of new ones would be lost.
    if (!_built) {
        BuildList(Services::Resolve<NewsManager>({}, nullptr), Services::Resolve<PlayerManager>({}, nullptr));
    }
}

void ScrollViewNews::BuildList(const Ref<NewsManager>& newsManager, const Ref<PlayerManager>& playerManager) {
    _built = true;
    _newsManager = newsManager;
    _playerManager = playerManager;
    _localizationManager = Services::Resolve<ILocalizationManager>({}, nullptr);
    const Ref<Localization> localization =
        _localizationManager ? _localizationManager->Localization() : Services::Resolve<Localization>({}, nullptr);
    Params().Data.clear();
    std::vector<std::string> toMark;
    if (_newsManager && _newsManager->NewsModel) {
        for (const Ref<NewsItemModel>& message : _newsManager->NewsModel->NewsItems) {
            ScrollViewNewsCellDataModel row;
            // Must be read before AddReadNewsList below. The row keeps the state from before the
            // opening, so its badge stays although the message is already marked.
            row.isNew = !_newsManager->IsReadNews(message->Id);
            // A name that leaves the resources is no icon.
            row.icon = Resources::Load<Sprite>(message->Icon);
            if (localization) {
                row.localizedButtonText = localization->Get(message->ButtonTextKey);
                row.localizedText = localization->Get(message->TextKey);
                row.localizedTitle = localization->Get(message->HeaderKey);
            }
            row.url = message->OpenURL;
            row.NewsItemType = message->Type;
            row.id = message->Id;
            // An empty pool counts as no reward, and the row's Reward stays unset. The text shows
            // the first entry's amount alone; without a localization it is the bare number, such
            // as "50".
            if (message->Reward && message->Reward->begin() != message->Reward->end()) {
                const int amount = message->Reward->begin()->second;
                row.localizedReward = localization ? localization->GetWithParams("LID_NEWS_REWARD_AMOUNT", amount)
                                                   : std::to_string(amount);
                row.Reward = message->Reward;
            }
            Params().Data.push_back(std::move(row));
            toMark.push_back(message->Id);
        }
        _newsManager->AddReadNewsList(toMark);
    }
    if (_emptyLabel) {
        _emptyLabel->SetActive(Params().Data.empty());
    }
    // Comes last because binding a row reads the finished data.
    ResetItems(static_cast<int>(Params().Data.size()));
}

Ref<ScrollViewNewsCellItem> ScrollViewNews::CreateViewsHolder(int itemIndex) {
    return InitViewsHolder(Make<ScrollViewNewsCellItem>(), itemIndex);
}

// A holder may have shown another message before, so optional parts are switched off as well as
// on. A badge, icon or reward left untouched would carry over from the earlier row.
void ScrollViewNews::UpdateViewsHolder(ScrollViewNewsCellItem& holder) {
    if (holder.itemIndex < 0 || holder.itemIndex >= static_cast<int>(Params().Data.size())) {
        return;
    }
    const ScrollViewNewsCellDataModel& row = Params().Data[holder.itemIndex];
    const Ref<Localization> localization =
        _localizationManager ? _localizationManager->Localization() : Services::Resolve<Localization>({}, nullptr);
    if (holder.badge) {
        holder.badge->Entity()->SetActive(row.isNew);
        if (row.isNew && holder.badgeText) {
            holder.badgeText->SetKey("LID_POPUP_NEWS_BADGE");
        }
    }
    if (holder.button) {
        holder.button->Init(holder.itemIndex, row.url);
        holder.button->OnNewsButtonClicked = {this, &ScrollViewNews::OnNewsButtonClicked};
    }
    // A reward's button says that it collects, whatever text the message brought. Without a
    // localization it falls back to the message's own text.
    SetText(holder.buttonText, row.NewsItemType == NewsItemType::Rewards && localization
                                   ? localization->Get("LID_HUD_BREEDING_COLLECT")
                                   : row.localizedButtonText);
    SetText(holder.description, row.localizedText);
    SetText(holder.title, row.localizedTitle);
    if (holder.icon) {
        holder.icon->SetSprite(row.icon);
        // A message without an icon shows none, rather than the white square of an image without a sprite.
        holder.icon->SetEnabled(row.icon != nullptr);
    }
    if (holder.rewardContainer) {
        holder.rewardContainer->SetActive(static_cast<bool>(row.Reward));
    }
    if (row.Reward) {
        SetText(holder.rewardTitle, row.localizedReward);
    }
}

void ScrollViewNews::OnNewsButtonClicked(int newsIdx, const std::string& url) {
    if (newsIdx < 0 || newsIdx >= static_cast<int>(Params().Data.size())) {
        return;
    }
    // The reference stays valid through the method, since nothing here adds or removes rows.
    ScrollViewNewsCellDataModel& row = Params().Data[newsIdx];
    row.isNew = false;
    Refresh();
    if (row.NewsItemType == NewsItemType::Link) {
        if (IsOpenableUrl(url)) {
            Host::OpenUrl(url);
        } else {
            Debug::LogWarning("A message's link that is not a web address is not opened");
        }
    } else if (row.NewsItemType == NewsItemType::Rewards && row.Reward) {
        // A reference of its own keeps the pool alive through the calls below, whatever becomes of
        // the row.
        const Ref<ResourcePool> reward = row.Reward;
        if (_newsManager) {
            _newsManager->RemoveMessageSync(row.id);
        }
        // A gift that the player holds already (its message's removal never reached the server) is not paid again,
        // but the message goes as taken all the same: the popup closes rather than leave a button that does nothing.
        if (_playerManager && !_playerManager->KeepGift(row.id, *reward)) {
            OnGiveReward.Raise();
            return;
        }
        GiveReward(*reward);
    }
}

// Makes one AddCoins call and one burst of particles for each entry: 50 and 20 are added
// separately. Without a player manager nothing is added, yet the event is still raised.
void ScrollViewNews::GiveReward(const ResourcePool& reward) {
    for (const auto& [key, amount] : reward) {
        if (_playerManager && _playerManager->CoinsManager) {
            _playerManager->CoinsManager->AddCoins(amount, "SurveyReward", "", "");
        }
        if (_hudPlayerResources) {
            _hudPlayerResources->ShowGoldParticles(GetTransform()->Position());
        }
    }
    // Raised once, after the loop, because the popup closes in answer to it.
    OnGiveReward.Raise();
}

// The popup

VELDER_REGISTER(NewsPopup);

void NewsPopup::Describe(TypeBuilder<NewsPopup>& type) {
    type.Field("_scrollViewPrefab", &NewsPopup::_scrollViewPrefab);
    type.Field("_closeButton", &NewsPopup::_closeButton);
    type.Method("OnClose", &NewsPopup::OnClose);
}

void NewsPopup::Init(const Ref<PlayerManager>& playerManager, const Ref<UIStackController>& stackController,
                     const Ref<HUDPlayerResources>& hudPlayerResources) {
    _stackController = stackController;
    _playerManager = playerManager;
    if (_closeButton) {
        _closeButton->onClick.Add(this, [this] { Close(); });
    }
    if (_scrollViewPrefab) {
        // Handed over before the push, so that the list has its HUD by the time the popup is on
        // screen.
        _scrollViewPrefab->AddHudPlayerResources(hudPlayerResources);
    }
    _stackController->PushImmediate(Entity(), true);
    if (_scrollViewPrefab) {
        _scrollViewPrefab->OnGiveReward.Add(this, &NewsPopup::OnClose);
    }
}

// Serves as the handler of the list's event too. It unsubscribes before popping, so that a further
// reward cannot pop whichever screen is then on top.
void NewsPopup::OnClose() {
    if (_scrollViewPrefab) {
        _scrollViewPrefab->OnGiveReward.Remove(this, &NewsPopup::OnClose);
    }
    if (_stackController) {
        _stackController->PopImmediate();
    }
    if (_playerManager && _playerManager->AudioManager) {
        _playerManager->AudioManager->PlaySound("btn_main");
    }
}

// Covers a popup that is destroyed without OnClose: the list's event must not keep a handler to an
// object that is gone.
void NewsPopup::OnDestroyed() {
    if (_scrollViewPrefab) {
        _scrollViewPrefab->OnGiveReward.Remove(this, &NewsPopup::OnClose);
    }
}
