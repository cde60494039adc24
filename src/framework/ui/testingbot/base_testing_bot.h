#pragma once

#include "engine/core/event.h"
#include "engine/scene/layers.h"
#include "engine/scene/velder_behaviour.h"

namespace Tessaro::TestingBot {

class TestableActionStandaloneInputModule;

/// The base of bots that drive the UI through the testable input module of the current event system. What a bot
/// does is up to its subclass.
class BaseTestingBot : public Velder::VelderBehaviour {
public:
    /// Every UI object that takes clicks: one entry for each clicking component.
    std::vector<Velder::Ref<Velder::VelderEntity>> GetUIClickableElements() const;
    /// The centre of its rectangle, or its position.
    Velder::Vector3 GetUIVelderEntityPosition(const Velder::Ref<Velder::VelderEntity>& go) const;
    /// Queues a click of 0.1 seconds on it; nothing for an entity outside any canvas.
    void ClickOnUIVelderEntity(const Velder::Ref<Velder::VelderEntity>& go);

    const Velder::Ref<TestableActionStandaloneInputModule>& InputModule() const { return _inputModule; }
    Velder::LayerMask GuiMask() const { return _guiMask; }

    /// Raised once, when the bot finds its module.
    Velder::Event<const Velder::Ref<TestableActionStandaloneInputModule>&> InputModuleChanged;

protected:
    virtual void OnAwake() {}
    /// Each frame once the module is known.
    virtual void OnUpdate() {}

private:
    void Awake() override;
    void Update() override;
    void RefreshInputModule();
    void InitGuiMask();

    Velder::Ref<TestableActionStandaloneInputModule> _inputModule;
    Velder::LayerMask _guiMask;
};

} // namespace Tessaro::TestingBot
