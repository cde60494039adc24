/*
 * Gives each broken goal rule its own exception type, under one base that can catch them all. The
 * base builds the full text and keeps the goal id and the bare message for handlers.
 */
#pragma once

#include <string>

#include "engine/core/exception.h"

/// A goal was used against its rules.
class GoalException : public Velder::Exception {
public:
    std::string GoalId;
    std::string Message;

protected:
    // For goal g1, GoalNotFoundException gives the text: GoalNotFoundException - Error in goal
    // "g1": Goal not found.
    GoalException(const std::string& typeName, const std::string& goalId, const std::string& message)
        : Exception(typeName + " - Error in goal \"" + goalId + "\": " + message), GoalId(goalId), Message(message) {}
};

// Thrown by GoalModel::SetCompleted for either value once the goal is completed.
class GoalCompletionException final : public GoalException {
public:
    explicit GoalCompletionException(const std::string& goalId)
        : GoalException("GoalCompletionException", goalId,
                        "It's forbidden to modify the completion of a goal when is already completed") {}
};

class GoalNotCompletedException final : public GoalException {
public:
    explicit GoalNotCompletedException(const std::string& goalId)
        : GoalException("GoalNotCompletedException", goalId, "Tried to claim an uncompleted goal") {}
};

class GoalAlreadyClaimedException final : public GoalException {
public:
    explicit GoalAlreadyClaimedException(const std::string& goalId)
        : GoalException("GoalAlreadyClaimedException", goalId, "Tried to claim an already claimed goal") {}
};

// Thrown by GoalsModel::ClaimGoal when the player has no record of the goal, even if the
// configuration knows it.
class GoalNotFoundException final : public GoalException {
public:
    explicit GoalNotFoundException(const std::string& goalId)
        : GoalException("GoalNotFoundException", goalId, "Goal not found") {}
};
