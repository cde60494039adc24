/*
 * Gives localization keys C++ names, so that a mistyped name fails to compile while a mistyped key
 * in a literal would show only at run time. The values are keys and not texts: they have to go
 * through a lookup such as ZarnTextUtils::GetText, whose string parameter accepts them directly.
 * Names do not always mirror their keys, and two keys have two names each, so search by value as
 * well as by name before changing one. The constants are inline, so many sources can include them
 * without clashing definitions.
 */
#pragma once

/// The keys of the texts that the screens, popups and HUD share.
namespace LocalizationKeys {

// These are pointers to characters: comparing two with == compares addresses, so compare them as
// strings instead.
inline constexpr const char* kNextLifeInKey = "LID_NEXT_LIFE_IN_PARAM";
inline constexpr const char* kAmountKey = "LID_AMOUNT_KEY";
inline constexpr const char* kPurchaseSuccessKey = "LID_PURCHASE_NOTIFICATION_SUCCESS";
inline constexpr const char* kPurchaseFailedKey = "LID_PURCHASE_NOTIFICATION_FAILED";
inline constexpr const char* kSavingFailedKey = "LID_SAVING_FAILED_NOTIFICATION";
inline constexpr const char* kGameDataSavingFailedKey = "LID_GAME_DATA_SAVING_FAILED_NOTIFICATION";
inline constexpr const char* kNoMoves = "LID_MATCH3_NO_MOVES";
inline constexpr const char* kReshuffle = "LID_MATCH3_RESHUFFLE";
inline constexpr const char* kLevelX = "LID_MATCH3_LEVEL";
inline constexpr const char* kNoMoreLevelsAvailable = "LID_MATCH3_NO_MORE_LEVELS_AVAILABLE";
inline constexpr const char* kNoMoreCoins = "LID_MATCH3_NO_MORE_COINS";
inline constexpr const char* kHammerUnlockedLevel = "LID_MATCH3_HAMMER_UNLOCKED_LEVEL";
inline constexpr const char* kPreboosterUnlockedLevel = "LID_MATCH3_PREBOOSTER_UNLOCKED_LEVEL";
// The same key as kAmountKey, so a change to that text shows wherever either name is used; to word
// coins differently, this name needs a key of its own.
inline constexpr const char* kAmountCoinsKey = "LID_AMOUNT_KEY";
inline constexpr const char* kTitleNotEnoughMovements = "LID_NOT_ENOUGH_MOVEMENTS_TITLE";
inline constexpr const char* kTitleNotEnoughCoins = "LID_NOT_ENOUGH_COINS_TITLE";
inline constexpr const char* kDescriptionNotEnoughMovements = "LID_NOT_ENOUGH_MOVEMENTS_DESCRIPTION";
inline constexpr const char* kDescriptionNotEnoughCoins = "LID_NOT_ENOUGH_COINS_DESCRIPTION";
inline constexpr const char* kMissionsPercentageIslandKey = "LID_PERCENTAGE_COMPLETE_ISLAND";
inline constexpr const char* kMissionsStarsKey = "LID_COST_STARS";
inline constexpr const char* kMissionsAmountCompleteKey = "LID_AMOUNT_COMPLETE";
inline constexpr const char* kMissionButtonBreedStateKey = "LID_MISSION_BUTTON_BREED_STATE";
inline constexpr const char* kMissionButtonHatchDragonKey = "LID_MISSION_BUTTON_HATCH_DRAGON";
inline constexpr const char* kMissionButtonRequireDragonKey = "LID_MISSION_REQUIRES_DRAGON";
inline constexpr const char* kMissionButtonNewKey = "LID_MISSION_NEW";
inline constexpr const char* kMissionButtonRewardDragonKey = "LID_MISSION_REWARD_DRAGON";
inline constexpr const char* kMissionButtonRestoreBuildingKey = "LID_MISSION_RESTORE_BUILDING";
inline constexpr const char* kHatcheryOpenEggKey = "LID_HATCHERY_OPEN_EGG";
// The key speaks of breeding and not of an empty egg, so a search for the name's words will not
// find its text.
inline constexpr const char* kHatcheryEmptyEggKey = "LID_HATCHERY_BREED";
inline constexpr const char* kHatchTooltipKey = "LID_HATCH_TOOLTIP";
inline constexpr const char* kHatchEmptyDescriptionKey = "LID_HATCHERY_EMPTY_DESCRIPTION";
inline constexpr const char* kHatchEmptyCoreDescriptionKey = "LID_HATCHERY_EMPTY_CORE_DESCRIPTION";
inline constexpr const char* kBreedingSendToHatcheryKey = "LID_BUTTON_SEND_TO_HATCHERY";
inline constexpr const char* kBreedingWaitingHatcheryKey = "LID_BUTTON_WAITING_HATCHING";
inline constexpr const char* kBreedingBreedKey = "LID_BUTTON_BREED";
inline constexpr const char* kBreedTooltipKey = "LID_BREED_TOOLTIP";
inline constexpr const char* kBreedNoParentsNotificationKey = "LID_NO_PARENTS_NOTIFICATION";
inline constexpr const char* kHUDBreedingCollectKey = "LID_HUD_BREEDING_COLLECT";
// The capital R is part of the identifier, unlike in kHUDBreedingCollectKey above, and has to be
// typed that way.
inline constexpr const char* kHUDBReedingWaitingKey = "LID_HUD_BREEDING_WAITING";
inline constexpr const char* kHUDFullLivesKey = "LID_LIVES_FULL";
inline constexpr const char* kHUDDragonsCountKey = "LID_HUD_DRAGONS_COUNT";
inline constexpr const char* kSemidurableInfiniteLivesKey = "LID_SEMIDURABLE_LIVES";
// Name and key differ widely here: the key is that of a popup title about unlimited lives.
inline constexpr const char* kNotEnoughLivesInfiniteKey = "LID_UNLIMITED_LIVES_TITLE_POPUP";
inline constexpr const char* kArriveMaxCapKey = "LID_ARRIVE_MAX_CAP";
inline constexpr const char* kNewsReward = "LID_NEWS_REWARD_AMOUNT";
// Shares its key with kHUDBreedingCollectKey, so both places show one text and cannot be reworded
// apart.
inline constexpr const char* kNewsCollect = "LID_HUD_BREEDING_COLLECT";
inline constexpr const char* kCoinsProduction = "LID_COINS_PRODUCTION_HOUR";
inline constexpr const char* kNotEnoughFood = "LID_NOT_ENOUGH_FOOD";
inline constexpr const char* kDragonLockedByIsland = "LID_DRAGON_LOCKED_BY_ISLAND";
// ZarnTextUtils::GetParentLevelRequired spells this key out itself and fills in the required
// level; a renamed key has to change in both places.
inline constexpr const char* kParentLevelRequired = "LID_PARENT_LEVEL_REQUIRED";
// One letter separates this from the next name, and the compiler accepts either; they are two keys
// with texts of their own.
inline constexpr const char* kParentNotOwned = "LID_PARENT_NOT_OWNED";
inline constexpr const char* kParentsNotOwned = "LID_PARENTS_NOT_OWNED";
// This key and the next are also written out in ZarnTextUtils, in GetLevelFormatted and
// GetMinRequiredLevelFormatted, which pass the level as a parameter. Fetched without one, the text
// would lack its number.
inline constexpr const char* kFeedDragonLevel = "LID_FEED_LEVEL_DRAGON";
inline constexpr const char* kFeedMinRequiredLevel = "LID_FEED_MIN_LEVEL_DRAGON";
inline constexpr const char* kIslandUnlockedTitle = "LID_ISLAND_UNLOCKED_TITLE";
inline constexpr const char* kIslandUnlockedDescription = "LID_ISLAND_UNLOCKED_DESCRIPTION";

} // namespace LocalizationKeys
