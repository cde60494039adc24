#pragma once

#include "engine/core/asset.h"
#include "framework/core/dependency/binding_container.h"

namespace Tessaro::Dependency {

enum class ModuleType { Configurer, Service, Game };

/// Binds the services of one component into the container.
class IInstaller {
public:
    virtual ~IInstaller() = default;

    /// Whether the global installer asset installs it. A scene installs all that it lists.
    virtual bool IsGlobal() const = 0;
    virtual ModuleType Type() const = 0;
    virtual void InstallBindings(IBindingContainer& container) = 0;
};

/// An installer that is an asset: its described fields are its settings.
class Installer : public Velder::Asset, public IInstaller {
public:
    static void Describe(Velder::TypeBuilder<Installer>& type);

    explicit Installer(ModuleType type = ModuleType::Game) : _type(type) {}

    bool IsGlobal() const override { return _isGlobal; }
    void SetIsGlobal(bool isGlobal) { _isGlobal = isGlobal; }
    ModuleType Type() const override { return _type; }
    /// Whether the asset is named after its class.
    bool IsDefault() const { return Name() == GetType().Name(); }

private:
    bool _isGlobal = false;
    ModuleType _type;
};

class ServiceInstaller : public Installer {
public:
    ServiceInstaller() : Installer(ModuleType::Service) {}
};

/// An installer that another one creates and installs.
class SubInstaller : public Velder::Object, public IInstaller {
public:
    bool IsGlobal() const override { return true; }
    ModuleType Type() const override { return _type; }
    void SetType(ModuleType type) { _type = type; }

private:
    ModuleType _type = ModuleType::Configurer;
};

} // namespace Tessaro::Dependency
