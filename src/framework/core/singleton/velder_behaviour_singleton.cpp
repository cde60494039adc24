/*
 * Keeps one registered instance per singleton class through the `Registration` that its objects
 * share. `Awake` claims the registration or turns the object away as a duplicate, `Start` runs the
 * start hook for the registered object, and `OnDestroy` gives the claim up. The awakened and
 * started flags outlive the instance.
 */
#include "framework/core/singleton/velder_behaviour_singleton.h"

#include "engine/core/debug.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/core/text/strings.h"
#include "engine/core/time.h"

using namespace Velder;

namespace Tessaro::Utils {

VELDER_REGISTER(SingletonBehaviour);

void SingletonBehaviour::Describe(TypeBuilder<SingletonBehaviour>& type) {
    type.Field("PrintTrace", &SingletonBehaviour::PrintTrace);
}

Ref<VelderEntity> SingletonBehaviour::CreateEntityFor(const Type& type) {
    return VelderEntity::Create("__" + type.Name() + " (Singleton)");
}

void SingletonBehaviour::SingletonDestroyed() {
    _registration.instance = nullptr;
}

void SingletonBehaviour::NotifyInstanceRepeated() {
    Destroy(this);
}

void SingletonBehaviour::Awake() {
    if (!_registration.instance) {
        _registration.instance = this;
        DontDestroyOnLoad(Entity());
    } else if (_registration.instance.Get() != this) {
        PrintWarn(
            "Found a duplicated instance of a Singleton with type {0} in the VelderEntity {1} that will be ignored",
            GetType().Name(), Name());
        NotifyInstanceRepeated();
        // Without this return a duplicate would run the awake hook whenever `isAwakened` is false,
        // for example after `SetAwakened(false)`.
        return;
    }
    if (!_registration.isAwakened) {
        PrintLog("Awake() Singleton with type {0} in the VelderEntity {1}", GetType().Name(), Name());
        SingletonAwakened();
        // Set after the hook, so `IsAwakened()` is still false while the hook runs, and stays
        // false if it throws.
        _registration.isAwakened = true;
    }
}

void SingletonBehaviour::Start() {
    if (!_registration.isStarted && _registration.instance.Get() == this) {
        PrintLog("Start() Singleton with type {0} in the VelderEntity {1}", GetType().Name(), Name());
        SingletonStarted();
        _registration.isStarted = true;
    }
}

void SingletonBehaviour::OnDestroy() {
    // The destruction of a duplicate must not clear the registration of the instance that stays.
    if (_registration.instance.Get() == this) {
        PrintLog("Destroy() Singleton with type {0} in the VelderEntity {1}", GetType().Name(), Name());
        SingletonDestroyed();
    }
}

// Errors pass even without `PrintTrace`. In frame 12 a class named Hud that logs Ready gives
// [12][HUD] Ready in bold.
void SingletonBehaviour::Print(Severity severity, const std::string& message) const {
    if (!PrintTrace && severity != Severity::Error) {
        return;
    }
    const std::string line =
        Format("<b>[{0}][{1}] {2} </b>", Time::FrameCount(), Strings::ToUpper(GetType().Name()), message);
    if (severity == Severity::Error) {
        Debug::LogError(line);
    } else if (severity == Severity::Warning) {
        Debug::LogWarning(line);
    } else {
        Debug::Log(line);
    }
}

} // namespace Tessaro::Utils
