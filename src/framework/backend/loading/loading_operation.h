#pragma once

#include "engine/core/delegate.h"

#include <string>

namespace Tessaro::GameLoading {

/// One step of the loading screen.
class ILoadingOperation {
public:
    virtual ~ILoadingOperation() = default;

    /// From 0 to 1, which means finished.
    virtual float Progress() const = 0;
    /// Shown in debug mode only.
    virtual std::string Message() const = 0;
    virtual bool HasExpectedDuration() const = 0;
    /// In seconds.
    virtual float ExpectedDuration() const = 0;
    virtual void Start() = 0;
};

/// A step that runs an action, and that its owner moves on from outside.
class LoadingOperation final : public Velder::Object, public ILoadingOperation {
public:
    explicit LoadingOperation(float duration, Velder::Callback<> start = {})
        : _expectedDuration(duration), _start(std::move(start)) {}
    /// Without an expected duration.
    explicit LoadingOperation(Velder::Callback<> start = {}) : _start(std::move(start)) {}

    float Progress() const override { return _progress; }
    void SetProgress(float progress) { _progress = progress; }
    std::string Message() const override { return _message; }
    void SetMessage(std::string message) { _message = std::move(message); }
    bool HasExpectedDuration() const override { return _expectedDuration >= 0; }
    float ExpectedDuration() const override { return _expectedDuration; }
    void SetExpectedDuration(float seconds) { _expectedDuration = seconds; }

    void Start() override { _start(); }

    /// An empty message keeps the present one.
    void Update(float progress, std::string message = {}) {
        _progress = progress;
        if (!message.empty()) {
            _message = std::move(message);
        }
    }
    void Finish(std::string message = {}) { Update(1, std::move(message)); }

private:
    float _progress = 0;
    std::string _message;
    float _expectedDuration = -1;
    Velder::Callback<> _start;
};

} // namespace Tessaro::GameLoading
