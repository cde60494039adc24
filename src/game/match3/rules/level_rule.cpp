/*
 * Drives a level from the creation of its field to the win or the loss as a machine of playing
 * modes written in coroutines. Session sets the board up and then steps one pipeline per mode,
 * made of a pre, a middle and a post stage; a mode yielded by a stage replaces the pipeline, and
 * other yields go on to the engine. A move usually leads from Wait through Matching and Gravity
 * until the board is quiet, then through Reaction, Shuffle, TargetChecking and ResourceChecking
 * back to Wait. The stages share mode, the reactors, the match dates and SessionInfo::current. A
 * pipeline that ends without naming a mode ends the session.
 */
#include "game/match3/rules/level_rule.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/debug.h"
#include "engine/core/preferences.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/canvas/canvas.h"
#include "framework/core/dependency/services.h"
#include "framework/device/locale/localization.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/generators/slot_generator.h"
#include "game/match3/chips/chip_markers.h"
#include "game/match3/effects/players/content_sound.h"
#include "game/match3/effects/players/feedback.h"
#include "game/match3/goals/panel/c_panel.h"
#include "game/match3/hud/boosters/booster_assistant.h"
#include "game/match3/hud/boosters/complete_bonus.h"
#include "game/match3/hud/debug_panel.h"
#include "game/match3/hud/ui_assistant.h"
#include "game/match3/kit/utils/collection_utils.h"
#include "game/match3/kit/utils/routine_utils.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/levels/level_design.h"
#include "game/match3/pieces/blockers/blocker_capabilities.h"
#include "game/match3/popups/match3_popup_utils.h"
#include "game/match3/rules/control_assistant.h"
#include "game/match3/rules/match_three_swap_rule.h"
#include "game/match3/rules/routine_stepper.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_assistant.h"
#include "game/match3/session/session_info.h"
#include "game/match3/view/camera/game_camera.h"
#include "game/match3/view/meshes/slot_renderer.h"
#include "game/meta/economy/currencies/coins_manager.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/levels/puzzle_levels_type_model.h"
#include "game/meta/lives/lives_manager.h"
#include "game/meta/model/config_model.h"
#include "game/meta/model/player_model.h"
#include "game/meta/navigation/scene_transition_manager.h"

using namespace Velder;
using Tessaro::Dependency::Services;

namespace {

// The list is built at the first call, so a kind can be registered even while other static objects
// are still being initialised.
std::vector<std::function<Ref<Reaction>()>>& ReactionKinds() {
    static std::vector<std::function<Ref<Reaction>()>> kinds;
    return kinds;
}

// The mode's number is the index, so the names must keep the order of PlayingMode, and a new mode
// needs its name here or the read runs past the end of the array.
const char* ModeName(PlayingMode mode) {
    static const char* const names[] = {"NA",       "Wait",           "Matching", "Gravity",
                                        "Reaction", "TargetChecking", "Shuffle",  "ResourceChecking",
                                        "Bonus",    "YouWin",         "YouLose",  "Booster"};
    return names[static_cast<int>(mode)];
}

bool UIPanelAnimates() {
    return CPanel::uiAnimation > 0;
}

/// A chip that stands in its cell as a chip, in one of the six colours, and may be dealt anew. A swap that still
/// runs through a cell puts its own chips back there at its end, so its cells keep theirs.
bool IsShuffleCandidate(const Ref<Slot>& slot) {
    const Ref<ISlotContent> content = slot->GetCurrentContent();
    const Ref<IChip> chip = content.As<IChip>();
    return chip && !slot->swapping && ItemColorUtils::IsPhysicalColor(slot->GetColor()) && chip.Is<IShuffled>() &&
           !chip.Is<INotInteractuable>();
}

/// A level of the player's takes its moves from the levels' table where that gives some; one from the level editor
/// keeps the design's.
void TakeConfiguredMoves(const Ref<SessionInfo>& session) {
    if (LevelAssistant::fromLevelEditor) {
        return;
    }
    const Ref<ConfigModel> config = Services::Resolve<ConfigModel>({}, nullptr);
    if (!config || !config->PuzzleLevels) {
        return;
    }
    if (const Ref<PuzzleLevelTypeModel> row = config->PuzzleLevels->GetPuzzleLevelById(session->Level());
        row && row->Moves > 0) {
        session->SetMovesByConfig(row->Moves);
    }
}

} // namespace

