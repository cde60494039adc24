/*
 * Registers the board's tuning fields, empties the board's events and builds the links to the
 * app's store page. The events are static and outlive any one Project, so their listeners go only
 * when they are removed or ClearDelegates is called.
 */
#include "game/match3/session/project.h"

#include "engine/core/application.h"
#include "engine/core/random.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/format.h"
#include "game/match3/hud/item_counter.h"
#include "game/match3/view/meshes/slot_renderer.h"

namespace {

constexpr const char* FallbackAppLink = "https://zarn.game/";

} // namespace

void Project::Describe(Velder::TypeBuilder<Project>& type) {
    // The strings are the registered names and don't follow a renamed member; their spelling is
    // kept apart from the code's.
    type.Field("chip_acceleration", &Project::chip_acceleration);
    type.Field("chip_max_velocity", &Project::chip_max_velocity);
    type.Field("chip_start_velosity", &Project::chip_start_velosity);
    type.Field("explosion_multiplier", &Project::explosion_multiplier);
    type.Field("refilling_time", &Project::refilling_time);
    type.Field("dailyreward_hour", &Project::dailyreward_hour);
    type.Field("slot_offset", &Project::slot_offset);
    type.Field("music_volume_max", &Project::music_volume_max);
    type.Field("iosAppID", &Project::iosAppID);
    type.Field("hintSlotRenderer", &Project::hintSlotRenderer);
}
VELDER_REGISTER(Project);

// A new board event has to be added here too, or its listeners stay on into the next level.
void Project::ClearDelegates() {
    onSlotContentDestroyed.Clear();
    onSomeContentDestroyed.Clear();
    onSlotContentPrepareToDestroy.Clear();
    onSlotContentAdded.Clear();
    onStartWaitingNextMove.Clear();
    onLevelCreate.Clear();
    onLevelStart.Clear();
    onSwapSuccess.Clear();
    onSwapStart.Clear();
    onTargetCountersUpdated.Clear();
    onTutorialClicked.Clear();
    onChipLand.Clear();
    onHitSolution.Clear();
    onChangeLayer.Clear();
    onPlayingModeChanged.Clear();
    onBoosterActive.Clear();
    onCompletedLevel.Clear();
    onDisableInput.Clear();
}

float Project::SlotOffset() {
    const Velder::Ref<Project> project = main;
    return project ? project->slot_offset : defaultSlotOffset;
}

// Differs from SlotOffset only when there is no project: a cell three steps out is then drawn at
// 3, where SlotOffset would put it at 2.1.
float Project::DrawnSlotOffset() {
    const Velder::Ref<Project> project = main;
    return project ? project->slot_offset : 1.f;
}

// Only Android gets a store page here. An iPhone gets the fallback, though InternalAppLink has a
// link of its own for it.
std::string Project::StoreAppLink() const {
    const Velder::ApplicationSettings& application = Velder::Application::Settings();
    if (application.platform == Velder::RuntimePlatform::Android) {
        return Velder::Format("https://play.google.com/store/apps/details?id={0}", application.identifier);
    }
    return FallbackAppLink;
}

std::string Project::InternalAppLink() const {
    const Velder::ApplicationSettings& application = Velder::Application::Settings();
    switch (application.platform) {
    case Velder::RuntimePlatform::IPhonePlayer:
        return Velder::Format("itms-apps://itunes.apple.com/app/id{0}", iosAppID);
    case Velder::RuntimePlatform::Android:
        return Velder::Format("market://details?id={0}", application.identifier);
    default:
        return FallbackAppLink;
    }
}

void Project::Awake() {
    // Each load of the board scene gives the levels' colours a new seed.
    randomSeed = Velder::Random::Range(9, 999);
}

void Project::Update() {
    update.Raise();
}

// This event belongs to ItemCounter and is not among those that ClearDelegates empties.
void Project::OnDestroy() {
    ItemCounter::refresh.Clear();
}
