#pragma once

#include "engine/core/object.h"

namespace Tessaro::Base {

/// Holds the names by which the backend environment is chosen.
class IBackendEnvironmentStorage {
public:
    virtual ~IBackendEnvironmentStorage() = default;

    virtual std::string Default() const = 0;
    /// Empty when nothing is selected.
    virtual std::string Selected() const = 0;
    virtual void SetSelected(const std::string& name) = 0;
};

/// Chooses by the kind of build alone, and ignores selections.
class DefaultBackendEnvironmentStorage : public Velder::Object, public IBackendEnvironmentStorage {
public:
    DefaultBackendEnvironmentStorage(std::string productionEnvironment, std::string defaultEnvironment);

    std::string Default() const override;
    std::string Selected() const override { return {}; }
    void SetSelected(const std::string& /*name*/) override {}

private:
    std::string _productionEnvironment;
    std::string _defaultEnvironment;
};

/// Also keeps a selection in the preferences, in development builds only.
class PersistentBackendEnvironmentStorage final : public DefaultBackendEnvironmentStorage {
public:
    static constexpr const char* SelectedBackendEnvPrefsKey = "halvard_selected_backend_environment";

    using DefaultBackendEnvironmentStorage::DefaultBackendEnvironmentStorage;

    std::string Selected() const override;
    void SetSelected(const std::string& name) override;
};

} // namespace Tessaro::Base