// Reactions

void Reaction::RegisterKind(std::function<Ref<Reaction>()> factory) {
    ReactionKinds().push_back(std::move(factory));
}

// Makes a fresh reaction of each registered kind and keeps the suitable ones, lowest priority
// number first. The sort is stable, so equals stay in the order of registration: priorities 2, 1,
// 1 become 1, 1, 2 with the two ones in their old order.
std::vector<Ref<Reaction>> Reaction::GetReactions() {
    std::vector<Ref<Reaction>> found;
    for (const auto& make : ReactionKinds()) {
        if (Ref<Reaction> reaction = make(); reaction && reaction->IsSuitable()) {
            found.push_back(reaction);
        }
    }
    std::ranges::stable_sort(found, {}, [](const Ref<Reaction>& reaction) { return reaction->GetPriority(); });
    return found;
}

// The parameter has been moved from by the time the logic is made, hence this->provider. Members
// are initialised in the order of their declaration, so provider must be declared before _logic.
LevelRule::Reactor::Reactor(IReactionProvider::ReactorLogic provider, Ref<Reaction> reaction)
    : reaction(std::move(reaction)), provider(std::move(provider)), _logic(this->provider()) {}

// The order of this list is the order in which ReactionPre runs it: the rule's own reactions by
// priority, then those that the session provides. The latter carry a null reaction, which keeps
// them out of the filter by type.
std::vector<LevelRule::Reactor> LevelRule::GenerateRectionList(LevelRule& rule) {
    std::vector<Reactor> list;
    for (const Ref<Reaction>& reaction : rule.reactions) {
        list.emplace_back([reaction] { return reaction->React(); }, reaction);
    }
    if (const Ref<SessionInfo> session = SessionInfo::current) {
        for (const Ref<IReactionProvider>& provider : session->GetReactions()) {
            list.emplace_back(provider->GetReactorLogic(), nullptr);
        }
    }
    return list;
}

// Set-up and the simple operations

void LevelRule::Describe(TypeBuilder<LevelRule>& type) {
    type.Field("movesOfferCount", &LevelRule::movesOfferCount);
    type.Field("slotRenderer", &LevelRule::slotRenderer);
    type.Field("soundTrack", &LevelRule::soundTrack);
}

void LevelRule::Initialize() {
    ILiveContent::Initialize();
    sound = GetComponent<ContentSound>();
    if (const Ref<PlayerManager> hub = Services::Resolve<PlayerManager>({}, nullptr)) {
        _playerManager = hub;
        _coinsManager = hub->CoinsManager;
        _livesManager = hub->LivesManager;
        if (const Ref<CoinsManager> coins = _coinsManager) {
            // Replaces the value that came from the described field, which therefore counts only
            // where there is no hub or no coins manager.
            movesOfferCount = coins->MovementsExtraBuy();
        }
    }
    _localization = Services::Resolve<Tessaro::Locale::Localization>({}, nullptr);
    if (const Ref<Canvas> canvas = Entity()->GetComponentInChildren<Canvas>(true)) {
        canvas->SetWorldCamera(GameCamera::camera);
    }
}

std::vector<std::string> LevelRule::RequriedLocalizationKeys() const {
    return {"no-more-moves/title", "no-more-moves/description", "no-more-moves/continue", "no-more-moves/break"};
}

Routine LevelRule::SessionModes(PlayingMode) {
    co_return;
}

void LevelRule::Run() {
    StartRoutine(Session());
    if (const Ref<ControlAssistant> control = ControlAssistant::main) {
        control->SetRule(this);
    }
}

// An aiming booster's mode hides the rule's own. While it is set, the rule does not appear to be
// in Wait, so SetMode refuses changes and WaitPost stops waiting.
PlayingMode LevelRule::GetMode() const {
    if (const Ref<BoosterAssistant> boosters = BoosterAssistant::main; boosters && boosters->boosterMode) {
        return *boosters->boosterMode;
    }
    return mode;
}

