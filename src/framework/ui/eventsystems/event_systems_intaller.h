#pragma once

#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/resolution_container.h"
#include "framework/core/disposable.h"

namespace Velder {
class EventSystem;
}

namespace Tessaro::EventSystems {

class TQStandaloneInputModule;

/// Creates the UI's event system from its template, and binds it and its input module.
class EventSystemsIntaller final : public Dependency::Installer, public Dependency::IInitializable, public IDisposable {
public:
    struct SettingsData {
        static void Describe(Velder::TypeBuilder<SettingsData>& type);

        /// Creates the event system while the container initialises, rather than when it is first asked for.
        bool CreateAlways = false;
        Velder::Ref<Velder::EventSystem> EventSystemPrefab;
    };

    static void Describe(Velder::TypeBuilder<EventSystemsIntaller>& type);

    void InstallBindings(Dependency::IBindingContainer& container) override;
    void Initialize(Dependency::IResolutionContainer& container) override;
    void Dispose() override;

    SettingsData Settings;

private:
    Velder::Ref<Velder::EventSystem> CreateEventSystem(Dependency::IResolutionContainer& container);
    Velder::Ref<TQStandaloneInputModule> GetInputModule(Dependency::IResolutionContainer& container);

    Velder::Ref<Velder::EventSystem> _eventSystem;
};

} // namespace Tessaro::EventSystems
