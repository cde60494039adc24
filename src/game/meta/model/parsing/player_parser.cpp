/*
 * Turns the player document into the live PlayerModel and back. Parse reads the plain fields
 * itself, hands the named sections to parsers built around the matching parts of the model, and
 * ends with PlayerModel::Init, which announces the load. Serialize walks the player it is given
 * and builds a new dictionary under the same keys, leaving out some optional entries when they are
 * empty. For granted orders both directions have to agree, because PlayerModel::TakeOrder later
 * relies on their goods and times, and KeepOrder on their sequence.
 */
#include "game/meta/model/parsing/player_parser.h"

#include "game/meta/dragons/breeding/breeding_model_parser.h"
#include "game/meta/dragons/hatching/hatching_model_parser.h"
#include "game/meta/dragons/owned/dragons_model_parser.h"
#include "game/meta/economy/currencies/coins_parsers.h"
#include "game/meta/economy/resources/resource_parsers.h"
#include "game/meta/goals/goal_parsers.h"
#include "game/meta/levels/puzzle_level_parsers.h"
#include "game/meta/lives/lives_parsers.h"
#include "game/meta/map/buildings/model/building_parsers.h"
#include "game/meta/map/camera/camera_parser.h"
#include "game/meta/map/humans/human_character_parsers.h"
#include "game/meta/map/islands/island_parsers.h"
#include "game/meta/map/islands/islands_core_model.h"
#include "game/meta/missions/model/mission_parsers.h"
#include "game/meta/model/parsing/parse_utils.h"
#include "game/meta/semidurables/semidurable_parsers.h"
#include "game/meta/tutorials/model/tutorial_parsers.h"
#include "game/meta/unlocks/unlock_features_parsers.h"

using namespace Velder;
using namespace Tessaro::Attributes;

namespace {

// Parse tests for this key before reading it and Serialize writes it only when there is a value,
// so all three uses must name the same entry.
constexpr const char* kOrdersForgottenUntilKey = "granted_orders_forgotten_until";

} // namespace

// The model handle is moved into `_playerModel`, which the header declares ahead of the parsers,
// so it is set before they are built; the later initialisers must read the member, since the
// parameter has been moved from. Each parser receives the part that the player holds at this
// moment. Putting another object into, say, `_playerModel->Goals` afterwards would leave the goals
// parser with the old one.
PlayerParser::PlayerParser(Ref<PlayerModel> playerModel, Weak<ConfigModel> configModel,
                           Weak<Tessaro::ScriptEvents::IScriptEventProcessor> scriptEvents)
    : _playerModel(std::move(playerModel)),
      _goals(Make<GoalsModelParser>(_playerModel->Goals, configModel, scriptEvents, _playerModel)),
      _missions(Make<MissionsModelParser>(_playerModel->Missions, configModel)),
      _dragons(Make<DragonsModelParser>(_playerModel->Dragons, configModel)),
      _humans(Make<HumanCharactersModelParser>(_playerModel->HumanCharacters, configModel)),
      _hatching(Make<HatchingModelParser>(_playerModel->Hatching, configModel)),
      _breeding(Make<BreedingModelParser>(_playerModel->Breeding, configModel)),
      _tutorials(Make<TutorialModelParser>(_playerModel->Tutorials)),
      _lives(Make<LivesModelParser>(_playerModel->Lives, configModel)),
      _coins(Make<CoinsModelParser>(_playerModel->Coins, configModel)),
      _puzzleLevels(Make<PuzzleLevelsModelParser>(_playerModel->PuzzleLevels, configModel)),
      _unlockFeatures(Make<UnlockFeaturesModelParser>(_playerModel->UnlockFeatures)),
      _camera(Make<CameraParser>(_playerModel->Camera)),
      _buildings(Make<BuildingsCoreModelParser>(_playerModel->Buildings)),
      _islands(Make<IslandsCoreModelParser>(_playerModel->CoreIslands)),
      _semidurables(Make<SemidurableItemCollectionModelParser>(_playerModel->SemidurableItemCollection, configModel)) {}

// Defined here, where the parser headers are included; the class header only forward-declares
// those types, and releasing the handles may need them complete.
PlayerParser::~PlayerParser() = default;

