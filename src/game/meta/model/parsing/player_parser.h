#pragma once

#include "game/meta/model/parsing/model_parser.h"
#include "game/meta/model/player_model.h"

class BreedingModelParser;
class BuildingsCoreModelParser;
class CameraParser;
class CoinsModelParser;
class DragonsModelParser;
class GoalsModelParser;
class HatchingModelParser;
class HumanCharactersModelParser;
class IslandsCoreModelParser;
class LivesModelParser;
class MissionsModelParser;
class PuzzleLevelsModelParser;
class SemidurableItemCollectionModelParser;
class TutorialModelParser;
class UnlockFeaturesModelParser;

namespace Tessaro::ScriptEvents {
class IScriptEventProcessor;
}

/// Reads the player document into the one player model, and writes it back. Each feature's part is read by that
/// feature's parser, which refills the model that the player already holds.
class PlayerParser final : public TwoWayModelParser<PlayerModel> {
public:
    PlayerParser(Velder::Ref<PlayerModel> playerModel, Velder::Weak<ConfigModel> configModel,
                 Velder::Weak<Tessaro::ScriptEvents::IScriptEventProcessor> scriptEvents);
    ~PlayerParser() override;

    Velder::Ref<PlayerModel> Parse(const AttrRef& data) override;
    AttrRef Serialize(const Velder::Ref<PlayerModel>& player) override;

    /// The orders granted into a player document, from its "granted_orders"; none where it has no such list.
    static std::vector<PlayerModel::GrantedOrder> ParseGrantedOrders(const AttrRef& data);

private:
    Velder::Ref<PlayerModel> _playerModel;
    Velder::Ref<GoalsModelParser> _goals;
    Velder::Ref<MissionsModelParser> _missions;
    Velder::Ref<DragonsModelParser> _dragons;
    Velder::Ref<HumanCharactersModelParser> _humans;
    Velder::Ref<HatchingModelParser> _hatching;
    Velder::Ref<BreedingModelParser> _breeding;
    Velder::Ref<TutorialModelParser> _tutorials;
    Velder::Ref<LivesModelParser> _lives;
    Velder::Ref<CoinsModelParser> _coins;
    Velder::Ref<PuzzleLevelsModelParser> _puzzleLevels;
    Velder::Ref<UnlockFeaturesModelParser> _unlockFeatures;
    Velder::Ref<CameraParser> _camera;
    Velder::Ref<BuildingsCoreModelParser> _buildings;
    Velder::Ref<IslandsCoreModelParser> _islands;
    Velder::Ref<SemidurableItemCollectionModelParser> _semidurables;
};
