#include "engine/core/time.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/velder_entity.h"
#include "framework/core/dependency/services.h"
#include "framework/ui/control/views/ui_stack_controller.h"
#include "game/match3/board/field_assistant.h"
#include "game/match3/board/hit_context.h"
#include "game/match3/chips/i_bomb.h"
#include "game/match3/effects/players/content_sound.h"
#include "game/match3/goals/panel/c_panel.h"
#include "game/match3/hud/boosters/booster_assistant.h"
#include "game/match3/hud/item_counter.h"
#include "game/match3/hud/ui_assistant.h"
#include "game/match3/kit/content/content.h"
#include "game/match3/kit/utils/collection_utils.h"
#include "game/match3/kit/utils/routine_utils.h"
#include "game/match3/levels/level_assistant.h"
#include "game/match3/pieces/bombs/node_bomb.h"
#include "game/match3/popups/match3_popup_utils.h"
#include "game/match3/popups/match3_utils.h"
#include "game/match3/popups/popup_buy_more_moves.h"
#include "game/match3/rules/level_rule.h"
#include "game/match3/rules/match_three_swap_rule.h"
#include "game/match3/session/project.h"
#include "game/match3/session/session_assistant.h"
#include "game/match3/session/session_info.h"
#include "game/match3/view/animation_loop_update.h"
#include "game/meta/analytics/track_manager.h"
#include "game/meta/economy/boosters/boosters_manager.h"
#include "game/meta/economy/currencies/coins_manager.h"
#include "game/meta/economy/store/extra_moves_manager.h"
#include "game/meta/economy/store/store_items.h"
#include "game/meta/hub/player_manager.h"
#include "game/meta/hud/particles/resource_particle_animation.h"
#include "game/meta/navigation/popup_creation_utils.h"

#include <algorithm>
#include <cmath>

using namespace Velder;
using BoosterType = BoostersManager::BoosterType;

namespace {

/// The longest that a won level waits for its last colour bomb, in seconds of the game.
constexpr float kLongestColourBomb = 10;

/// A colour bomb is still taking its colour off the board.
bool ColourBombAtWork() {
    return ILiveContent::Contains<NodeBomb>([](const Ref<NodeBomb>& bomb) { return bomb->destroying; });
}

/// The moves that a purchase adds when the store offers no item: what the offer shows then.
constexpr int kDefaultExtraMoves = 5;

Ref<ExtraMoveItem> ExtraMoveItemOf(int counter) {
    const Ref<SessionAssistant> owner = SessionAssistant::main;
    const Ref<ExtraMovesManager> store = owner ? Ref<ExtraMovesManager>(owner->ExtraMovesManager) : nullptr;
    return store ? store->GetExtraMoveItemById(std::to_string(counter)) : nullptr;
}

} // namespace

// Pre-boosters

Routine LevelRule::ActivateBoosters() {
    const Ref<BoostersManager> boosters = SessionAssistant::Boosters();
    if (!boosters) {
        co_return;
    }
    const bool colorBomb = boosters->GetPreBoosterState(BoosterType::DISCO_BALL);
    const bool doubleBomb = boosters->GetPreBoosterState(BoosterType::DOUBLE_BOMB);
    const bool doubleAirplane = boosters->GetPreBoosterState(BoosterType::DOUBLE_AIRPLANE);
    if (!colorBomb && !doubleBomb && !doubleAirplane) {
        co_return;
    }
    placingPreboosters = true;
    co_yield WaitWhile([] {
        const Ref<UIAssistant> hud = UIAssistant::main;
        return hud && hud->dialogueShown;
    });
    StartRoutine(ActivePrebooster(colorBomb, doubleBomb, doubleAirplane));
}

Routine LevelRule::ActivePrebooster(bool colorBombActive, bool doubleBombActive, bool doubleAirplaneActive) {
    const Ref<VelderEntity> blockScreen = PopupCreationUtils::CreateBlockScreen();
    const Ref<UIAssistant> hud = UIAssistant::main;
    if (!hud || !hud->hasTutorial) {
        co_yield WaitSeconds{3.5f};
    }
    float delay = colorBombActive ? 2.5f : 3.0f;
    if (doubleBombActive) {
        delay -= 0.2f;
    }
    const Ref<BoostersManager> boosters = SessionAssistant::Boosters();
    if (doubleAirplaneActive) {
        if (hud) {
            hud->CreateDoubleAirplaneBooster();
        }
        co_yield WaitSeconds{delay};
    }
    RoutineHandle lastPieces;
    if (colorBombActive && boosters) {
        lastPieces = StartRoutine(UsePrebooster(boosters->GetBoosterNameInGame(BoosterType::DISCO_BALL), 1));
        co_yield WaitSeconds{0.2f};
    }
    if (doubleBombActive && boosters) {
        lastPieces = StartRoutine(UsePrebooster(boosters->GetBoosterNameInGame(BoosterType::DOUBLE_BOMB), 1));
    }
    if (blockScreen) {
        Destroy(blockScreen);
    }
    // The double bomb's second piece is still on its way down as the board opens to the player.
    co_yield WaitWhile([&lastPieces] { return lastPieces.IsRunning(); });
    placingPreboosters = false;
}

