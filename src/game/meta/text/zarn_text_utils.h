#pragma once

#include "framework/device/locale/localization.h"
#include "game/meta/model/element.h"

class DragonTypeModel;
class DragonsModel;
class DragonsTypeModel;

/// The texts of the meta game's screens.
namespace ZarnTextUtils {

inline constexpr std::string_view kDragonTypePattern = "$$DRAGON_TYPE_";
inline constexpr std::string_view kDragonNamePattern = "$$DRAGON_NAME_";

// The numbers of the pictures that a label shows for "<sprite=N>".
inline constexpr int kGoldEmojiID = 0;
inline constexpr int kFoodEmojiID = 1;
inline constexpr int kFireEmojiID = 2;
inline constexpr int kNatureEmojiID = 3;
inline constexpr int kWaterEmojiID = 4;
inline constexpr int kIceEmojiID = 5;
inline constexpr int kElectricEmojiID = 6;
inline constexpr int kLightEmojiID = 7;
inline constexpr int kStarEmojiID = 8;

Velder::Ref<Tessaro::Locale::Localization> Localization();
std::string GetText(const std::string& textKey);

template <class... Args>
std::string GetTextWithParams(const std::string& textKey, const Args&... parameters) {
    return Localization()->GetWithParams(textKey, parameters...);
}

std::string GetElementName(Element element);
std::string ToUpperFirst(std::string_view text);
/// The coin for a resource without a picture.
int ResolveResourceEmojiID(std::string_view resourceID);
int ResolveElementEmojiID(Element element);

std::string GetDefaultDragonName(const Velder::Ref<DragonTypeModel>& dragonType);
std::string GetParentLevelRequired(const Velder::Ref<DragonTypeModel>& dragonType);
std::string GetLevelFormatted(int level);
std::string GetMinRequiredLevelFormatted(int level);

/// The key's text, with the names of dragon types and of the player's dragons in place of their placeholders.
std::string GetZarnText(const Velder::Ref<DragonsTypeModel>& configDragons,
                        const Velder::Ref<DragonsModel>& playerDragons, const std::string& textKey);

struct DragonPlaceholder {
    int DragonId = 0;
    std::size_t StartIdx = 0;
    std::size_t EndIdx = 0;
};

/// The first placeholder from `from` on; none when there is none or its id is no number.
std::optional<DragonPlaceholder> ExtractDragonIdFromPattern(std::string_view source, std::string_view pattern,
                                                            std::size_t from = 0);

} // namespace ZarnTextUtils