// The document must be a dictionary: it is used as one without a test, unlike in
// ParseGrantedOrders. The returned handle is the player passed to the constructor, so a second
// load overwrites the first in place.
Ref<PlayerModel> PlayerParser::Parse(const AttrRef& data) {
    const Ref<AttrDic> user = data->AsDic();
    PlayerModel& player = *_playerModel;
    player.Forced = user->GetValue("forced")->ToBool();
    player.IsFirstLoading = user->GetValue("is_first_loading")->ToBool();
    player.IsMusicActive = user->GetValue("music_active")->ToBool();
    player.IsSoundEffectsActive = user->GetValue("sound_active")->ToBool();
    player.Level = user->GetValue("level")->ToInt();
    player.LevelAttempts = user->GetValue("level_attempts")->ToInt();
    player.LevelStreak = user->GetValue("level_streak")->ToInt();
    player.LastFunnelStepSent = user->GetValue("last_funnel_step_sent")->ToString();
    player.BreedingAttempts = user->GetValue("breeding_attempts")->ToInt();
    player.GrantedOrders = ParseGrantedOrders(user);
    // Absent and 0 mean different things here: absent says that no order has been dropped from the
    // record. The empty branch also clears a limit left by an earlier load.
    player.OrdersForgottenUntil = user->ContainsKey(kOrdersForgottenUntilKey)
                                      ? std::optional(user->GetValue(kOrdersForgottenUntilKey)->ToLong())
                                      : std::nullopt;

    // Whoever took the pool earlier keeps it: a later load refills it.
    const Ref<ResourcePool> resources = ResourcePoolParser().Parse(user->Get("resources"));
    if (player.Resources) {
        player.Resources->Refill(*resources);
    } else {
        player.Resources = resources;
    }

    _goals->Parse(user->Get("goals"));
    _missions->Parse(user->Get("missions"));
    _dragons->Parse(user->Get("dragons"));
    _humans->Parse(user->Get("human_characters"));
    _hatching->Parse(user->Get("hatching"));
    _breeding->Parse(user->Get("breeding"));
    _tutorials->Parse(user->Get("tutorials"));
    _lives->Parse(user->Get("lives"));
    _coins->Parse(user->Get("coins"));
    _puzzleLevels->Parse(user->Get("match3_levels"));
    _unlockFeatures->Parse(user->Get("features_unlocked"));
    _camera->Parse(user->Get("camera"));
    player.LegalVersion = user->GetValue("legal_version")->ToInt();
    _buildings->Parse(user->Get("buildings"));
    _islands->Parse(user->Get("core_islands"));
    // Anything but a list gives an empty vector, which also clears eggs kept from an earlier load.
    // Serialize leaves the entry out when no egg waits, so its absence is a normal case.
    const Ref<Attr> eggsWaiting = user->Get("core_island_eggs_waiting");
    player.CoreIslands->EggsWaiting =
        eggsWaiting && eggsWaiting->IsList() ? ParseUtils::ParseIntAttrList(eggsWaiting->AsList()) : std::vector<int>();
    _semidurables->Parse(user->Get("semidurable_items"));
    // Init hands out the pool set above, and its event reaches listeners that may read any part,
    // so parsing has to be finished by now.
    return player.Init();
}

// Null, a value that isn't a dictionary and a document without the list each give an empty result.
// The sequence of the list is kept, which PlayerModel::KeepOrder needs: it drops from the front,
// taking the first entry for the oldest.
std::vector<PlayerModel::GrantedOrder> PlayerParser::ParseGrantedOrders(const AttrRef& data) {
    std::vector<PlayerModel::GrantedOrder> granted;
    const AttrRef orders = data && data->IsDic() ? data->AsDic()->Get("granted_orders") : nullptr;
    if (!orders || !orders->IsList()) {
        return granted;
    }
    for (const AttrRef& order : orders->AsList()) {
        if (!order->IsDic()) {
            continue;
        }
        const Ref<AttrDic> entry = order->AsDic();
        // The reference points into the vector and holds only until the next emplace_back, so the
        // entry is completed within this pass.
        PlayerModel::GrantedOrder& taken =
            granted.emplace_back(entry->GetValue("order")->ToString(), entry->GetValue("product")->ToString());
        // Without a goods dictionary `Goods` stays null, which differs from an empty pool:
        // TakeOrder refuses an order whose goods are null.
        if (const AttrRef goods = entry->Get("goods"); goods && goods->IsDic()) {
            taken.Goods = ResourcePoolParser().Parse(goods);
        }
        taken.ExtraTimedItem = entry->GetValue("extra_timed_item")->ToInt();
        taken.GrantedAt = entry->GetValue("granted_at")->ToLong();
    }
    return granted;
}

