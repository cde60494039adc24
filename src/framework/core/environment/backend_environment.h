#pragma once

#include "engine/core/reflection/type.h"

#include <optional>
#include <string>

namespace Tessaro::Base {

class IBackendEnvironmentStorage;

enum class EnvironmentType { Production, PreProduction, QA, Localization, Development };

/// A backend that the client can talk to.
struct Environment {
    static void Describe(Velder::TypeBuilder<Environment>& type);

    std::string Name;
    std::string Url;
    EnvironmentType Type = EnvironmentType::Production;
};

class IBackendEnvironment {
public:
    virtual ~IBackendEnvironment() = default;

    virtual const std::vector<Environment>& Environments() const = 0;
    virtual Velder::Ref<IBackendEnvironmentStorage> Storage() const = 0;
    /// The current environment's URL; empty when there is none.
    virtual std::string GetUrl() const = 0;
    virtual std::optional<std::string> GetUrl(std::string_view name) const = 0;
    virtual Environment GetEnvironment() const = 0;
    virtual std::optional<Environment> GetEnvironment(std::string_view name) const = 0;
};

/// Chooses the backend anew at each call: the URL that `EnvironmentSettings` forces, else the stored selection, else
/// the default.
class BackendEnvironment final : public Velder::Object, public IBackendEnvironment {
public:
    /// Throws when an environment has no name, or that of another.
    BackendEnvironment(std::vector<Environment> envs, Velder::Ref<IBackendEnvironmentStorage> storage);

    const std::vector<Environment>& Environments() const override { return _environments; }
    Velder::Ref<IBackendEnvironmentStorage> Storage() const override { return _storage; }
    std::string GetUrl() const override { return GetEnvironment().Url; }
    std::optional<std::string> GetUrl(std::string_view name) const override;
    Environment GetEnvironment() const override;
    std::optional<Environment> GetEnvironment(std::string_view name) const override;

private:
    std::vector<Environment> _environments;
    Velder::Ref<IBackendEnvironmentStorage> _storage;
};

/// The scheme and the authority of the URL, with https for any host off this machine; empty when it has none.
std::string SecureOriginOf(const std::string& url);

} // namespace Tessaro::Base
