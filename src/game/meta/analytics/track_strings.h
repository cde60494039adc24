/*
 * Holds constant C strings and no logic, grouped by the part of an event they fill: the resource,
 * why it changed, where that happened, how a level began and ended, and the funnel. Being inline,
 * each constant is one object however many sources include the header. They are plain character
 * pointers, so `==` between two of them compares addresses; compare the characters through a
 * string view or `strcmp` instead.
 */
#pragma once

/// The fixed vocabulary of the game's analytics.
namespace TrackStrings {

// Resources.
inline constexpr const char* kCoins = "coins";
inline constexpr const char* kLives = "lives";
inline constexpr const char* kStars = "stars";
inline constexpr const char* kFood = "food";
inline constexpr const char* kBooster = "booster";

// Why a resource changed.
inline constexpr const char* kAdminPanel = "AdminPanel";
inline constexpr const char* kTime = "Time";
inline constexpr const char* kBuyMoves = "BuyMoves";
inline constexpr const char* kDuplicatedDragon = "DuplicatedDragon";
inline constexpr const char* kLevelReward = "LevelReward";
inline constexpr const char* kCompleteMission = "CompleteMission";
// The constant's name and its text differ: the value reads "BuyLives", so a search for one
// spelling does not find the other.
inline constexpr const char* kBuyLifes = "BuyLives";
inline constexpr const char* kBuyCoins = "BuyCoins";
// The text is "GiveCoins" and does not mention the tutorial, so the link between the two exists
// only here.
inline constexpr const char* kTutorialCoins = "GiveCoins";
inline constexpr const char* kUseBooster = "UseBooster";
inline constexpr const char* kBuyBooster = "BuyBooster";
inline constexpr const char* kLoseLevel = "LoseLevel";
inline constexpr const char* kSurveyReward = "SurveyReward";
inline constexpr const char* kSpeedUpBreeding = "SpeedUpBreeding";
inline constexpr const char* kSpeedUpHatching = "SpeedUpHatching";
inline constexpr const char* kMissionGroupReward = "MissionGroupReward";
inline constexpr const char* kHatching = "Hatching";
inline constexpr const char* kInitialData = "InitialData";
inline constexpr const char* kOutOfMoves = "OutOfMoves";
inline constexpr const char* kNewDragon = "NewDragon";
inline constexpr const char* kBuyBundle = "BuyBundle";

// Where it happened.
inline constexpr const char* kEmpty = "";
inline constexpr const char* kLivesHUD = "LivesHUD";
inline constexpr const char* kShop = "Shop";
inline constexpr const char* kLivesPopup = "LivesPopup";
inline constexpr const char* kBoosterPopup = "BoosterPopup";

// How a level began and ended.
inline constexpr const char* kNormal = "Normal";
inline constexpr const char* kRetry = "Retry";
inline constexpr const char* kSuccess = "Success";
inline constexpr const char* kQuit = "Quit";
inline constexpr const char* kLose = "Lose";
inline constexpr const char* kKillApp = "KillApp";

// Funnels.
inline constexpr const char* kM3Levels = "M3Level";
inline constexpr const char* kCutscene = "Cutscene";

} // namespace TrackStrings
