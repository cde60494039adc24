/*
 * Checks where UIViewControllerFactory gets a view from, which source wins when several are
 * defined, what it throws when none fits, and how a destructor delegate can keep a view alive. The
 * fixture writes small templates and spawns named controllers through Made. The tests define
 * creators on a factory and tell from the name of the created view which of them was used.
 */
#include "framework/ui/control/views/missing_component_exception.h"
#include "framework/ui/control/views/ui_view_controller_factory.h"
#include "ui_test.h"

using namespace Velder;
using namespace Tessaro::GUIControl;
using namespace UiTests;

namespace {

using ControllerRef = Ref<UIViewController>;

// Turns a type into a template name: TestScreen gives GUI_TestScreen, which the fixture writes.
// There is no such template for TestPopup.
std::string RuleOfTheGame(const Type& type) {
    return "GUI_" + type.Name();
}

class FactoryTest : public ViewTest {
protected:
    FactoryTest() {
        WriteAsset("resources/GUI_TestScreen.yaml", "TestScreen: {}\n");
        WriteAsset("resources/Special.yaml", "TestScreen: {}\n");
        // This template loads but carries no controller, which is a different failure from a name
        // that does not exist.
        WriteAsset("resources/NoController.yaml", "name: Plain\n");
    }

    // The type's name serves as the component key in the YAML, so the type must be registered. The
    // entity is renamed afterwards to mark which creator made it.
    ControllerRef Made(const std::string& name, const Type& type = TypeOf<TestScreen>()) {
        const Ref<VelderEntity> entity = Spawn(type.Name() + ": {}");
        entity->SetName(name);
        return entity->GetComponent<UIViewController>();
    }

    Ref<UIViewControllerFactory> factory = Make<UIViewControllerFactory>();
    Object owner;
};

TEST_F(FactoryTest, TheTypesOwnCreatorComesFirstAndKeepsItsName) {
    factory->Define<TestScreen>(UIViewControllerFactory::Delegate(&owner, [this] { return Made("Own"); }));
    factory->Define(
        UIViewControllerFactory::DefaultDelegate(&owner, [this](const Type& type) { return Made("Default", type); }));
    factory->Define(UIViewControllerFactory::DefaultPrefabDelegate(&RuleOfTheGame));
    EXPECT_EQ(factory->Create<TestScreen>()->Name(), "Own");
    // TestPopup has no creator of its own, so the default delegate makes it, ahead of the template
    // rule.
    EXPECT_EQ(factory->Create<TestPopup>()->Name(), "Default");

    // Clearing the default delegate leaves the creator defined for the type in place.
    factory->Define(UIViewControllerFactory::DefaultDelegate());
    EXPECT_EQ(factory->Create<TestScreen>()->Name(), "Own");
}

TEST_F(FactoryTest, TemplatesNameTheirControllers) {
    factory->Define(UIViewControllerFactory::DefaultPrefabDelegate(&RuleOfTheGame));
    EXPECT_EQ(factory->Create<TestScreen>()->Name(), "GUI_TestScreen");

    // A per-type template that is missing falls through to the rule.
    factory->Define<TestScreen>(UIViewControllerFactory::PrefabDelegate(&owner, [] { return std::string("Gone"); }));
    EXPECT_EQ(factory->Create<TestScreen>()->Name(), "GUI_TestScreen");

    factory->Define<TestScreen>(std::string("Special"));
    EXPECT_EQ(factory->Create<TestScreen>()->Name(), "Special");
}

TEST_F(FactoryTest, AGivenTemplateNameBypassesTheDefinitions) {
    const Ref<UIViewControllerFactory> parent = Make<UIViewControllerFactory>();
    parent->Define(UIViewControllerFactory::DefaultDelegate(&owner, [this](const Type&) { return Made("Parent"); }));
    const Ref<UIViewControllerFactory> child = Make<UIViewControllerFactory>(parent);
    child->Define(UIViewControllerFactory::DefaultDelegate(&owner, [this](const Type&) { return Made("Child"); }));

    EXPECT_EQ(child->Create(TypeOf<TestScreen>(), "Special")->Name(), "Special");
    // A given name that can't be loaded throws at once; neither the child's nor the parent's
    // creator steps in.
    EXPECT_THROW(child->Create(TypeOf<TestScreen>(), "Missing"), MissingComponentException);
    // Without a name the definitions count again, and the child's own comes before its parent's.
    EXPECT_EQ(child->Create(TypeOf<TestScreen>())->Name(), "Child");
}

TEST_F(FactoryTest, NothingToMakeIsAnError) {
    // The exception is caught by hand because its text, with type and template name, is checked
    // too.
    try {
        factory->Create(TypeOf<TestScreen>(), "NoController");
        FAIL();
    } catch (const MissingComponentException& error) {
        EXPECT_EQ(std::string(error.what()), "Could not find controller for type " + TypeOf<TestScreen>().FullName() +
                                                 " and prefab NoController.");
    }
    EXPECT_THROW(factory->Create<TestPopup>(), MissingComponentException);

    factory->Define<TestPopup>(UIViewControllerFactory::Delegate(&owner, [this] { return Made("Screen"); }));
    // The creator returns a TestScreen where a TestPopup was asked for, and the typed Create
    // reports that as a cast error, not as a missing controller.
    EXPECT_THROW(factory->Create<TestPopup>(), InvalidCastException);
}

TEST_F(FactoryTest, ADestructorDecidesWhetherTheViewGoes) {
    const ControllerRef view = Made("Map");
    factory->DefineDestructor(
        UIViewControllerFactory::DestructorDelegate(&owner, [](const ControllerRef&) { return false; }));
    // The result false says that the view was kept. The frame after it gives a delayed destruction
    // time to show before the entity is checked.
    EXPECT_FALSE(factory->Destroy(view));
    RunFrames(1);
    EXPECT_TRUE(view->Entity());

    // An empty delegate removes the custom decision, and the factory destroys the view itself
    // again.
    factory->DefineDestructor({});
    EXPECT_TRUE(factory->Destroy(view));
    RunFrames(1);
    EXPECT_FALSE(view->Entity());
}

} // namespace