// A change is taken only while the rule waits for a move; in any other phase the request is
// dropped, not queued. WaitPost then finds the new mode and yields it to Session.
void LevelRule::SetMode(PlayingMode newMode) {
    if (newMode == mode || GetMode() != PlayingMode::Wait) {
        return;
    }
    mode = newMode;
    Project::onPlayingModeChanged.Raise(newMode);
}

bool LevelRule::IsFinishedMode() const {
    return _stateLevelComplete == StateLevelComplete::EXPLOTING_FIRST_POWERUPS || GetMode() == PlayingMode::Bonus;
}

// Outside Wait this leaves the mode alone. No event is raised here: WaitPost sees the changed mode
// and yields it, and Session announces it on entering. Fail works the same way.
void LevelRule::Complete() {
    DisablePreboosters();
    if (mode == PlayingMode::Wait) {
        mode = PlayingMode::YouWin;
    }
}

void LevelRule::Fail() {
    DisablePreboosters();
    if (mode == PlayingMode::Wait) {
        mode = PlayingMode::YouLose;
    }
}

void LevelRule::Update() {
    if (DebugPanel::main) {
        DebugPanel::Log("Session", "Mode", ModeName(GetMode()));
    }
    RemoveChipsWithoutCell();
}

void LevelRule::RemoveChipsWithoutCell() {
    const Ref<SessionInfo>& session = SessionInfo::current;
    if (!session || !session->isPlaying) {
        _withoutCell.clear();
        return;
    }
    // A chip whose cell was given to another chip while it still travelled towards it moves on for ever: with no
    // cell it never comes to rest, and the board, which waits for every chip to rest, would never go on. Only a
    // fault elsewhere leaves a chip so; it is told once, and the chip leaves the board as one that loses its cell
    // at rest does. A chip handed from one cell to another is without a cell for no longer than a moment.
    constexpr float grace = 0.25f;
    const float now = Time::Now();
    // This looks at every live piece in every frame, and nearly every chip is in its cell: those are passed over
    // before any handle to them is made.
    std::vector<Ref<IChip>> astray;
    for (const Ref<ILiveContent>& content : ILiveContent::all) {
        if (const IChip* chip = content ? Velder::Cast<IChip>(content.Get()) : nullptr;
            chip && chip->falling && !chip->slot && !chip->destroying) {
            astray.push_back(content.As<IChip>());
        }
    }
    // The list is built anew each frame, so a chip that finds a cell in between loses its old time
    // and would start from zero if it strayed again. One first seen at 5.00 is kept at 5.20 and
    // killed at the first frame from 5.25 on. The stored pointers are only compared, never
    // followed, so an entry may outlive its chip.
    std::vector<std::pair<const IChip*, float>> seen;
    for (const Ref<IChip>& chip : astray) {
        const auto known =
            std::ranges::find_if(_withoutCell, [&](const auto& entry) { return entry.first == chip.Get(); });
        const float since = known != _withoutCell.end() ? known->second : now;
        if (now - since < grace) {
            seen.emplace_back(chip.Get(), since);
            continue;
        }
        if (!std::exchange(_toldOfChipWithoutCell, true)) {
            Debug::LogError("A " + chip->Name() + " moved without a cell and was taken off the board");
        }
        chip->Kill();
    }
    _withoutCell = std::move(seen);
}

// Shuffle

bool LevelRule::Shuffle(bool immediate) {
    // Deals the candidates' chips at random over the same cells, up to 100 times, until the board
    // has no ready match but at least one move. The two lists are filled in pairs, so their
    // indices agree. On failure the chips stay as the last attempt dealt them, and the caller has
    // to decide what follows.
    std::vector<Ref<Slot>> cells;
    std::vector<Ref<IChip>> chips;
    for (const auto& [position, slot] : Slot::all) {
        if (slot && IsShuffleCandidate(slot)) {
            const Ref<IChip> chip = slot->Chip();
            chip.As<IShuffled>()->hasShuffled = true;
            chip->SetOrderInLayer(true, 50);
            cells.push_back(slot);
            chips.push_back(chip);
        }
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (const Ref<IChip>& chip : chips) {
            chip->ParentRemove();
        }
        const std::vector<Ref<IChip>> dealt = Ondrel::GameCore::Utils::Unsort(chips);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            cells[i]->SetChip(dealt[i]);
        }
        if (!IsThereAnySolutions() && IsThereAnyMoves()) {
            // An immediate shuffle puts the chips straight into the middle of their cells;
            // otherwise their positions are left as they are here.
            if (immediate) {
                for (const Ref<IChip>& chip : dealt) {
                    chip->GetTransform()->SetLocalPosition(Vector3::Zero);
                }
            }
            return true;
        }
    }
    return false;
}

