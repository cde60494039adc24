/*
 * Turns a level's goals into popup cells, from two sources. The level's XML file gives goal
 * template names or a time in seconds, through LevelFileGoals. The running session gives the open
 * goals: OpenGoals pairs the hub's status lists by position, merges the result into the session's
 * goal order, and AddCells makes a cell of each. Both ways end in Init, which picks tick, cross or
 * amount and then the icon. The pairing goes by position, so the order of its lists has to be
 * kept.
 */
#include "game/match3/popups/goal_item_cell.h"

#include "engine/assets/resources.h"
#include "engine/core/asset.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "engine/core/text/strings.h"
#include "engine/render/texture/sprite.h"
#include "engine/scene/instantiate.h"
#include "engine/ui/graphics/image.h"
#include "framework/ui/control/text/tq_text.h"
#include "framework/ui/control/text/zarn_text_pro.h"
#include "game/match3/goals/collection_goal.h"
#include "game/match3/goals/color_collection_goal.h"
#include "game/match3/goals/panel/target_counter.h"
#include "game/match3/goals/special_goals.h"
#include "game/match3/session/session_info.h"
#include "game/meta/hub/player_manager.h"

#include <algorithm>
#include <cmath>
#include <optional>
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
    // Levels ask for these two; the template's icon, a red chip, would promise a
    // colour goal.
    case Match3ObjectiveType::BOX_LINKED:
        return "Blockers/sandwich_linked_3";
    case Match3ObjectiveType::MUSIC_GENERATOR:
        return "Blockers/note";
    // Init takes the empty name as a sign to leave the icon alone. InitTime and goals of kind NONE
    // pass through here before they set an icon of their own.
    default:
        return {};
    }
}

std::string GoalItemCell::SpriteName(Match3ObjectiveType type, const std::vector<std::string>& levelGoals) {
    // Cookie goals collect the grey stones (wish-cookie goals the cookies), and
    // the objective that stands for targets is named after ingredients.
    struct Piece {
        Match3ObjectiveType Type;
        std::string_view Goal;
        const char* Sprite;
    };
    // Kind and template must both match. COOKIE in a level that names CookieGoal gives
    // "Pieces/stone"; COOKIE in a level that names only WishCookieGoal falls through to
    // "m3t_cookie".
    static constexpr Piece kPieces[] = {{Match3ObjectiveType::COOKIE, "CookieGoal", "Pieces/stone"},
                                        {Match3ObjectiveType::ARTIFACT, "ExplodingTargetGoal", "Pieces/target_chip"}};
    for (const Piece& piece : kPieces) {
        if (piece.Type == type && std::ranges::find(levelGoals, piece.Goal) != levelGoals.end()) {
            return piece.Sprite;
        }
    }
    return SpriteName(type);
}

namespace {

// Goal classes that take up a requirement in the hub's status but no type. PairStatusGoals gives
// them an icon instead, and OpenGoals gathers icons for the same classes, so both must go by this
// one list or the icons shift to the wrong goals.
constexpr std::string_view kWithoutKind[] = {"CollectionGoal", "CookieGoal", "WishCookieGoal"};

bool HasNoKind(std::string_view goalClass) {
    return std::ranges::find(kWithoutKind, goalClass) != std::end(kWithoutKind);
}

/// The goals element of a level file; empty where the file cannot be read.
pugi::xml_node LevelFileGoals(const std::string& path, pugi::xml_document& document) {
    const Ref<TextAsset> text = Resources::Load<TextAsset>(path);
    // load_string parses its own copy of the text, so the nodes do not depend on the asset staying
    // loaded.
    if (!text || !document.load_string(text->text.c_str())) {
        return {};
    }
    // The node is a handle into `document`, which is why the caller owns the document and must
    // keep it while it walks the goals. A file without this element gives an empty node, and a
    // loop over its children runs zero times.
    return document.document_element().child("goals");
}

/// The icon that a goal's counter shows on the level's panel.
Ref<Sprite> CounterIcon(const Ref<ILevelGoal>& goal) {
    const Ref<CollectionGoal> collection = goal.As<CollectionGoal>();
    // A missing link on the way from goal to counter, target node and image ends in a null icon,
    // which the callers test for.
    const Ref<TargetCounter> counter = collection ? collection->TargetCounter() : nullptr;
    const Ref<Image> icon =
        counter && counter->nodeTarget ? counter->nodeTarget->Entity()->GetComponent<Image>() : nullptr;
    return icon ? icon->GetSprite() : nullptr;
}

/// What is left of a goal, as its counter on the level's panel shows it.
int CounterAmount(const Ref<ILevelGoal>& goal) {
    const Ref<CollectionGoal> collection = goal.As<CollectionGoal>();
    // A complete goal is 0 whatever its counter still reads, so that Init shows the tick.
    if (!collection || goal->IsComplete()) {
        return 0;
    }
    const Ref<TargetCounter> counter = collection->TargetCounter();
    const std::optional<int> shown =
        counter && counter->counter ? ParseInt(counter->counter->Text()) : std::optional<int>{};
    // The number on the panel comes before the goal's own count, so popup and panel agree. Count()
    // serves where there is no counter or its text is not a number.
    return shown.value_or(collection->Count());
}

} // namespace

