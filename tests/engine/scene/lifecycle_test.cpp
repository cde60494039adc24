/*
 * Drives entities, components and scenes through whole frames and checks what the engine calls and
 * in what order. The small behaviours below append a word to one shared string from their hooks. A
 * test makes entities from code, from scene text or by loading a scene, runs frames, and compares
 * that string with the expected sequence. Other tests check state instead: which references still
 * hold after a destroy, where a transform stands after a new parent, and what searches find. Much
 * work is deferred to a frame, so where RunFrames stands between two expectations is part of what
 * is tested.
 */
#include "engine/assets/resources.h"
#include "engine/assets/scene_manager.h"
#include "engine/core/reflection/type_builder.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/kept_search.h"
#include "engine/scene/routine.h"
#include "engine/scene/velder_behaviour.h"
#include "support/engine_test.h"
#include "support/log_recorder.h"

using namespace Velder;

namespace {

// Entries are appended in call order, each ending in a space, so one comparison shows a wrong
// order, a missing hook and an extra one. They stay until TakeJournal empties the string, so some
// tests first call it just to drop what their setup wrote.
std::string journal;

// The exchange leaves the string empty, so an expectation covers just the hooks since the call
// before it.
std::string TakeJournal() {
    return std::exchange(journal, {});
}

// Notes its hooks under its entity's name: waking on entity A adds "A.wake ".
class Witness final : public VelderBehaviour {
public:
    // Two witnesses that point at each other form a cycle of strong references, which reference
    // counting alone cannot free.
    Ref<Witness> partner;
    bool partnerLivedAtTheEnd = false;
    int number = 7;

private:
    void Note(const char* hook) { journal += Name() + "." + hook + " "; }
    void Awake() override { Note("wake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void Update() override { Note("update"); }
    void LateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override {
        Note("destroy");
        // A Ref tests false once its target is destroyed, even while the fields can still be read.
        // For two witnesses destroyed in one frame, true on both means that neither was marked as
        // gone before both hooks had run.
        partnerLivedAtTheEnd = static_cast<bool>(partner);
    }
};
// Scene texts name this type, as in "Witness: ~". LateMaker and Thrower are added from code alone
// and have no such line.
VELDER_REGISTER(Witness);

// The wait leaves the routine unfinished when StartRoutine returns, so its host really has
// something to run.
Routine Linger() {
    co_yield NextFrame{};
}

/// On leaving, hands its partner a routine, as a screen that goes hands a request to a service's runner.
class Handover final : public VelderBehaviour {
public:
    Ref<VelderBehaviour> partner;

private:
    // Runs while this component is being switched off, so the routine goes to the partner. The
    // partner must be set before the entity leaves, as it is used without a check.
    void OnDisable() override {
        journal += Name() + ".disable ";
        partner->StartRoutine(Linger());
    }
};
VELDER_REGISTER(Handover);

/// Makes a witness in its late update, as a tween's end puts up a screen after the frame's updates.
class LateMaker final : public VelderBehaviour {
    void LateUpdate() override {
        // LateUpdate comes again in the next frame. Without the flag a second "Made" would wake
        // there and spoil the expected text.
        if (!made) {
            made = true;
            VelderEntity::Create("Made")->AddComponent<Witness>();
        }
    }
    bool made = false;
};

class Thrower final : public VelderBehaviour {
    void Update() override { throw InvalidOperationException("broken update"); }
};

using Lifecycle = Testing::EngineTest;

TEST_F(Lifecycle, HooksRunInOrderAndAnInactiveEntityWakesWhenActivated) {
    const Ref<VelderEntity> a =
        Spawn("children: { A: { Witness: ~, children: { B: { Witness: ~, active: false } } } }");
    // Waking and enabling happen inside Spawn, while Start waits for the first frame. B is
    // inactive and gets no hook yet.
    EXPECT_EQ(TakeJournal(), "A.wake A.enable ");
    RunFrames(1);
    EXPECT_EQ(TakeJournal(), "A.start A.update A.late ");

    a->GetTransform()->Find("A/B")->Entity()->SetActive(true);
    EXPECT_EQ(TakeJournal(), "B.wake B.enable ");
    DestroyImmediate(a);
    RunFrames(1);
    // Both disables come before the first destroy, parent before child. B has no start or update
    // because it was destroyed before a frame ran, and the frame after the destroy adds nothing.
    EXPECT_EQ(TakeJournal(), "A.disable B.disable A.destroy B.destroy ");
}

TEST_F(Lifecycle, WhatALateUpdateMakesStartsBeforeTheFrameIsLaidOutAndUpdatesFromTheNext) {
    VelderEntity::Create("Maker")->AddComponent<LateMaker>();
    Object owner;
    FrameLoop::On(FramePhase::Layout).Add(&owner, [] { journal += "layout "; });
    RunFrames(1);
    // The new witness gets its Start after the late updates but no update or late update in this
    // frame. Those follow in the next one, where the maker does nothing more.
    EXPECT_EQ(TakeJournal(), "Made.wake Made.enable Made.start layout ");
    RunFrames(1);
    EXPECT_EQ(TakeJournal(), "Made.update Made.late layout ");
}

TEST_F(Lifecycle, AHookThatThrowsDoesNotStopTheOthers) {
    ExpectLoggedError("broken update");
    const Ref<VelderEntity> entity = VelderEntity::Create("A");
    // The thrower is added ahead of the witness, so an exception that broke off the frame's
    // updates would cost the witness its "A.update".
    entity->AddComponent<Thrower>();
    entity->AddComponent<Witness>();
    RunFrames(1);
    EXPECT_TRUE(journal.ends_with("A.update A.late "));
}

TEST_F(Lifecycle, DestroyedComponentsStayReadableUntilTheNextSceneChangeEvenInACycle) {
    WriteAsset("scenes/Empty.yaml", "children: ~");
    const Ref<Witness> a = VelderEntity::Create()->AddComponent<Witness>();
    const Ref<Witness> b = VelderEntity::Create()->AddComponent<Witness>();
    a->partner = b;
    b->partner = a;
    Destroy(a->Entity());
    Destroy(b->Entity());
    // Destroy takes effect when a frame runs, so the reference still holds here.
    EXPECT_TRUE(a);
    RunFrames(3);
    EXPECT_FALSE(a);
    // The component is destroyed but its memory is kept, so a field reads as before.
    EXPECT_EQ(a->number, 7);
    EXPECT_TRUE(a->partnerLivedAtTheEnd && b->partnerLivedAtTheEnd);

    SceneManager::LoadScene("Empty");
    RunFrames(1);
    // After the scene change even the strong references held by this test reach nothing: use
    // through one throws, and Get gives null.
    EXPECT_THROW(a->Name(), NullReferenceException);
    EXPECT_EQ(b.Get(), nullptr);
}

TEST_F(Lifecycle, AnUnheldComponentIsFreedAtTheEndOfTheFrameOfItsDelay) {
    // Weak references, because a strong one held by the test would make the component a held one.
    const Weak<Witness> witness = VelderEntity::Create()->AddComponent<Witness>();
    const Weak<VelderEntity> entity = witness->Entity();
    Destroy(witness, 0.5f);
    RunSeconds(0.4f);
    EXPECT_TRUE(witness);
    // 0.4 + 0.2 seconds passes the delay of 0.5, after the check at 0.4 found the component alive.
    // The entity itself stays, with one component left.
    RunSeconds(0.2f);
    EXPECT_EQ(witness.Get(), nullptr);
    EXPECT_EQ(entity->Components().size(), 1u);
}

TEST_F(Lifecycle, ReparentingKeepsTheWorldOrTheLocalPlacement) {
    const Ref<Transform> parent = Spawn("{ position: [0.1, 2.3, 0], rotation: 33, scale: 1.7 }")->GetTransform();
    const Ref<Transform> child = VelderEntity::Create("Child", parent)->GetTransform();
    // The child has no offset of its own, and EXPECT_EQ on floats allows no rounding: the parent's
    // rotation and scale must not shift x at all.
    EXPECT_EQ(child->Position().x, parent->Position().x);

    child->SetPosition({5, 6, 7});
    child->SetParent(nullptr);
    child->SetParent(parent);
    EXPECT_EQ(child->Position(), Vector3(5, 6, 7));
    const Vector3 local = child->LocalPosition();
    // With false the local numbers are kept. Without a parent, local and world placement are the
    // same, so the old local position becomes the world position.
    child->SetParent(nullptr, false);
    EXPECT_EQ(child->Position(), local);

    parent->SetParent(child);
    // The parent now hangs below the child, so this would close a loop.
    EXPECT_THROW(child->SetParent(parent), ArgumentException);
}

TEST_F(Lifecycle, APlacementSetToWhatItHoldsLeavesTheWorldPlacementsBelowAsTheyWere) {
    const Ref<Transform> parent = Spawn("{ position: [0.1, 2.3, 0], rotation: 33, scale: 1.7 }")->GetTransform();
    const Ref<Transform> child = VelderEntity::Create("Child", parent)->GetTransform();
    child->SetLocalPosition({1, 2, 3});
    const std::uint32_t parentVersion = parent->WorldVersion();
    const std::uint32_t childVersion = child->WorldVersion();

    // Four setters are given the value they just returned. A version that moved would mean that
    // the matrices were marked for nothing, for the child below as well.
    parent->SetLocalPosition(parent->LocalPosition());
    parent->SetLocalRotation(parent->LocalRotation());
    parent->SetLocalScale(parent->LocalScale());
    parent->SetRotation(parent->Rotation());
    EXPECT_EQ(parent->WorldVersion(), parentVersion);
    EXPECT_EQ(child->WorldVersion(), childVersion);

    // Whatever else moves a transform marks its matrices by itself: a new parent under the same local placement,
    // a changed value, and a zero that only changes its sign.
    const Ref<Transform> other = Spawn("{ position: [4, 5, 6], rotation: 10 }")->GetTransform();
    // The child's local position stays {1, 2, 3}, so no local value differs. The new parent alone
    // has to make its world position stale.
    child->SetParent(other, false);
    EXPECT_EQ(child->Position(), other->TransformPoint({1, 2, 3}));
    const std::uint32_t moved = other->WorldVersion();
    other->SetLocalPosition({4, 5, 7});
    EXPECT_NE(other->WorldVersion(), moved);
    EXPECT_EQ(child->Position(), other->TransformPoint({1, 2, 3}));
    const Ref<Transform> flat = VelderEntity::Create("Flat")->GetTransform();
    const std::uint32_t zero = flat->WorldVersion();
    // -0.f == 0.f is true, so a plain comparison would take this for no change, yet the version
    // has to move.
    flat->SetLocalPosition({-0.f, 0, 0});
    EXPECT_NE(flat->WorldVersion(), zero);
}

TEST_F(Lifecycle, SearchesGoInPreOrderAndSkipInactiveBranches) {
    const Ref<VelderEntity> top = Spawn(R"(
name: Top
children:
  Hidden: { active: false, children: { Inner: { Witness: ~ } } }
  Shown: { children: { Deep: { Witness: ~, tag: Marked } } }
  Last: { Witness: ~ }
)");
    // Hidden comes first in pre-order but is inactive, so Deep is the first match. With true,
    // inactive branches count and Inner comes before it.
    EXPECT_EQ(top->GetComponentInChildren<VelderBehaviour>()->Name(), "Deep");
    EXPECT_EQ(top->GetComponentInChildren<Witness>(true)->Name(), "Inner");
    EXPECT_EQ(FindObjectsOfType<Witness>().size(), 2u);
    EXPECT_EQ(VelderEntity::Find("Shown/Deep"), VelderEntity::FindWithTag("Marked"));
    // A leading slash asks for a top entity, and Shown is a child of Top. The path without a slash
    // matched it further down.
    EXPECT_FALSE(VelderEntity::Find("/Shown"));
    EXPECT_FALSE(VelderEntity::Find("Inner"));
}

// A kept search answers as a fresh one would after each change that could leave it stale.
TEST_F(Lifecycle, AKeptSearchOfABranchAnswersAsAFreshOneAfterSwitchingOffDestroyingAndAdding) {
    const Ref<VelderEntity> top = Spawn(R"(
name: Top
Witness: ~
children:
  Hidden: { active: false, children: { Inner: { Witness: ~ } } }
  Shown: { children: { Deep: { Witness: ~ } } }
  Last: { Witness: ~ }
)");
    KeptComponentsInChildren<Witness> kept;
    KeptComponentsInScenes<Witness> everywhere;
    // Joining the names in order makes the comparison catch a wrong order as well as a wrong set.
    const auto names = [](const std::vector<Ref<Witness>>& found) {
        std::string all;
        for (const Ref<Witness>& witness : found) {
            all += witness->Name() + " ";
        }
        return all;
    };
    const auto check = [&](const std::string& after) {
        EXPECT_EQ(names(kept.Of(*top)), names(top->GetComponentsInChildren<Witness>())) << after;
        EXPECT_EQ(names(everywhere.Find()), names(FindObjectsOfType<Witness>())) << after;
    };
    check("the first search");
    EXPECT_EQ(names(kept.Of(*top)), "Top(Clone) Deep Last ");
    const auto child = [&](int index) { return top->GetTransform()->Child(index)->Entity(); };
    const Ref<VelderEntity> inner = child(0)->GetTransform()->Child(0)->Entity();

    child(0)->SetActive(true);
    check("a branch switched on");
    child(1)->SetActive(false);
    check("a branch switched off");
    // Checked twice, as the entity is marked now and goes in the next frame.
    Destroy(child(2));
    check("an entity destroyed");
    RunFrames(1);
    check("the destroyed entity gone");
    inner->AddComponent<Witness>();
    const Ref<VelderEntity> added = VelderEntity::Create("Added", top->GetTransform());
    added->AddComponent<Witness>();
    check("components added");
    top->SetActive(false);
    check("the top switched off");
    top->SetActive(true);
    inner->GetTransform()->SetParent(nullptr);
    check("an entity moved out");
    // Switching a component off does not hide it from searches, so Added stays in the list below.
    // Deep is missing because Shown is off, Last is destroyed, and Inner appears twice because it
    // was given a second witness.
    added->GetComponent<Witness>()->SetEnabled(false);
    check("a component switched off");

    // The scenes hold only what is loaded: a template is no part of them, and a loaded scene replaces what was there.
    EXPECT_EQ(names(everywhere.Find()), "Top(Clone) Added Inner Inner ");
    WriteAsset("resources/Held.yaml", "Witness: ~");
    const Ref<VelderEntity> held = Resources::Load<VelderEntity>("Held");
    ASSERT_TRUE(held);
    check("a template loaded");
    const Ref<VelderEntity> second = Spawn("{ active: false, Witness: ~ }");
    check("a top switched off from the start");
    second->SetActive(true);
    check("that top switched on");
    // Changes the order of the tops but not what is found, so a kept result must go stale on order
    // alone.
    second->GetTransform()->SetSiblingIndex(0);
    check("that top put first");
    WriteAsset("scenes/Other.yaml", "children: { There: { Witness: ~ } }");
    SceneManager::LoadScene("Other");
    RunFrames(1);
    check("another scene loaded");
    EXPECT_EQ(names(everywhere.Find()), "There ");
}

// Its owner may keep the search for as long as it lives, and stop asking: what it found still goes with its entity.
TEST_F(Lifecycle, AKeptSearchOfABranchLetsGoOfWhatIsDestroyedEvenWhenNotAskedAgain) {
    const Ref<VelderEntity> top = Spawn("children: { Part: { Witness: ~ } }");
    KeptComponentsInChildren<Witness> kept;
    ASSERT_EQ(kept.Of(*top).size(), 1u);
    // Weak, so that a strong reference inside the kept search would be what keeps the witness
    // alive after the frame.
    const Weak<Witness> part = kept.Of(*top).front();
    Destroy(part->Entity());
    RunFrames(1);
    EXPECT_EQ(part.Get(), nullptr);
}

TEST_F(Lifecycle, AHeldBackSceneReplacesAllButPersistentEntities) {
    WriteAsset("scenes/First.yaml", "children: { Kept: ~, Old: { Witness: ~ } }");
    WriteAsset("scenes/Second.yaml", "children: { New: { Witness: ~ } }");
    SceneManager::LoadScene("First");
    RunFrames(1);
    DontDestroyOnLoad(VelderEntity::Find("Kept"));

    const Ref<SceneLoad> load = SceneManager::LoadSceneAsync("Second");
    load->allowSceneActivation = false;
    RunFrames(10);
    // A held-back load stops at 0.9 however many frames run, and the old scene stays until
    // activation is allowed.
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    TakeJournal();
    SceneManager::SceneLoaded().Add([](const Scene& scene, LoadSceneMode) { journal += scene.name + " "; });
    load->allowSceneActivation = true;
    RunFrames(1);
    // One frame does the whole change: the old scene leaves, the new one wakes, the listeners hear
    // of it, and the new entities start and update.
    EXPECT_EQ(TakeJournal(), "Old.disable Old.destroy New.wake New.enable Second New.start New.update New.late ");
    EXPECT_TRUE(load->IsDone() && VelderEntity::Find("Kept"));
}

// At the end of the program the scenes go first, then what outlives them from the newest to the oldest: a service made
// first still runs the routines that the later objects' leaving hands it.
TEST_F(Lifecycle, AtShutdownTheScenesGoFirstThenWhatOutlivesThemFromTheNewest) {
    WriteAsset("scenes/Only.yaml", "children: { Screen: { Handover: ~ } }");
    const Ref<VelderEntity> runner = VelderEntity::Create("Runner");
    const Ref<Witness> service = runner->AddComponent<Witness>();
    DontDestroyOnLoad(runner);
    SceneManager::LoadScene("Only");
    RunFrames(1);
    const Ref<VelderEntity> stack = VelderEntity::Create("Stack");
    // Stack is made after Runner, so it leaves first and finds its partner still able to take a
    // routine.
    stack->AddComponent<Handover>()->partner = service;
    DontDestroyOnLoad(stack);
    VelderEntity::Find("Screen")->GetComponent<Handover>()->partner = service;
    RunFrames(1);
    TakeJournal();

    const Testing::LogRecorder log;
    FrameLoop::Shutdown();
    // Screen belongs to the scene and goes first, then Stack, then Runner. Handover notes no
    // destroy, so Runner's is the last entry.
    EXPECT_EQ(TakeJournal(), "Screen.disable Stack.disable Runner.disable Runner.destroy ");
    EXPECT_EQ(log.Messages(LogType::Warning), std::vector<std::string>{});
}

} // namespace
