/*
 * Looks up the screens' texts in one localization table and fills in what they leave open. Plain
 * keys go through GetText, and texts with a value in them through GetTextWithParams. GetZarnText
 * takes the longest path: it fetches a text, then runs Expand over it once for dragon types and
 * once for the player's dragons, and Expand relies on ExtractDragonIdFromPattern to find each
 * placeholder. All positions are byte offsets into the string, not counts of letters.
 */
#include "game/meta/text/zarn_text_utils.h"

#include "engine/core/reflection/enum_names.h"
#include "engine/core/text/strings.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/i_localization_manager.h"
#include "game/meta/dragons/config/dragons_type_model.h"
#include "game/meta/dragons/owned/dragons_model.h"
#include "game/meta/economy/resources/resource_pool.h"

using namespace Velder;

namespace ZarnTextUtils {

namespace {

struct ElementTexts {
    Element element;
    const char* nameKey;
    int emoji;
};

// Rows are found by element and not by position, so their order is free. An element without a row
// gets an empty name and picture 0.
constexpr ElementTexts Elements[] = {
    {Element::Nature, "LID_NATURE_ELEMENT", kNatureEmojiID},
    {Element::Fire, "LID_FIRE_ELEMENT", kFireEmojiID},
    {Element::Water, "LID_WATER_ELEMENT", kWaterEmojiID},
    {Element::Ice, "LID_ICE_ELEMENT", kIceEmojiID},
    {Element::Light, "LID_LIGHT_ELEMENT", kLightEmojiID},
    {Element::Electric, "LID_ELECTRIC_ELEMENT", kElectricEmojiID},
};

const ElementTexts* TextsOf(Element element) {
    for (const ElementTexts& texts : Elements) {
        if (texts.element == element) {
            return &texts;
        }
    }
    return nullptr;
}

/// The search goes on behind each name, since a player may have typed a placeholder as one.
template <class NameOf>
void Expand(std::string& text, std::string_view pattern, NameOf nameOf) {
    std::size_t from = 0;
    // For "Hi $$DRAGON_NAME_7!" the placeholder spans 3 to 18; with the name "Rex" the text
    // becomes "Hi Rex!" and the search resumes at 6. The offsets are taken anew each round,
    // because a replacement shifts all that follows.
    while (const std::optional<DragonPlaceholder> found = ExtractDragonIdFromPattern(text, pattern, from)) {
        const std::string name = nameOf(found->DragonId);
        text.replace(found->StartIdx, found->EndIdx - found->StartIdx, name);
        from = found->StartIdx + name.size();
    }
}

} // namespace

Ref<Tessaro::Locale::Localization> Localization() {
    // The weak reference does not keep the table alive; once the table is gone, the next call
    // resolves it again.
    static Weak<Tessaro::Locale::Localization> table;
    if (!table) {
        table = Tessaro::Dependency::Services::Resolve<Tessaro::Locale::ILocalizationManager>()->Localization();
    }
    return table;
}

std::string GetText(const std::string& textKey) {
    return Localization()->Get(textKey);
}

std::string GetElementName(Element element) {
    const ElementTexts* texts = TextsOf(element);
    return texts ? GetText(texts->nameKey) : "";
}

std::string ToUpperFirst(std::string_view text) {
    std::size_t second = 0;
    if (!text.empty()) {
        // Moves past the whole first character, which may take several bytes: for "é" in UTF-8 it
        // is 2, so the letter is not split. For an empty text it stays 0 and the result is empty.
        Strings::NextCodePoint(text, second);
    }
    return Strings::ToUpper(text.substr(0, second)).append(text.substr(second));
}

int ResolveResourceEmojiID(std::string_view resourceID) {
    return resourceID == ResourcePool::kFoodResource   ? kFoodEmojiID
           : resourceID == ResourcePool::kStarResource ? kStarEmojiID
                                                       : kGoldEmojiID;
}

int ResolveElementEmojiID(Element element) {
    const ElementTexts* texts = TextsOf(element);
    // 0 is also the number of the gold picture, so the result alone does not tell an unknown
    // element from gold.
    return texts ? texts->emoji : 0;
}

std::string GetDefaultDragonName(const Ref<DragonTypeModel>& dragonType) {
    return GetText(dragonType->DragonName);
}

std::string GetParentLevelRequired(const Ref<DragonTypeModel>& dragonType) {
    return GetTextWithParams("LID_PARENT_LEVEL_REQUIRED", dragonType->ParentRequirement);
}

std::string GetLevelFormatted(int level) {
    return GetTextWithParams("LID_FEED_LEVEL_DRAGON", level);
}

std::string GetMinRequiredLevelFormatted(int level) {
    return GetTextWithParams("LID_FEED_MIN_LEVEL_DRAGON", level);
}

std::string GetZarnText(const Ref<DragonsTypeModel>& configDragons, const Ref<DragonsModel>& playerDragons,
                        const std::string& textKey) {
    std::string text = GetText(textKey);
    // Types go first, so a player's dragon named like a type placeholder keeps that name as typed.
    // An unknown id leaves nothing in place of its placeholder, in both passes.
    Expand(text, kDragonTypePattern, [&](int id) {
        const Ref<DragonTypeModel> type = configDragons->GetDragonTypeById(id);
        return type ? GetDefaultDragonName(type) : "";
    });
    Expand(text, kDragonNamePattern, [&](int id) {
        const auto dragon = playerDragons->GetDragonById(id);
        return dragon ? dragon->DragonName : "";
    });
    return text;
}

std::optional<DragonPlaceholder> ExtractDragonIdFromPattern(std::string_view source, std::string_view pattern,
                                                            std::size_t from) {
    const std::size_t start = source.find(pattern, from);
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    const std::size_t idStart = start + pattern.size();
    // The curly apostrophe takes several bytes and so is searched as a string; in the set, each of
    // its bytes would match alone. A search that finds nothing yields the largest value, so the
    // smaller result is the nearest terminator.
    const std::size_t terminator =
        std::min(source.find_first_of(" ,.\n\r:;)(?!'\t\"", idStart), source.find("’", idStart));
    // With no terminator the id runs to the end of the text.
    const std::size_t end = std::min(terminator, source.size());
    const std::optional<int> id = ParseInt(source.substr(idStart, end - idStart));
    return id ? std::optional(DragonPlaceholder{*id, start, end}) : std::nullopt;
}

} // namespace ZarnTextUtils