// Reads from the argument, not from `_playerModel`. Parse also reads `forced` and
// `is_first_loading`, which are not written here.
Ref<Attr> PlayerParser::Serialize(const Ref<PlayerModel>& player) {
    const auto user = Make<AttrDic>();
    user->SetValue("level", player->Level);
    user->SetValue("level_attempts", player->LevelAttempts);
    user->SetValue("level_streak", player->LevelStreak);
    user->SetValue("last_funnel_step_sent", player->LastFunnelStepSent);
    user->SetValue("breeding_attempts", player->BreedingAttempts);
    // A player that has not loaded yet has no pool; an empty one stands in so that the entry is
    // written all the same.
    user->Set("resources",
              ResourcePoolParser().Serialize(player->Resources ? player->Resources : Make<ResourcePool>()));
    user->Set("missions", _missions->Serialize(player->Missions));
    user->Set("dragons", _dragons->Serialize(player->Dragons));
    user->Set("human_characters", _humans->Serialize(player->HumanCharacters));
    user->Set("hatching", _hatching->Serialize(player->Hatching));
    user->Set("breeding", _breeding->Serialize(player->Breeding));
    user->Set("goals", _goals->Serialize(player->Goals));
    user->Set("tutorials", _tutorials->Serialize(player->Tutorials));
    user->Set("lives", _lives->Serialize(player->Lives));
    user->Set("match3_levels", _puzzleLevels->Serialize(player->PuzzleLevels));
    user->Set("features_unlocked", _unlockFeatures->Serialize(player->UnlockFeatures));
    user->Set("camera", _camera->Serialize(player->Camera));
    user->Set("semidurable_items", _semidurables->Serialize(player->SemidurableItemCollection));
    user->SetValue("music_active", player->IsMusicActive);
    user->SetValue("sound_active", player->IsSoundEffectsActive);
    user->SetValue("legal_version", player->LegalVersion);
    user->Set("buildings", _buildings->Serialize(player->Buildings));
    user->Set("core_islands", _islands->Serialize(player->CoreIslands));
    if (!player->CoreIslands->EggsWaiting.empty()) {
        user->Set("core_island_eggs_waiting", Make<AttrList>(player->CoreIslands->EggsWaiting));
    }
    if (!player->GrantedOrders.empty()) {
        const auto orders = Make<AttrList>();
        for (const PlayerModel::GrantedOrder& order : player->GrantedOrders) {
            const Ref<AttrDic> entry = AttrDic::Of({{"order", order.OrderId}, {"product", order.ProductId}});
            if (order.Goods) {
                entry->Set("goods", ResourcePoolParser().Serialize(order.Goods));
            }
            // Zero values are left out of the entry, yet ParseGrantedOrders asks for them
            // regardless, so the round trip counts on a missing number being read as 0.
            if (order.ExtraTimedItem >= 1) {
                entry->SetValue("extra_timed_item", order.ExtraTimedItem);
            }
            if (order.GrantedAt != 0) {
                entry->SetValue("granted_at", order.GrantedAt);
            }
            orders->Add(entry);
        }
        user->Set("granted_orders", orders);
    }
    // A stored 0 would come back as a real limit: TakeOrder would then refuse an order with
    // GrantedAt 0, since 0 <= 0, while without a limit its time does not matter.
    if (player->OrdersForgottenUntil) {
        user->SetValue(kOrdersForgottenUntilKey, *player->OrdersForgottenUntil);
    }
    return user;
}