std::vector<std::string> GoalItemCell::LevelGoals(const std::string& path) {
    std::vector<std::string> goals;
    pugi::xml_document document;
    for (const pugi::xml_node goal : LevelFileGoals(path, document).children("goal")) {
        // The list keeps the file's order and its repeats; a goal without a type attribute adds an
        // empty name.
        goals.emplace_back(goal.attribute("type").value());
    }
    return goals;
}

int GoalItemCell::LevelSeconds(const std::string& path) {
    pugi::xml_document document;
    for (const pugi::xml_node goal : LevelFileGoals(path, document).children("goal")) {
        // value() returns a plain char pointer; the string_view makes this compare the letters and
        // not the addresses.
        if (std::string_view(goal.attribute("type").value()) != "TimerGoal") {
            continue;
        }
        const pugi::xml_node timer = goal.find_child_by_attribute("param", "name", TimerGoal::timer_parameter);
        // The first TimerGoal decides, even if its time is 0. Text that is not a number counts as
        // 0, and fractions go to the nearest second: "59.5" gives 60.
        return static_cast<int>(std::lround(ParseDouble(timer.attribute("value").value()).value_or(0)));
    }
    return 0;
}

// At most one of tick, cross and amount is left showing. Amount 0 shows the tick even with
// `showFail`; amount 5 shows "5" without it and the cross with it.
void GoalItemCell::Init(Match3ObjectiveType type, int amount, bool showFail,
                        const std::vector<std::string>& levelGoals) {
    // The tick and cross may be left unset in a template, so they are switched through this test.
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
    // A kind without a picture, or a picture that does not load, keeps the icon the cell already
    // has.
    if (!spriteName.empty()) {
        if (const Ref<Sprite> sprite = Resources::Load<Sprite>(spriteName)) {
            _imageResource->SetSprite(sprite);
        }
    }
}

void GoalItemCell::Init(const OpenGoal& goal, bool showFail) {
    Init(goal.type, goal.amount, showFail);
    // Set after the general Init, since the goal's own icon must win over the one found for its
    // kind.
    if (goal.icon) {
        _imageResource->SetSprite(goal.icon);
    }
}

void GoalItemCell::InitTime(int seconds) {
    // NONE leaves the icon alone, and the bare number written here is replaced by the clock format
    // below. `seconds` must be at least 1, or Init hides the text and shows the tick; AddTimeCell
    // returns before that.
    Init(Match3ObjectiveType::NONE, seconds, false);
    _collectionAmount->SetText(TimerGoal::TimerFormat(seconds));
    if (const Ref<Sprite> clock = Resources::Load<Sprite>("Icons/clock")) {
        _imageResource->SetSprite(clock);
    }
}

namespace {

/// A goal of the hub's status, with the position of its entry in the status.
struct StatusGoal {
    // Index into the status's requirements. The pairing may leave goals out, so a goal's place in
    // the result does not tell which entry it came from; OpenGoals needs the entry to line goals
    // up.
    std::size_t Entry;
    GoalItemCell::OpenGoal Goal;
};

/// The entries that a goal of the running level has in the hub's status: one
/// for each colour of a colour collection.
std::size_t StatusEntries(const Ref<ILevelGoal>& goal) {
    const Ref<ColorCollectionGoal> colors = goal.As<ColorCollectionGoal>();
    return colors ? colors->colorTarget.size() : 1;
}

// Reads the lists with three positions: `i` moves with each requirement, `typeIndex` only when a
// type is used, `iconIndex` only at goals without a kind. Names {"CollectionGoal", "BoxGoal"},
// requirements {"5", "3"}, types {BOX} and one icon give entry 0 as NONE, 5 with the icon, and
// entry 1 as BOX, 3.
std::vector<StatusGoal> PairStatusGoals(const std::vector<std::string>& names,
                                        const std::vector<std::string>& requirements,
                                        const std::vector<Match3ObjectiveType>& types,
                                        const std::vector<Ref<Sprite>>& kindlessIcons) {
    std::vector<StatusGoal> goals;
    std::size_t typeIndex = 0;
    std::size_t iconIndex = 0;
    for (std::size_t i = 0; i < requirements.size(); ++i) {
        const int amount = ParseInt(requirements[i]).value_or(0);
        // A requirement beyond the end of `names` is treated as a goal with a kind.
        if (i < names.size() && HasNoKind(names[i])) {
            if (iconIndex < kindlessIcons.size() && kindlessIcons[iconIndex]) {
                goals.push_back({i, {Match3ObjectiveType::NONE, amount, kindlessIcons[iconIndex]}});
            }
            // Moves on even when the goal was left out for want of an icon, so the next goal
            // without a kind still finds its own.
            ++iconIndex;
        } else if (typeIndex < types.size()) {
            // Once the types run out, further entries of this sort are left out.
            goals.push_back({i, {types[typeIndex++], amount, nullptr}});
        }
    }
    return goals;
}

} // namespace