Routine LevelRule::UsePrebooster(std::vector<std::string> specialPiecesNames, int quantity) {
    RoutineHandle landing;
    for (int round = 0; round < quantity; ++round) {
        for (const std::string& name : specialPiecesNames) {
            if (name.empty()) {
                continue;
            }
            std::vector<Ref<Slot>> targets;
            for (const auto& [position, slot] : Slot::all) {
                // A swap's end would put its own chip back over the piece.
                if (slot && !slot->block && !slot->swapping && ItemColorUtils::IsPhysicalColor(slot->GetColor())) {
                    targets.push_back(slot);
                }
            }
            if (targets.empty()) {
                continue;
            }
            const Ref<Slot> target = Ondrel::GameCore::Utils::GetRandom(targets);
            if (const Ref<IChip> old = target->Chip()) {
                old->Kill();
            }
            const Ref<IChip> piece = Content::Emit<IChip>(name);
            if (!piece) {
                continue;
            }
            piece->Entity()->SetName(name);
            piece->GetTransform()->SetPosition(target->GetTransform()->Position());
            target->SetChip(piece);
            landing = StartRoutine(DropIn(piece->GetTransform()));
            co_yield WaitSeconds{0.2f};
            if (piece) {
                ResourceParticleAnimation::CreateExplosionMatch3Booster(piece->GetTransform());
            }
        }
    }
    co_yield WaitWhile([&landing] { return landing.IsRunning(); });
}

Routine LevelRule::DropIn(Ref<Transform> piece) {
    const Vector3 rest = piece->LocalPosition();
    piece->SetLocalPosition(rest + Vector3(0, 10, 0));
    Ref<VelderEntity> trail;
    if (const Ref<UIAssistant> hud = UIAssistant::main) {
        trail = hud->CreateTrailForBooster(piece);
    }
    const Vector3 start = piece->LocalPosition();
    for (float elapsed = 0; elapsed < 0.3f && piece; elapsed += Time::DeltaTime()) {
        piece->SetLocalPosition(Vector3::Lerp(start, rest, elapsed / 0.3f));
        co_yield NextFrame{};
    }
    if (piece) {
        piece->SetLocalPosition(rest);
    }
    if (trail) {
        Destroy(trail);
    }
}

void LevelRule::DisablePreboosters() {
    if (const Ref<BoostersManager> boosters = SessionAssistant::Boosters()) {
        boosters->ActivePreBooster(BoosterType::DOUBLE_AIRPLANE, false);
        boosters->ActivePreBooster(BoosterType::DOUBLE_BOMB, false);
        boosters->ActivePreBooster(BoosterType::DISCO_BALL, false);
    }
}

// In-level boosters

void LevelRule::BoosterMode() {
    UnselectCurrentSlot();
    StartRoutine(BoosterRoutine());
}

Routine LevelRule::BoosterRoutine() {
    const Ref<SessionInfo> session = SessionInfo::current;
    if (const Ref<BoosterAssistant> boosters = BoosterAssistant::main) {
        StartRoutine(boosters->Run(session->mBooster));
    }
    co_yield WaitWhile([session] { return session->boosterSelected; });
    session->mBooster = nullptr;
    SetMode(PlayingMode::Matching);
}

// More moves

Routine LevelRule::NoMoreMoves() {
    if (const Ref<UIAssistant> hud = UIAssistant::main) {
        hud->FoldPauseMenu();
    }
    const Ref<SessionInfo> session = SessionInfo::current;
    const Ref<SessionAssistant> owner = SessionAssistant::main;
    const Ref<PlayerManager> hub = _playerManager;
    const Ref<Tessaro::GUIControl::UIStackController> stack =
        owner ? Ref<Tessaro::GUIControl::UIStackController>(owner->UIStackController) : nullptr;
    const Ref<PopupBuyMoreMoves> popup = stack ? Match3PopupUtils::CreatePopupBuyMoreMoves(stack) : nullptr;
    ++session->buyMovesCounter;
    Ref<ExtraMoveItem> item = ExtraMoveItemOf(session->buyMovesCounter);
    while (!item && session->buyMovesCounter > 0) {
        --session->buyMovesCounter;
        item = ExtraMoveItemOf(session->buyMovesCounter);
    }
    if (!popup) {
        co_return;
    }
    popup->Init(stack, hub, _localization, Delegate<void()>(this, &LevelRule::AddMovements), session->Level(), item);
    co_yield WaitWhile([popup] { return static_cast<bool>(popup); });
}