// The session

Routine LevelRule::Session() {
    Project::onCompletedLevel.Add(this, &LevelRule::OnCompletedLevel);
    // The mark is good for one level: it is deleted once read, so the next level is not taken for
    // one from the editor. TakeConfiguredMoves depends on it and so has to come after.
    LevelAssistant::fromLevelEditor = Preferences::GetInt("LevelFromEditor") > 0;
    Preferences::DeleteKey("LevelFromEditor");
    const Ref<SessionInfo> session = SessionInfo::current;
    TakeConfiguredMoves(session);
    reactions = Reaction::GetReactions();

    co_yield WaitWhile(&UIPanelAnimates);
    if (const Ref<FieldAssistant> field = FieldAssistant::main) {
        co_yield field->CreateField();
    }
    // A fresh field may offer no move at all. It is dealt anew at once, without the messages of
    // ShufflePre, because the transition screen is only removed further down.
    if (!IsThereAnyMoves()) {
        Debug::Log("There is no any moves");
        Shuffle(true);
    }
    if (const Ref<UIAssistant> hud = UIAssistant::main) {
        hud->ShowMainPanel(false);
    }
    co_yield WaitWhile(&UIPanelAnimates);
    Project::onLevelCreate.Raise();
    co_yield NextFrame{};
    if (const Ref<GameCamera> camera = GameCamera::main) {
        camera->SetField();
    }
    if (const Ref<SceneTransitionManager> transitions = Services::Resolve<SceneTransitionManager>({}, nullptr)) {
        transitions->RemoveTransitionScreen();
    }
    co_yield WaitWhile([] {
        const Ref<GameCamera> camera = GameCamera::main;
        return camera && camera->animate;
    });
    co_yield WaitWhile(&UIPanelAnimates);
    // The first mode is Gravity, so the board comes to rest and its matches are resolved before
    // the player gets the first move.
    mode = PlayingMode::Gravity;
    co_yield NextFrame{};

    session->DeepIndexUpdate(true);
    Project::onLevelStart.Raise();
    SendFunnel();
    // From here on ControlAssistant passes input to the rule and RemoveChipsWithoutCell watches
    // the board; both stand idle while this is false.
    session->isPlaying = true;
    StartRoutine(ActivateBoosters());

    auto pipeline = std::make_unique<RoutineStepper>(SessionPipeline(mode));
    // The mode is taken by value because the caller's pointer may lead into the pipeline that is
    // replaced here. The mode is set before the event, so listeners that ask for it get the new
    // one. The old pipeline is destroyed, so nothing written after the yield of a mode runs.
    const auto enter = [&](PlayingMode next) {
        mode = next;
        Project::onPlayingModeChanged.Raise(mode);
        pipeline = std::make_unique<RoutineStepper>(SessionPipeline(mode));
    };
    // A change of mode costs no frame: the loop steps the new pipeline at once. Only other yields,
    // such as NextFrame, are handed to the engine.
    while (pipeline->MoveNext()) {
        if (const PlayingMode* next = pipeline->As<PlayingMode>(); next && *next != PlayingMode::NA) {
            enter(*next);
        } else if (!next && GetMode() == PlayingMode::Wait && !ISlotContent::gravityLockers.empty()) {
            // Something began to hold gravity while the rule waited, with no mode asked for. The
            // wait is cut short so that MatchingPost can see it through and let the board fall.
            enter(PlayingMode::Matching);
        } else {
            co_yield Yielded(pipeline->Current());
        }
    }

    session->isPlaying = false;
    if (const Ref<FieldAssistant> field = FieldAssistant::main) {
        field->RemoveField();
    }
    mode = PlayingMode::NA;
}

// A mode yielded by an early stage keeps the later ones from running. ResourceChecking, for one,
// always decides in its pre stage.
Routine LevelRule::SessionPipeline(PlayingMode pipelineMode) {
    co_yield PreSessionModes(pipelineMode);
    co_yield SessionModes(pipelineMode);
    co_yield PostSessionModes(pipelineMode);
}

