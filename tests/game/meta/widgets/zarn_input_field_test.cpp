#include "engine/core/reflection/type_builder.h"
#include "engine/scene/transform.h"
#include "engine/scene/velder_entity.h"
#include "engine/ui/events/event_system.h"
#include "engine/ui/widgets/input_field.h"
#include "framework/core/dependency/binding_container.h"
#include "framework/core/dependency/installer.h"
#include "framework/core/dependency/services.h"
#include "framework/scriptevents/processor/script_event_processor.h"
#include "game/meta/tutorials/model/tutorial_conditions.h"
#include "game/meta/widgets/zarn_input_field.h"
#include "support/engine_test.h"

using namespace Velder;
using namespace Tessaro;

namespace {

/// The script events that the fields raise.
struct FieldScriptsInstaller final : Dependency::Installer {
    void InstallBindings(Dependency::IBindingContainer& container) override {
        container.Bind<ScriptEvents::IScriptEventProcessor>().ToInstance(scripts);
    }

    static inline Ref<ScriptEvents::ScriptEventProcessor> scripts;
};

} // namespace

VELDER_REGISTER(FieldScriptsInstaller);

namespace {

class ZarnInputFieldTest : public Testing::EngineTest {
protected:
    ZarnInputFieldTest() {
        FieldScriptsInstaller::scripts = Make<ScriptEvents::ScriptEventProcessor>();
        WriteAsset("resources/Installers/GlobalDependencyConfigurer.yaml", R"(
type: GlobalDependencyConfigurer
Installers:
  - Installers/BaseInstaller
  - { type: FieldScriptsInstaller, _isGlobal: true }
)");
        Dependency::Services::Instance();
        Spawn("name: UIEvents\nEventSystem: {}");
        form = Spawn(R"(
Canvas: {}
children:
  Nickname: { RectTransform: {}, InputField: {}, ZarnInputField: { _inputField: . } }
  Email: { RectTransform: {}, InputField: {}, ZarnInputField: { _inputField: . } }
)");
        RunFrames(1);
        const Ref<ScriptEvents::ScriptEventProcessor> scripts = FieldScriptsInstaller::scripts;
        scripts->RegisterHandler(ScriptEvents::IScriptEventProcessor::EventHandler{
            &owner, [this](const std::string& name, const Ref<Tessaro::Attributes::Attr>& arguments) {
                if (!name.empty()) {
                    heard.push_back(name + ' ' + (arguments ? arguments->ToString() : std::string()));
                }
            }});
        // As a tutorial step waits for the focus of one field.
        scripts->RegisterHandler(
            Make<FocusTutorialCondition>("Nickname"),
            ScriptEvents::IScriptEventProcessor::EventHandler{
                &owner, [this](const std::string&, const Ref<Tessaro::Attributes::Attr>&) { ++nicknameFocuses; }});
    }

    void Focus(const std::string& field) {
        form->GetTransform()->Find(field)->Entity()->GetComponent<InputField>()->ActivateInputField();
        RunFrames(3);
    }

    Object owner;
    Ref<VelderEntity> form;
    int nicknameFocuses = 0;
    std::vector<std::string> heard;
};

TEST_F(ZarnInputFieldTest, EachGainOfFocusRaisesOneFocusEventWithTheFieldsName) {
    Focus("Nickname");
    EXPECT_EQ(heard, std::vector<std::string>{"event_condition_focus {object_id = Nickname}"});
    EXPECT_EQ(nicknameFocuses, 1) << "the tutorial's focus condition on that field is met";

    Focus("Nickname");
    EXPECT_EQ(heard.size(), 1u) << "staying focused raises nothing more";

    Focus("Email");
    Focus("Nickname");
    EXPECT_EQ(heard, (std::vector<std::string>{"event_condition_focus {object_id = Nickname}",
                                               "event_condition_focus {object_id = Email}",
                                               "event_condition_focus {object_id = Nickname}"}));
    EXPECT_EQ(nicknameFocuses, 2);
}

} // namespace
