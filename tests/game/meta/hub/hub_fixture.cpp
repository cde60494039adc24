/*
 * Loads a complete game for the hub tests and hands back its PlayerManager. Hub joins the shipped
 * configuration, the player's JSON and the chosen core variant into one attribute tree and has the
 * registered parser read it. RecordedHub first installs a binding that puts a recording tracker
 * behind TrackManager, and Resources filters what that tracker wrote down.
 */
#include "hub_fixture.h"

#include "engine/assets/resources.h"
#include "engine/core/asset.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/resolution_container.h"
#include "framework/core/dependency/services.h"
#include "framework/data/attributes/attr_obj_parser.h"
#include "framework/data/json/json_attr_parser.h"
#include "game/meta/analytics/track_manager.h"
#include "game/meta/model/game_model.h"

#include <algorithm>
#include <iterator>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Attributes;

namespace Testing {
namespace {

/// Has the game's analytics written down instead of sent.
struct RecordedAnalyticsInstaller final : Dependency::Installer {
    explicit RecordedAnalyticsInstaller(Ref<RecordingTracker> tracker) : _tracker(std::move(tracker)) {}

    void InstallBindings(Dependency::IBindingContainer& container) override {
        // One step above normal priority, so that this binding is preferred to one made at normal
        // priority.
        container.Bind<TrackManager>(Dependency::NormalBindingPriority + 1)
            .ToMethod([tracker = _tracker](Dependency::IResolutionContainer& services) {
                // GameModel is resolved only when a TrackManager is asked for, because the
                // installer runs before Hub has parsed the game. The lambda keeps its own
                // reference to the tracker.
                return Make<TrackManager>(tracker, nullptr, services.Resolve<GameModel>());
            });
    }

    Ref<RecordingTracker> _tracker;
};

} // namespace

Ref<PlayerManager> PlayerManagerTest::Hub(const std::string& player, const std::string& core) {
    const auto game = Make<AttrDic>();
    game->Set("config", JsonAttrParser().ParseString(Velder::Resources::Load<TextAsset>("game")->text));
    game->Set("user", JsonAttrParser().ParseString(player));
    game->Set("ab_resolutions", AttrDic::Of({{"core", core}}));
    // The parsed model is not used directly. The parse has to come before PlayerManager is
    // resolved, so that the hub finds the loaded state.
    Dependency::Services::Resolve<IAttrObjParser<Ref<GameModel>>>()->Parse(game);
    return Dependency::Services::Resolve<PlayerManager>();
}

Ref<PlayerManager> RecordedHubTest::RecordedHub(const std::string& player) {
    // Must come before Hub, which resolves the PlayerManager; analytics bound afterwards could
    // miss the records of loading.
    Dependency::Services::Instance()->Install(Make<RecordedAnalyticsInstaller>(tracker));
    return Hub(player);
}

std::vector<std::string> RecordedHubTest::Resources() const {
    std::vector<std::string> records;
    // The prefix ends in a space, so only records of the kind "resource" pass and others, such as
    // "level.end", are left out. The order is kept.
    std::ranges::copy_if(tracker->Events, std::back_inserter(records),
                         [](const std::string& event) { return event.starts_with("resource "); });
    return records;
}

} // namespace Testing
