#pragma once

#include "engine/scene/routine.h"
#include "framework/core/base/error.h"

/// The roles that a component can have in the life of a `LifecycleController`.
namespace Tessaro::Lifecycle {

class ISetupComponent {
public:
    virtual ~ISetupComponent() = default;
    /// The routine, which may be empty, is stepped once a frame whatever it yields.
    virtual Velder::Routine Setup() = 0;
};

class IStartComponent {
public:
    virtual ~IStartComponent() = default;
    virtual void Start() = 0;
};

class IUpdateComponent {
public:
    virtual ~IUpdateComponent() = default;
    virtual void Update(float dt) = 0;
};

class ITeardownComponent {
public:
    virtual ~ITeardownComponent() = default;
    virtual Velder::Routine Teardown() = 0;
};

class ICleanupComponent {
public:
    virtual ~ICleanupComponent() = default;
    virtual void Cleanup() = 0;
};

/// Is cleaned up only when some phase has come as far as this component.
class IExecutionCleanupComponent : public ICleanupComponent {};

class ICancelListener {
public:
    virtual ~ICancelListener() = default;
    virtual void OnCancelled(bool successful) = 0;
};

class ICancelComponent {
public:
    virtual ~ICancelComponent() = default;
    /// Gives up its setup if it can, and answers once, now or later.
    virtual void Cancel(const Velder::Ref<ICancelListener>& listener) = 0;
};

class IErrorHandler {
public:
    virtual ~IErrorHandler() = default;
    virtual void OnError(const Base::Error& error) = 0;
};

/// A component that reports its errors to the handler that it is given.
class IErrorDispatcher {
public:
    virtual ~IErrorDispatcher() = default;

    Velder::Weak<IErrorHandler> Handler;
};

} // namespace Tessaro::Lifecycle
