/*
 * Runs coroutines on behaviours frame by frame and checks how far they got. The coroutines of
 * Actor append marks to its steps string. A test starts them on one of two actors and often lets
 * the other await the handle, so that "resumed " there proves that the awaited routine ended. The
 * host is the actor StartRoutine is called on, which may differ from the actor whose member runs
 * and whose steps are written.
 */
#include "engine/assets/scene_manager.h"
#include "engine/core/time.h"
#include "engine/scene/velder_behaviour.h"
#include "support/engine_test.h"

#include <memory>

using namespace Velder;

namespace {

struct Verdict {
    int stars;
};

class Actor final : public VelderBehaviour {
public:
    Routine DestroySelf() {
        // The host goes while this body is running, so the coroutine's own state has to outlive it
        // up to the next co_yield.
        DestroyImmediate(Entity());
        steps += "after-destroy ";
        co_yield NextFrame{};
        steps += "never ";
    }
    // Takes whatever can be yielded, a wait, a handle or another routine, and leaves a mark once
    // that has ended.
    Routine Await(Yielded wait) {
        co_yield std::move(wait);
        steps += "resumed ";
    }
    Routine Judge() {
        co_yield Verdict{3};
        steps += "judged ";
    }
    Routine Throw() {
        co_yield NextFrame{};
        throw InvalidOperationException("broken routine");
    }
    // The name is taken by value because a coroutine outlives the call: a reference to a temporary
    // would dangle after the first wait.
    Routine Count(std::string name, int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            steps += name;
            co_yield NextFrame{};
        }
    }
    /// Drops every copy of itself while it runs, and still runs on to its next wait.
    Routine StopSelf(std::shared_ptr<int> locals) {
        // Moved out of the parameter, so the coroutine holds one count of the pointer and the test
        // can see when its locals are freed.
        const std::shared_ptr<int> local = std::move(locals);
        co_yield NextFrame{};
        StopRoutine(self);
        self = {};
        steps += "after-stop ";
        co_yield NextFrame{};
        steps += "never ";
    }
    // Nest(0) ends at once, so starting Nest(3) already writes "1". The first frame ends depth 1
    // and writes "2", the second writes "3", and the third ends the outermost.
    Routine Nest(int depth) {
        if (depth > 0) {
            co_yield Nest(depth - 1);
            steps += std::to_string(depth);
            co_yield NextFrame{};
        }
    }

    RoutineHandle self;

    std::string steps;
};

class Routines : public Testing::EngineTest {
protected:
    Ref<Actor> _actor = VelderEntity::Create()->AddComponent<Actor>();
    Ref<Actor> _other = VelderEntity::Create()->AddComponent<Actor>();
};

TEST_F(Routines, OneThatDestroysItsHostRunsToItsNextWaitAndItsWaiterResumes) {
    // DestroySelf runs up to its wait inside StartRoutine, so its host is already gone when the
    // other actor begins to await the handle.
    _other->StartRoutine(_other->Await(_actor->StartRoutine(_actor->DestroySelf())));
    RunFrames(3);
    EXPECT_EQ(_actor->steps, "after-destroy ");
    EXPECT_EQ(_other->steps, "resumed ");
}

TEST_F(Routines, OneSteppedByHandShowsItsValueAndCanBeNestedHalfRun) {
    const Routine judge = _actor->Judge();
    ASSERT_TRUE(judge.MoveNext());
    EXPECT_EQ(judge.Current().As<Verdict>()->stars, 3);
    EXPECT_EQ(judge.Current().As<int>(), nullptr);

    // The nested routine goes on from behind its Verdict instead of starting anew. It ends without
    // another wait, so both marks are there before a frame has run.
    _actor->StartRoutine(_actor->Await(judge));
    EXPECT_EQ(_actor->steps, "judged resumed ");
}