Routine LevelRule::PreSessionModes(PlayingMode pipelineMode) {
    switch (pipelineMode) {
    case PlayingMode::Wait:
        Project::onStartWaitingNextMove.Raise();
        // This is the count that one spent move will leave. With 20 moves at the wait it is 19, so
        // ReactionPre lets the Move reactions in only if the count has become 19; an action that
        // spends no move leaves 20 and wakes the Match reactions alone.
        eachMoveReaction = SessionInfo::current->GetMovesCount() - 1;
        // The list is refilled at each wait, because ReactionPre uses it up during the round.
        reactors = GenerateRectionList(*this);
        break;
    case PlayingMode::Matching:
        // MatchingPost compares this with matchDate to learn whether a match was made during this
        // phase.
        startMatchingDate = matchDate;
        break;
    case PlayingMode::Reaction:
        co_yield ReactionPre();
        break;
    case PlayingMode::TargetChecking:
        co_yield TargetCheckingPre();
        break;
    case PlayingMode::Shuffle:
        co_yield ShufflePre();
        break;
    case PlayingMode::ResourceChecking:
        co_yield ResourceCheckingPre();
        break;
    case PlayingMode::Bonus:
        co_yield BonusPre();
        break;
    case PlayingMode::YouWin:
        co_yield YouWinPre();
        break;
    case PlayingMode::YouLose:
        co_yield YouLosePre();
        break;
    default:
        break;
    }
}

// A mode that is missing here has to name its successor in an earlier stage. YouWin and YouLose
// name none, and that is how the session ends.
Routine LevelRule::PostSessionModes(PlayingMode pipelineMode) {
    switch (pipelineMode) {
    case PlayingMode::Wait:
        co_yield WaitPost();
        break;
    case PlayingMode::Matching:
        co_yield MatchingPost();
        break;
    case PlayingMode::Gravity:
        co_yield GravityPost();
        break;
    case PlayingMode::TargetChecking:
        co_yield TargetCheckingPost();
        break;
    default:
        break;
    }
}

Routine LevelRule::WaitPost() {
    while (GetMode() == PlayingMode::Wait) {
        co_yield NextFrame{};
    }
    // GetMode rather than mode, so that a booster that starts to aim takes the rule into its own
    // mode.
    co_yield GetMode();
}

Routine LevelRule::MatchingPost() {
    bool blocked = false;
    float quiet = 0;
    // Waits until nothing has held gravity for more than 0.025 seconds on end. With frames of
    // 0.016 seconds the first quiet one gives 0.016 and the second 0.032, which ends the wait; a
    // new locker sets the count back to zero.
    do {
        if (!ISlotContent::gravityLockers.empty()) {
            blocked = true;
            quiet = 0;
            // A locker that is gone leaves an empty handle behind. Without this the set would
            // never become empty and the phase would not end.
            std::erase_if(ISlotContent::gravityLockers, [](const Ref<ILiveContent>& locker) { return !locker; });
        } else {
            quiet += Time::DeltaTime();
        }
        co_yield NextFrame{};
    } while (quiet <= 0.025f);
    // A held board or a new match may have opened gaps, so the pieces must fall first. Reactions
    // get their turn only after a phase in which nothing happened and no fall was asked for.
    if (blocked || matchDate != startMatchingDate) {
        co_yield PlayingMode::Gravity;
    } else {
        co_yield forceGravity ? PlayingMode::Gravity : PlayingMode::Reaction;
    }
}

Routine LevelRule::GravityPost() {
    co_yield NextFrame{};
    co_yield Make<Ondrel::GameCore::WaitWithDelay>(
        [] {
            // An open cell with a generator and no chip is about to receive one, so the board is
            // not at rest even if no chip falls at this moment.
            const bool generatorWaits = ILiveContent::Contains<SlotGenerator>([](const Ref<SlotGenerator>& generator) {
                return generator->slot && !generator->slot->block && !generator->slot->Chip();
            });
            const bool chipFalls = ILiveContent::Contains<IChip>([](const Ref<IChip>& chip) { return chip->falling; });
            return !generatorWaits && !chipFalls;
        },
        0.1f);
    // Cleared before the return to Matching; left set, it would send a quiet board back to Gravity
    // again and again. Matching always follows, since fallen pieces may form new matches.
    forceGravity = false;
    co_yield PlayingMode::Matching;
}