void LevelRule::AddMovements() {
    StartRoutine(AddMovementsRoutine());
}

Routine LevelRule::AddMovementsRoutine() {
    const Ref<SessionInfo> session = SessionInfo::current;
    const Ref<ExtraMoveItem> item = ExtraMoveItemOf(session->buyMovesCounter);
    // Without an item the offer shows its default, and that is what the player has paid for.
    const int moves = item ? item->Moves : kDefaultExtraMoves;
    for (int i = 0; i < moves; ++i) {
        session->AddMove();
    }
    if (const Ref<MatchThreeSwapRule> swapRule = Ref<LevelRule>(this).As<MatchThreeSwapRule>()) {
        swapRule->swapOnlyInWaitMode = false;
    }
    if (item && !item->ExtraMovesSpecialPiece.empty()) {
        co_yield WaitSeconds{0};
        const Ref<BoostersManager> boosters = SessionAssistant::Boosters();
        for (const auto& [kind, count] : item->ExtraMovesSpecialPiece) {
            if (!boosters) {
                break;
            }
            if (kind == BoosterType::HAMMER) {
                boosters->AddBoosters(kind, count);
            } else {
                StartRoutine(UsePrebooster(boosters->GetBoosterNameInGame(kind), count));
            }
        }
    }
    ItemCounter::RefreshAll();
    const Ref<UIAssistant> hud = UIAssistant::main;
    if (!hud) {
        co_return;
    }
    hud->DisableUpdateLabel();
    hud->DisableBlinkEffect();
    hud->AddMovement(0);
    for (int i = 1; i <= moves; ++i) {
        co_yield WaitSeconds{0.2f};
        if (const Ref<UIAssistant> shown = UIAssistant::main) {
            shown->AddMovement(i);
        }
    }
    if (const Ref<UIAssistant> shown = UIAssistant::main) {
        shown->ActiveBlinkEffect();
        shown->EnableUpdateLabel();
    }
}

// Completion

void LevelRule::OnCompletedLevel() {
    Project::onCompletedLevel.Remove(this, &LevelRule::OnCompletedLevel);
    // The last pieces of a level that the player has left, its life paid, still land on the board under the replay's
    // popup: they win nothing.
    if (const Ref<SessionInfo> session = SessionInfo::current; session && session->left) {
        return;
    }
    targetIsReached = true;
    // The win is certain from here: the device keeps it at once, in case the game is stopped before it is paid.
    if (const Ref<SessionAssistant> owner = SessionAssistant::main) {
        owner->KeepWonLevel();
    }
    StartRoutine(CompletionRoutine());
    // The last icon can land while the rule waits for a move; only target checking takes the level further.
    if (GetMode() == PlayingMode::Wait) {
        SetMode(PlayingMode::TargetChecking);
    }
}

Routine LevelRule::CompletionRoutine() {
    const Ref<SessionInfo> session = SessionInfo::current;
    if (const Ref<UIAssistant> hud = UIAssistant::main) {
        hud->DisableBlinkEffect();
        hud->HidePauseButton();
        hud->ReadAheadTargetIsReached();
    }
    session->SetBonusMask();
    for (float waited = 0; waited < 10 && GetMode() != PlayingMode::Wait && GetMode() != PlayingMode::TargetChecking;
         waited += Time::DeltaTime()) {
        co_yield NextFrame{};
    }
    UnselectCurrentSlot();
    if (const Ref<PlayerManager> hub = _playerManager) {
        hub->FinishPlaying(session->Level(), "Success", true);
    }
    co_yield WaitSeconds{0.5f};
    if (const Ref<UIAssistant> hud = UIAssistant::main) {
        hud->ShowTargetIsReached();
    } else {
        // Without the popup nobody counts the coins on screen, so nothing holds the gold stage.
        FinishStateCollectingGold();
    }
    if (sound) {
        sound->Play("TargetIsReached");
    }
    co_yield WaitSeconds{2};
    // The bonus that follows makes cells glow, whose picture no draw of the level may have shown yet. Read as the
    // goals are met, it would reach the device in the frame that takes the cheering dragons' pages.
    Slot::ReadAheadGlows();
    if (!LevelAssistant::fromLevelEditor && _coinsManager) {
        StartRoutine(OnIncrementCounter());
        if (const Ref<UIAssistant> hud = UIAssistant::main) {
            hud->EnableGoldCounter();
        }
    }
    co_yield WaitSeconds{1};
    co_yield Make<Ondrel::GameCore::WaitWithDelay>([] { return CPanel::uiAnimation == 0; }, 0.1f);
}