TEST_F(Routines, WaitsEndInTheirOwnFrame) {
    // The condition below gives true at its first call and false from then on, so the wait holds
    // once.
    bool open = false;
    const std::pair<Yielded, int> cases[] = {
        {NextFrame{}, 1},         {WaitSeconds{0}, 1},   {WaitSeconds{1}, 120},
        {WaitRealSeconds{1}, 60}, {WaitEndOfFrame{}, 1}, {WaitWhile([&] { return !std::exchange(open, true); }), 1},
    };
    // At half speed one second of game time takes 120 frames and one second of real time 60.
    Time::SetTimeScale(0.5f);
    for (const auto& [wait, frames] : cases) {
        const RoutineHandle handle = _actor->StartRoutine(_actor->Await(wait));
        // Stopping one frame short catches a wait that ends too early, and the frame after it one
        // that ends too late.
        RunFrames(frames - 1);
        EXPECT_TRUE(handle.IsRunning()) << frames;
        RunFrames(1);
        EXPECT_FALSE(handle.IsRunning()) << frames;
    }
}

TEST_F(Routines, ResumeInOrderOfStartingWhenOthersEndAndStart) {
    // Starting writes "abc" at once. Two frames give "ac" each as b has ended, d writes on
    // starting, and the third frame gives "acd". The fourth ends all three.
    _actor->StartRoutine(_actor->Count("a", 4));
    _actor->StartRoutine(_actor->Count("b", 1));
    _actor->StartRoutine(_actor->Count("c", 4));
    RunFrames(2);
    _actor->StartRoutine(_actor->Count("d", 2));
    RunFrames(2);
    EXPECT_EQ(_actor->steps, "abc"
                             "ac"
                             "ac"
                             "d"
                             "acd");
}

TEST_F(Routines, OneThatStopsItselfRunsToItsNextWaitAndIsThenFreed) {
    const auto locals = std::make_shared<int>();
    _actor->self = _actor->StartRoutine(_actor->StopSelf(locals));
    RunFrames(1);
    EXPECT_EQ(_actor->steps, "after-stop ");
    // The test's own pointer is the last one, so the coroutine's locals are gone.
    EXPECT_EQ(locals.use_count(), 1);
    RunFrames(2);
    EXPECT_EQ(_actor->steps, "after-stop ");
}

TEST_F(Routines, NestedOnesEndInnermostFirstAndTheirWaiterResumes) {
    const RoutineHandle nest = _actor->StartRoutine(_actor->Nest(3));
    _other->StartRoutine(_other->Await(nest));
    RunFrames(1);
    EXPECT_EQ(_actor->steps, "12");
    RunFrames(1);
    EXPECT_EQ(_actor->steps, "123");
    EXPECT_TRUE(nest.IsRunning());
    RunFrames(1);
    EXPECT_FALSE(nest.IsRunning());
    EXPECT_EQ(_other->steps, "resumed ");
}

TEST_F(Routines, DeactivatingTheHostStopsThemButDisablingDoesNot) {
    const RoutineHandle sleeper = _actor->StartRoutine(_actor->Await(WaitSeconds{100}));
    _other->StartRoutine(_other->Await(sleeper));
    _actor->SetEnabled(false);
    RunFrames(2);
    EXPECT_TRUE(sleeper.IsRunning());
    // Switching off the entity ends the routine before its mark, and the waiter on the other actor
    // still resumes.
    _actor->Entity()->SetActive(false);
    RunFrames(1);
    EXPECT_EQ(_actor->steps, "");
    EXPECT_EQ(_other->steps, "resumed ");
}

TEST_F(Routines, AnExceptionEndsOnlyItsOwnRoutine) {
    ExpectLoggedError("broken routine");
    // The exception also ends the Await around it, which leaves no mark. The second routine has
    // the same host and still finishes.
    _actor->StartRoutine(_actor->Await(_actor->Throw()));
    _actor->StartRoutine(_other->Await(NextFrame{}));
    RunFrames(2);
    EXPECT_EQ(_actor->steps, "");
    EXPECT_EQ(_other->steps, "resumed ");
}

TEST_F(Routines, AMemberRoutineOnAnotherHostKeepsItsObjectThroughSceneChanges) {
    WriteAsset("scenes/Empty.yaml", "children: ~");
    DontDestroyOnLoad(_other->Entity());
    // The body reaches its object through a plain this, so the object must be kept until steps is
    // written after the wait, although its entity goes with the scene.
    _other->StartRoutine(_actor->Await(WaitSeconds{1}));
    SceneManager::LoadScene("Empty");
    SceneManager::LoadScene("Empty");
    RunSeconds(2);
    EXPECT_EQ(_actor->steps, "resumed ");
}

} // namespace