Routine LevelRule::ReactionPre() {
    ReactionType wanted = ReactionType::Match;
    if (eachMoveReaction == SessionInfo::current->GetMovesCount()) {
        wanted = wanted | ReactionType::Move;
    }
    // Reactors of a type that this round does not want are gone until the next wait refills the
    // list.
    std::erase_if(reactors, [&](const Reactor& reactor) {
        return reactor.reaction && !SharesFlag(reactor.reaction->GetReactionType(), wanted);
    });
    if (reactors.empty()) {
        co_yield PlayingMode::Shuffle;
        co_return;
    }
    // Runs only the first reactor on each visit. A logic that yields no result counts as Complete;
    // of several results the last one holds.
    ReactionResult result = ReactionResult::Complete;
    RoutineStepper logic(reactors.front().logic());
    while (logic.MoveNext()) {
        if (const ReactionResult* yielded = logic.As<ReactionResult>()) {
            result = *yielded;
        } else {
            co_yield Yielded(logic.Current());
        }
    }
    // The list is changed before the yield because nothing after it runs. Gravity drops the
    // reactor and lets the board settle, GravityAndRepeate resets it and keeps it first for
    // another go after the fall, and Complete moves straight on to the next one.
    switch (result) {
    case ReactionResult::Gravity:
        reactors.erase(reactors.begin());
        co_yield PlayingMode::Gravity;
        break;
    case ReactionResult::GravityAndRepeate:
        reactors.front().Reset();
        co_yield PlayingMode::Gravity;
        break;
    case ReactionResult::Complete:
        reactors.erase(reactors.begin());
        co_yield PlayingMode::Reaction;
        break;
    }
}

// The order decides: a failed target is tested before a complete one, so a level that is both is
// lost. A complete target yields no mode here and leaves the choice to the later stages.
Routine LevelRule::TargetCheckingPre() {
    const Ref<SessionInfo> session = SessionInfo::current;
    if (session->left) {
        co_yield PlayingMode::Wait;
    } else if (session->IsFaildedTarget()) {
        co_yield PlayingMode::YouLose;
    } else if (session->IsCompleteTarget(true)) {
        co_return;
    } else if (session->DeepIndexUpdate(false)) {
        co_yield PlayingMode::Matching;
    } else {
        co_yield PlayingMode::ResourceChecking;
    }
}

// Each round without reactors left comes through here, so a board that still has moves simply
// passes on to TargetChecking.
Routine LevelRule::ShufflePre() {
    if (IsThereAnyMoves() || _inputDisabled || SessionInfo::current->left) {
        co_yield PlayingMode::TargetChecking;
        co_return;
    }
    if (const Ref<GameCamera> camera = GameCamera::main; camera && camera->IsMoving) {
        co_yield WaitSeconds{0.1f};
        co_yield PlayingMode::TargetChecking;
        co_return;
    }
    const Ref<SessionInfo> session = SessionInfo::current;
    co_yield WaitSeconds{1};
    // With the target already complete the board is still dealt anew, but without messages, and it
    // does not add to the reshuffle count.
    if (!session->IsCompleteTarget(true)) {
        if (Feedback::main && _localization) {
            Feedback::Play(_localization->Get("LID_MATCH3_NO_MOVES"));
        }
        co_yield WaitSeconds{1};
        if (Feedback::main && _localization) {
            Feedback::Play(_localization->Get("LID_MATCH3_RESHUFFLE"));
        }
        co_yield WaitSeconds{1};
        ++session->reshuffleCount;
    }
    if (Shuffle(false)) {
        if (sound) {
            sound->Play("Shuffle");
        }
    } else if (!session->IsCompleteTarget(true)) {
        // No deal out of the hundred would do. That loses the level only while the target is still
        // open.
        co_yield PlayingMode::YouLose;
        co_return;
    }
    co_yield WaitSeconds{0.1f};
    co_yield PlayingMode::TargetChecking;
}