void LevelRule::FinishStateCollectingGold() {
    _stateLevelComplete = StateLevelComplete::EXPLOTING_FIRST_POWERUPS;
}

Routine LevelRule::TargetCheckingPost() {
    const bool waitForGold = !finishLevelFirstPass || !targetIsReached;
    finishLevelFirstPass = true;
    if (!targetIsReached) {
        OnCompletedLevel();
    }
    // The popup may have counted its coins already; the stage is entered only once.
    if (waitForGold && _stateLevelComplete == StateLevelComplete::NONE) {
        _stateLevelComplete = StateLevelComplete::COLLECTING_GOLD;
        co_yield WaitWhile([this] { return _stateLevelComplete == StateLevelComplete::COLLECTING_GOLD; });
    }
    // A colour bomb's strikes and the pieces that they mark take three seconds or more, where each round waits one:
    // the board glides away only once the last colour bomb is done.
    float busy = 0;
    while (true) {
        const std::vector<Ref<Slot>> powerups = FindPowerups();
        const Ref<ISlotContent> content = powerups.empty() ? nullptr : powerups.front()->GetCurrentContent();
        if (!content || content->destroying) {
            if (ColourBombAtWork() && busy < kLongestColourBomb) {
                busy += Time::DeltaTime();
                co_yield NextFrame{};
                continue;
            }
            co_yield WaitSeconds{0.75f};
            break;
        }
        const Ref<Slot> cell = powerups.front();
        // Below any match date, so that the hit is not refused even on a board that never had a move, whose date is
        // still 0: the piece would be taken off its cell unfired.
        content->birthDate = -1;
        content->Hit(Make<HitContext>(HitContext::Cells(cell), HitContext::Cells(cell), HitReason::BombExplosion));
        cell->DetachContent(content);
        co_yield WaitSeconds{1};
    }
    co_yield PlayingMode::Bonus;
}

std::vector<Ref<Slot>> LevelRule::FindPowerups() const {
    std::vector<Ref<Slot>> found;
    // Only the cells in play: a piece on a row that a deep level has scrolled past refuses the hit, and the round
    // would take it off its cell unfired.
    for (const auto& [position, slot] : Slot::allActive) {
        const Ref<ISlotContent> content = slot ? slot->GetCurrentContent() : nullptr;
        if (content && content->Destroyable() && content.Is<IBomb>()) {
            found.push_back(slot);
        }
    }
    std::ranges::stable_sort(found, &Match3Utils::SortByPowerUpType);
    return found;
}

Routine LevelRule::OnIncrementCounter() {
    const Ref<UIAssistant> hud = UIAssistant::main;
    co_yield WaitSeconds{hud ? hud->DelayBeforeStartCoutingCoins : 2.0f};
    const Ref<CoinsManager> coins = _coinsManager;
    _maxCoinsToAdd = coins ? coins->AddLevelCoins(SessionInfo::current->Level()) : 0;
    if (_maxCoinsToAdd > 0) {
        Entity()->AddComponent<AnimationLoopUpdate>()->Init(Delegate<void()>(this, &LevelRule::IncrementCointer),
                                                            _maxCoinsToAdd, kTimeUpdateCoins);
    }
}

void LevelRule::IncrementCointer() {
    // At least one coin a call: at more than 120 frames a second the truncated step would be 0 for ever.
    const float steps = Time::DeltaTime() / kTimeUpdateCoins;
    int n = std::max(static_cast<int>(steps), 1);
    n = std::min(n, std::max(_maxCoinsToAdd - _coinsIncreased, 0));
    _coinsIncreased += n;
    if (const Ref<SessionAssistant> owner = SessionAssistant::main) {
        owner->CoinsEarnedThisLevel += n;
    }
}

int LevelRule::CoinsLeftToCount() const {
    const Ref<CoinsManager> coins = _coinsManager;
    // A level completed by the test action skips the count, as it skips the goals.
    if (!targetIsReached || LevelAssistant::fromLevelEditor || !coins || !SessionInfo::current) {
        return 0;
    }
    return std::max(coins->AddLevelCoins(SessionInfo::current->Level()) - _coinsIncreased, 0);
}

void LevelRule::SendFunnel() const {
    static const char* const steps[] = {"10120", "10620", "11220", "12720"};
    const int level = SessionInfo::current ? SessionInfo::current->Level() : 0;
    if (level < 1 || level > 4) {
        return;
    }
    const Ref<PlayerManager> hub = _playerManager;
    if (const Ref<TrackManager> tracking = hub ? Ref<TrackManager>(hub->TrackManager) : nullptr) {
        tracking->TrackFunnel(steps[level - 1], "M3Level");
    }
}
