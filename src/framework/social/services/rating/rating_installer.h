#pragma once

#include "framework/core/dependency/installer.h"

#include <cstdint>

namespace Tessaro::Rating {

class AppRater;
class IAppRaterGUI;

/// Binds the rating prompt, which exists from the start so that it counts every return from the background.
class RatingInstaller final : public Dependency::ServiceInstaller, public Dependency::IInitializable {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        int UsesUntilPrompt = 20;
        int EventsUntilPrompt = -1;
        std::int64_t DaysUntilPrompt = 30;
        std::int64_t DaysBeforeReminding = 1;
        int UserLevelUntilPrompt = 20;
        int MaxPromptsPerDay = -1;
        bool PromptAfterBackground = true;
        bool NativeRateDialog = false;
    };

    static void Describe(Velder::TypeBuilder<RatingInstaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;

    SettingsData Settings;

private:
    Velder::Ref<AppRater> CreateAppRater(Dependency::IResolutionContainer& container);
    void SetupAppRater(Dependency::IResolutionContainer& container, const Velder::Ref<AppRater>& rater);
    Velder::Ref<IAppRaterGUI> CreateAppRaterGUI(Dependency::IResolutionContainer& container);
};

} // namespace Tessaro::Rating
