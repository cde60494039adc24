#include "game/match3/popups/goal_item_cell.h"

#include "engine/assets/resources.h"
#include "engine/core/asset.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/render/texture/sprite.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/graphics/image.h"
#include "framework/ui/control/text/tq_text.h"
#include "game/meta/hub/player_manager.h"

#include <algorithm>
#include <pugixml.hpp>

using namespace Velder;

VELDER_REGISTER(GoalItemCell);

void GoalItemCell::Describe(TypeBuilder<GoalItemCell>& type) {
    type.Field("_tickSprite", &GoalItemCell::_tickSprite);
    type.Field("_failSprite", &GoalItemCell::_failSprite);
    type.Field("_imageResource", &GoalItemCell::_imageResource);
    type.Field("_collectionAmount", &GoalItemCell::_collectionAmount);
}

std::string GoalItemCell::SpriteName(Match3ObjectiveType type) {
    switch (type) {
    case Match3ObjectiveType::ORDER_RED:
        return "m3t_red";
    case Match3ObjectiveType::ORDER_BLUE:
        return "m3t_blue";
    case Match3ObjectiveType::ORDER_GREEN:
        return "m3t_green";
    case Match3ObjectiveType::ORDER_PURPLE:
        return "m3t_magenta";
    case Match3ObjectiveType::ORDER_YELLOW:
        return "m3t_yellow";
    case Match3ObjectiveType::ORDER_ORANGE:
        return "m3t_cyan";
    case Match3ObjectiveType::BEARS:
        return "m3t_gummybear";
    case Match3ObjectiveType::ARTIFACT:
        return "m3t_egg";
    case Match3ObjectiveType::GOLD:
        return "m3t_gold";
    case Match3ObjectiveType::APPLES:
        return "m3t_apples";
    case Match3ObjectiveType::OIL:
        return "m3t_oil";
    case Match3ObjectiveType::CARPET:
        return "m3t_carpet";
    case Match3ObjectiveType::PINECONE:
        return "m3t_pinecone";
    case Match3ObjectiveType::DIRT:
        return "m3t_dirt";
    case Match3ObjectiveType::BOX:
        return "m3t_box1";
    case Match3ObjectiveType::COOKIE:
        return "m3t_cookie";
    // Levels ask for these two; the template's icon, a red chip, would promise a colour goal.
    case Match3ObjectiveType::BOX_LINKED:
        return "Blockers/sandwich_linked_3";
    case Match3ObjectiveType::MUSIC_GENERATOR:
        return "Blockers/note";
    default:
        return {};
    }
}

std::string GoalItemCell::SpriteName(Match3ObjectiveType type, const std::vector<std::string>& levelGoals) {
    // Cookie goals collect the grey stones (wish-cookie goals the cookies), and the objective that stands for
    // targets is named after ingredients.
    struct Piece {
        Match3ObjectiveType Type;
        std::string_view Goal;
        const char* Sprite;
    };
    static constexpr Piece kPieces[] = {{Match3ObjectiveType::COOKIE, "CookieGoal", "Pieces/stone"},
                                        {Match3ObjectiveType::ARTIFACT, "ExplodingTargetGoal", "Pieces/target_chip"}};
    for (const Piece& piece : kPieces) {
        if (piece.Type == type && std::ranges::find(levelGoals, piece.Goal) != levelGoals.end()) {
            return piece.Sprite;
        }
    }
    return SpriteName(type);
}

std::vector<std::string> GoalItemCell::LevelGoals(const std::string& path) {
    std::vector<std::string> goals;
    const Ref<TextAsset> text = Resources::Load<TextAsset>(path);
    pugi::xml_document document;
    if (!text || !document.load_string(text->text.c_str())) {
        return goals;
    }
    for (const pugi::xml_node goal : document.document_element().child("goals").children("goal")) {
        goals.emplace_back(goal.attribute("type").value());
    }
    return goals;
}

void GoalItemCell::Init(Match3ObjectiveType type, int amount, bool showFail,
                        const std::vector<std::string>& levelGoals) {
    const auto show = [](const Ref<Image>& image, bool shown) {
        if (image) {
            image->Entity()->SetActive(shown);
        }
    };
    if (amount < 1) {
        show(_tickSprite, true);
        _collectionAmount->Entity()->SetActive(false);
        show(_failSprite, false);
    } else {
        _collectionAmount->SetText(std::to_string(amount));
        show(_failSprite, showFail);
        _collectionAmount->Entity()->SetActive(!showFail);
        show(_tickSprite, false);
    }
    const std::string spriteName = SpriteName(type, levelGoals);
    if (!spriteName.empty()) {
        if (const Ref<Sprite> sprite = Resources::Load<Sprite>(spriteName)) {
            _imageResource->SetSprite(sprite);
        }
    }
}

std::vector<std::pair<Match3ObjectiveType, int>> GoalItemCell::OpenGoals() {
    const PlayerManager::GoalStatus status = PlayerManager::GetGoalStatus();
    return PairGoals(status.Names, status.Requirements, status.Types);
}

std::vector<std::pair<Match3ObjectiveType, int>>
GoalItemCell::PairGoals(const std::vector<std::string>& names, const std::vector<std::string>& requirements,
                        const std::vector<Match3ObjectiveType>& types) {
    static constexpr std::string_view kWithoutKind[] = {"CollectionGoal", "CookieGoal", "WishCookieGoal"};
    std::vector<std::pair<Match3ObjectiveType, int>> goals;
    std::size_t typeIndex = 0;
    for (std::size_t i = 0; i < requirements.size() && typeIndex < types.size(); ++i) {
        if (i < names.size() && std::ranges::find(kWithoutKind, names[i]) != std::end(kWithoutKind)) {
            continue;
        }
        goals.emplace_back(types[typeIndex++], ParseInt(requirements[i]).value_or(0));
    }
    return goals;
}

void GoalItemCell::AddCells(const Ref<GoalItemCell>& prefab, const Ref<Transform>& container, bool showFail) {
    for (const auto& [type, amount] : OpenGoals()) {
        const Ref<GoalItemCell> cell = Velder::Instantiate(prefab);
        cell->Entity()->SetActive(true);
        cell->Init(type, amount, showFail);
        cell->GetTransform()->SetParent(container, false);
    }
}
