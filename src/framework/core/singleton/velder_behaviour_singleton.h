#pragma once

#include "engine/core/text/format.h"
#include "engine/scene/velder_behaviour.h"

namespace Tessaro::Utils {

/// The part of `VelderBehaviourSingleton` that is the same for every class.
class SingletonBehaviour : public Velder::VelderBehaviour {
public:
    static void Describe(Velder::TypeBuilder<SingletonBehaviour>& type);

    /// These two write only when `PrintTrace` is set.
    template <class... Args>
    void PrintLog(std::string_view str, const Args&... args) const {
        Print(Severity::Log, Velder::Format(str, args...));
    }
    template <class... Args>
    void PrintWarn(std::string_view str, const Args&... args) const {
        Print(Severity::Warning, Velder::Format(str, args...));
    }
    template <class... Args>
    void PrintError(std::string_view str, const Args&... args) const {
        Print(Severity::Error, Velder::Format(str, args...));
    }

    bool PrintTrace = false;

protected:
    /// What all objects of one singleton class share.
    struct Registration {
        Velder::Weak<SingletonBehaviour> instance;
        bool isAwakened = false;
        bool isStarted = false;
    };

    explicit SingletonBehaviour(Registration& registration) : _registration(registration) {}

    static Velder::Ref<Velder::VelderEntity> CreateEntityFor(const Velder::Type& type);

    /// These two run once in the life of the process, even when the instance is destroyed and made again.
    virtual void SingletonAwakened() {}
    virtual void SingletonStarted() {}
    /// Forgets the registered instance.
    virtual void SingletonDestroyed();
    /// Called on a duplicate; destroys it.
    virtual void NotifyInstanceRepeated();

private:
    enum class Severity { Log, Warning, Error };

    void Awake() final;
    void Start() final;
    void OnDestroy() final;
    void Print(Severity severity, const std::string& message) const;

    Registration& _registration;
};

/// The base of a component of which the application keeps exactly one, across scene changes.
template <class T>
class VelderBehaviourSingleton : public SingletonBehaviour {
public:
    /// Finds or creates the instance when there is none, unless `SetDestroyed` has forbidden that.
    static Velder::Ref<T> Instance() {
        if (!_shared.instance && !_isDestroyed) {
            const Velder::Ref<T> existing = Velder::FindObjectOfType<T>();
            _shared.instance = existing ? existing : CreateEntityFor(Velder::TypeOf<T>())->template AddComponent<T>();
        }
        return _shared.instance ? static_cast<T*>(_shared.instance.Get()) : nullptr;
    }

    static bool IsAwakened() { return _shared.isAwakened; }
    static void SetAwakened(bool awakened) { _shared.isAwakened = awakened; }
    static bool IsStarted() { return _shared.isStarted; }
    static void SetStarted(bool started) { _shared.isStarted = started; }
    static bool IsDestroyed() { return _isDestroyed; }
    static void SetDestroyed(bool destroyed) { _isDestroyed = destroyed; }

protected:
    VelderBehaviourSingleton() : SingletonBehaviour(_shared) {}

private:
    static inline Registration _shared;
    static inline bool _isDestroyed = false;
};

} // namespace Tessaro::Utils