Routine LevelRule::ResourceCheckingPre() {
    const Ref<SessionInfo> session = SessionInfo::current;
    if (session->GetMovesCount() >= 1) {
        co_yield PlayingMode::Wait;
    } else if (movesOfferCount >= 1) {
        // Set before the offer and taken back only if it brought moves. If it did not, YouLosePre
        // finds it set and opens no retry popup after the offer.
        replayLevelShown = true;
        co_yield NoMoreMoves();
        if (session->GetMovesCount() < 1) {
            co_yield PlayingMode::YouLose;
        } else {
            replayLevelShown = false;
            co_yield PlayingMode::Wait;
        }
    } else {
        co_yield PlayingMode::YouLose;
    }
}

Routine LevelRule::BonusPre() {
    if (const Ref<MatchThreeSwapRule> swapRule = Ref<LevelRule>(this).As<MatchThreeSwapRule>()) {
        StartRoutine(swapRule->MatchSolutionsDuringGravity());
    }
    // A design without a bonus wins at once; an empty reference would stand for the first bonus of the registry.
    if (!bonus && SessionInfo::current->design->bonus) {
        bonus = Content::Emit<CompleteBonus>(SessionInfo::current->design->bonus);
    }
    if (!bonus || bonus->IsComplete()) {
        co_yield PlayingMode::YouWin;
        co_return;
    }
    co_yield bonus->Logic();
    co_yield PlayingMode::Gravity;
}

Routine LevelRule::YouWinPre() {
    if (const Ref<GameCamera> camera = GameCamera::main) {
        co_yield camera->HideFieldRoutine();
    }
    // Session has already announced YouWin on entering the mode, so listeners have heard of it
    // before the delegates are cleared.
    Project::ClearDelegates();
    if (sound) {
        sound->Play("YouWin");
    }
    Preferences::SetInt("FirstPass", 1);
    co_yield NextFrame{};
    co_yield WaitWhile(&UIPanelAnimates);
    co_yield NextFrame{};
    if (const Ref<UIAssistant> hud = UIAssistant::main) {
        hud->ShowWinScreen();
    }
}

Routine LevelRule::YouLosePre() {
    if (const Ref<GameCamera> camera = GameCamera::main) {
        co_yield camera->HideFieldRoutine();
    }
    Project::ClearDelegates();
    if (sound) {
        sound->Play("YouLose");
    }
    co_yield NextFrame{};
    co_yield WaitWhile(&UIPanelAnimates);
    // The offer of moves was already shown and brought none, so the session ends here without the
    // booking and the popup below.
    if (replayLevelShown) {
        co_return;
    }
    const Ref<SessionInfo> session = SessionInfo::current;
    const Ref<PlayerManager> hub = _playerManager;
    // A loss by the clock, by a stuck board or without an offer must still be booked, or the next launch takes the
    // level for one that the application quit in the middle of.
    if (const Ref<LivesManager> lives = _livesManager; hub && lives && lives->WasMatch3Started()) {
        hub->FinishPlaying(session->Level(), "Lose", true);
    }
    replayLevelShown = true;
    const Ref<SessionAssistant> owner = SessionAssistant::main;
    if (!hub || !owner) {
        co_return;
    }
    const Ref<Tessaro::GUIControl::UIStackController> stack = owner->UIStackController;
    // A false result means that no retry popup opened. The player model is then marked for the
    // lack of hearts and the player goes back to the map.
    if (!Match3MapUtils::OpenStartMatch3Popup(hub, _localization, stack, "Retry", session->Level(), true, nullptr)) {
        if (const Ref<PlayerModel> player = hub->PlayerModel) {
            player->NotEnoughHeartsAfterLevel = true;
        }
        // Only a screen that stands there goes: a stack popped empty asks whether to close the game, and a loss to
        // the clock leaves nothing over the board.
        if (stack && Tessaro::GUIControl::StackNode::IsValid(stack->Top())) {
            stack->PopImmediate();
        }
        // The player's own map, which for a keeper of the dragons' map is not the story's.
        if (const Ref<SceneTransitionManager> transitions = Services::Resolve<SceneTransitionManager>({}, nullptr)) {
            transitions->GoToMap(hub->CurrentCoreScene(), true);
        }
    }
}

VELDER_REGISTER(LevelRule);