std::vector<GoalItemCell::OpenGoal> GoalItemCell::OpenGoals() {
    const PlayerManager::GoalStatus status = PlayerManager::GetGoalStatus();
    const Ref<SessionInfo> session = SessionInfo::current;
    const std::vector<Ref<ILevelGoal>> levelGoals = session ? session->GetGoals() : std::vector<Ref<ILevelGoal>>{};
    std::vector<Ref<Sprite>> kindlessIcons;
    for (const Ref<ILevelGoal>& goal : levelGoals) {
        if (goal && HasNoKind(goal->GetType().Name())) {
            // A null icon is added too: it holds the goal's place, and PairStatusGoals skips that
            // goal alone.
            kindlessIcons.push_back(CounterIcon(goal));
        }
    }
    const std::vector<StatusGoal> reported =
        PairStatusGoals(status.Names, status.Requirements, status.Types, kindlessIcons);
    // The goals stand in the level's order, as on its panel. The hub's status
    // leaves out the goals that its reports do not count, such as music and
    // targets; the player is still asked for them, so they take their place among
    // the others.
    std::vector<OpenGoal> goals;
    auto next = reported.begin();
    // Counts the status entries that the level's goals so far account for. Take a collection of
    // two colours, a goal the status does not name, and a box goal, reported as entries 0, 1 and
    // 2. The first raises the count to 2 and takes entries 0 and 1, the second is put in from its
    // counter, and the third raises it to 3 and takes entry 2.
    std::size_t entries = 0;
    for (const Ref<ILevelGoal>& goal : levelGoals) {
        if (!goal) {
            continue;
        }
        if (std::ranges::find(status.Names, goal->GetType().Name()) != status.Names.end()) {
            entries += StatusEntries(goal);
            // One kind of report can stand for several pieces, as the crates' for plain and chained crates alike:
            // a goal of one entry shows the picture of its counter on the panel, as the level asks for it.
            const Ref<Sprite> panelIcon = goal.Is<ColorCollectionGoal>() ? nullptr : CounterIcon(goal);
            for (; next != reported.end() && next->Entry < entries; ++next) {
                goals.push_back(next->Goal);
                // Goals without a kind already carry an icon from the pairing. If the panel has
                // none either, the icon stays null and the cell falls back on the picture of the
                // kind.
                if (!goals.back().icon) {
                    goals.back().icon = panelIcon;
                }
            }
        } else if (goal.Is<CollectionGoal>()) {
            // Such a goal has no kind to find a picture by, so without a counter icon it gets no
            // cell.
            if (const Ref<Sprite> icon = CounterIcon(goal)) {
                goals.push_back({Match3ObjectiveType::NONE, CounterAmount(goal), icon});
            }
        }
    }
    // Entries that no goal of the level claimed go last. Without a session that is the whole
    // reported list.
    for (; next != reported.end(); ++next) {
        goals.push_back(next->Goal);
    }
    return goals;
}

std::vector<GoalItemCell::OpenGoal> GoalItemCell::PairGoals(const std::vector<std::string>& names,
                                                            const std::vector<std::string>& requirements,
                                                            const std::vector<Match3ObjectiveType>& types,
                                                            const std::vector<Ref<Sprite>>& kindlessIcons) {
    std::vector<OpenGoal> goals;
    // The same pairing as in OpenGoals but without the session, so the goals stay in the order of
    // the requirements.
    for (const StatusGoal& goal : PairStatusGoals(names, requirements, types, kindlessIcons)) {
        goals.push_back(goal.Goal);
    }
    return goals;
}

void GoalItemCell::AddCells(const Ref<GoalItemCell>& prefab, const Ref<Transform>& container, bool showFail) {
    for (const OpenGoal& goal : OpenGoals()) {
        const Ref<GoalItemCell> cell = Velder::Instantiate(prefab);
        cell->Entity()->SetActive(true);
        cell->Init(goal, showFail);
        cell->GetTransform()->SetParent(container, false);
    }
}

void GoalItemCell::AddTimeCell(const Ref<GoalItemCell>& prefab, const Ref<Transform>& container,
                               const std::string& path) {
    const int seconds = LevelSeconds(path);
    // 0 means that the level sets no time, and then no cell is made.
    if (seconds < 1) {
        return;
    }
    const Ref<GoalItemCell> cell = Velder::Instantiate(prefab);
    cell->Entity()->SetActive(true);
    // A copy named "Goal(Clone)" becomes "GoalTime", apart from the objective cells, which
    // GoalsScreen numbers.
    cell->Entity()->SetName(Strings::Replace(cell->Entity()->Name(), "(Clone)", "Time"));
    cell->InitTime(seconds);
    cell->GetTransform()->SetParent(container, false);
}
