#pragma once

#include "engine/core/event.h"

namespace Tessaro::Rating {

enum class RateRequestResult { Decline, Accept, Delay };

using GetUserLevelDelegate = Velder::Delegate<int()>;

/// Asks the player to rate the application, once they have played for long enough.
class IAppRater {
public:
    virtual ~IAppRater() = default;

    /// Without one, the player's level is no condition.
    virtual void SetGetUserLevel(GetUserLevelDelegate getUserLevel) = 0;

    /// Shows the dialog whatever the conditions say.
    virtual void ShowRateView() = 0;
    virtual void IncrementUsesCounts(bool canPromptForRating) = 0;
    virtual void IncrementEventCounts(bool canPromptForRating) = 0;
    virtual void ResetStatistics() = 0;
    /// For the dialog.
    virtual void OnRequestResult(RateRequestResult result) = 0;

    /// Raised after every answer.
    Velder::Event<> OnRequestResultAction;
};

/// The dialog that asks for a rating.
class IAppRaterGUI {
public:
    virtual ~IAppRaterGUI() = default;

    /// Says whether a dialog was shown, or answered at once.
    virtual bool Show(bool showLaterButton) = 0;
    /// Takes the player to where the rating is given.
    virtual void Rate() = 0;
    /// Who hears the answer.
    virtual void SetAppRater(Velder::Weak<IAppRater> appRater) = 0;
};

} // namespace Tessaro::Rating
