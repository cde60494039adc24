/*
 * Pins down the behaviour of the collection types: the order in which values are served, what
 * empty or invalid input does, and what a copy shares with its source. Most tests build their own
 * objects and share nothing. The state machine tests are an exception, as their states append to
 * one global string that has to be emptied between checks. Quadtree nodes are another, as they are
 * numbered across all trees of one kind of object, so tests that check numbers use a kind of their
 * own.
 */
#include "engine/render/debug_lines.h"
#include "framework/collections/containers/circular_buffer.h"
#include "framework/collections/containers/priority_queue.h"
#include "framework/collections/containers/reference_comparer.h"
#include "framework/collections/containers/sequence_extensions.h"
#include "framework/collections/containers/state_machine.h"
#include "framework/collections/quadtree/quad_tree.h"
#include "framework/collections/tags/tag_set.h"
#include "framework/data/binary/system_binary_reader.h"
#include "framework/data/binary/system_binary_writer.h"
#include "framework/data/streams/memory_stream.h"

#include <gmock/gmock.h>

#include <functional>
#include <random>
#include <unordered_set>

using namespace Velder;
using namespace Tessaro;
using namespace Tessaro::Utils;
using testing::ElementsAre;

namespace {

TEST(PriorityQueueTest, ServesHighestFirstAndInOrderWithinAPriority) {
    PriorityQueue<int, char> queue;
    // 'X' is queued under two priorities, 1 and 7. One Remove takes both out, which is why the
    // second call finds nothing and the walk gives B and D from priority 5, then A and C from 1.
    for (const auto& [priority, value] : {std::pair{1, 'A'}, {5, 'B'}, {1, 'X'}, {1, 'C'}, {7, 'X'}, {5, 'D'}}) {
        queue.Add(priority, value);
    }
    // Taken before the removal, so it must still count all six entries at the end.
    const auto copy = queue;
    EXPECT_TRUE(queue.Remove('X'));
    EXPECT_FALSE(queue.Remove('X'));
    std::string walked;
    for (const char value : queue) {
        walked += value;
    }
    EXPECT_EQ(walked, "BDAC");
    // The walk above consumed nothing, so Dequeue serves the same four. The fifth call meets an
    // empty queue and returns the default char.
    for (const char expected : {'B', 'D', 'A', 'C', '\0'}) {
        EXPECT_EQ(queue.Dequeue(), expected);
    }
    EXPECT_EQ(copy.Count(), 6);
}

TEST(PriorityQueueTest, TakesAnOrderingAndRefusesChangesInALoop) {
    // With std::greater the order turns round and the lowest number is served first.
    PriorityQueue<int, char, std::greater<>> queue;
    queue.Add(2, 'B');
    queue.Add(1, 'A');
    EXPECT_THAT(queue.All(), ElementsAre('A', 'B'));
    auto position = queue.begin();
    // The iterator was taken before the change, so moving it on has to throw and not walk storage
    // that is gone.
    queue.Clear();
    EXPECT_THROW(++position, InvalidOperationException);
}

/// Shows the priorities that a queue keeps, as the classes built on it see them.
struct Levels final : PriorityQueue<int, Ref<Object>> {
    std::size_t Priorities() const { return CopyQueues().size(); }
};

TEST(PriorityQueueTest, ACopyIsAQueueOfItsOwnThatSharesTheValuesAndAnEmptiedPriorityStays) {
    const auto shared = Make<Object>();
    Levels queue;
    queue.Add(2, shared);
    queue.Add(2, shared);
    queue.Add(7, shared);
    Levels copy = queue;
    // Gives the copy a fourth entry under a new priority. The original must still count three.
    copy.Add(1, Make<Object>());
    EXPECT_EQ(queue.Count(), 3);
    // Remove without an argument serves the entry of the highest priority and hands it back, which
    // brings the copy from four entries to three.
    EXPECT_EQ(copy.Remove(), shared) << "the copy holds the very same objects";
    EXPECT_EQ(queue.Count(), 3);

    // One call removes all three entries, although the object is filed under both 2 and 7.
    EXPECT_TRUE(queue.Remove(shared));
    EXPECT_FALSE(queue.Remove(shared));
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_TRUE(queue.begin() == queue.end());
    // On a queue without entries the result is null, and no exception is thrown.
    EXPECT_FALSE(queue.Remove());
    EXPECT_EQ(queue.Priorities(), 2u) << "emptied priorities stay until the queue is cleared";
    EXPECT_EQ(copy.Count(), 3);

    queue.Dispose();
    EXPECT_EQ(queue.Priorities(), 0u);
    // Clearing after Dispose does no harm, and the queue takes and serves values again.
    queue.Clear();
    queue.Add(3, shared);
    EXPECT_EQ(queue.Dequeue(), shared);
}

TEST(ReferenceComparerTest, TellsObjectsOfOneClassApart) {
    const auto one = Make<Object>();
    // The comparer serves as both the hash and the equality of the set. The repeated object is
    // stored once and the new one separately, which makes two.
    const std::unordered_set<Ref<Object>, ReferenceComparer<Object>, ReferenceComparer<Object>> set{one, one,
                                                                                                    Make<Object>()};
    EXPECT_EQ(set.size(), 2u);
}

TEST(CircularBufferTest, AggregatesTheNewestSamples) {
    // With three slots the fourth sample overwrites the first, leaving 4, 2, 3 in the slots. The
    // average is 9 / 3, and over the newest two it is (3 + 4) / 2.
    FloatCircularBuffer floats(3);
    for (const float sample : {1, 2, 3, 4}) {
        floats.Add(sample);
    }
    EXPECT_EQ(floats.Count(), 3);
    EXPECT_EQ(floats.GetAverage(), 3);
    EXPECT_EQ(floats.GetAverage(2), 3.5);
    EXPECT_EQ(floats.GetMagnitude(1), 4);
    // Items are addressed by slot and not by age, and the index wraps: 3 modulo 3 is slot 0, where
    // the 4 replaced the 1.
    EXPECT_EQ(floats.GetItemAt(3), 4);
    EXPECT_EQ(floats.GetItemAt(0), 4);
    EXPECT_EQ(floats.GetItemAt(2), 3);
    EXPECT_EQ(floats.GetAverage(-1), 0) << "a negative number of samples walks none";
    EXPECT_EQ(floats.GetMagnitude(-1), 0);
    EXPECT_THROW(floats.GetItemAt(-1), OutOfRangeException);
    floats.Reset();
    EXPECT_EQ(floats.Count(), 0);
    EXPECT_EQ(floats.GetAverage(), 0);
    EXPECT_EQ(floats.GetAverageMagnitude(), 0);
    EXPECT_EQ(floats.GetItemAt(0), 4) << "a reset keeps what the slots hold";
    floats.Add(-2);
    EXPECT_EQ(floats.GetMagnitude(), 2);

    IntCircularBuffer ints(4);
    ints.Add(-3);
    ints.Add(2);
    // Magnitudes are added without their signs, 3 + 2. The average divides the signed sum, -1 / 2,
    // which integer division cuts to 0.
    EXPECT_EQ(ints.GetMagnitude(), 5);
    EXPECT_EQ(ints.GetAverage(), 0);
    IntCircularBuffer quotient(3);
    for (const int sample : {1, 2, 2}) {
        quotient.Add(sample);
    }
    // The sum of 5 divided by 3 samples, with the fraction dropped.
    EXPECT_EQ(quotient.GetAverage(), 1) << "the integer quotient of the sum";

    Vector2CircularBuffer vectors(2);
    vectors.Add({3, 4});
    vectors.Add({0, 0});
    // The lengths are 5 and 0, so their mean is 2.5 and their sum, checked below, is 5.
    EXPECT_EQ(vectors.GetAverageMagnitude(), 2.5);
    EXPECT_EQ(vectors.GetAverage(), (Vector2{1.5, 2}));
    EXPECT_EQ(vectors.GetMagnitude(), 5);

    Vector3CircularBuffer points(1);
    // The buffer has one slot, so the next point replaces this one. The length that remains is the
    // root of 4 + 16 + 16, which is 6.
    points.Add({9, 9, 9});
    points.Add({2, 4, 4});
    EXPECT_EQ(points.GetMagnitude(), 6);
    EXPECT_EQ(points.GetAverage(), (Vector3{2, 4, 4}));
}

// One log for all logging states, whichever copy is running. A test that compares it must first
// empty what earlier tests have left.
std::string calls;

// The letter makes each instantiation a class of its own, which a machine that finds its states by
// class needs to tell them apart. It also marks the entries in the log.
template <char Name>
struct LoggingState final : Object, IState {
    static void Log(const char* call) { calls += std::string(1, Name) + "." + call + " "; }

    // Returns a new object, so a test can tell the running state from the prototype by comparing
    // references.
    Ref<IState> Clone() const override { return Make<LoggingState>(); }
    void OnStateLoad() override { Log("load"); }
    void OnStateUnload() override { Log("unload"); }
    void OnStateEnter() override { Log("enter"); }
    void OnStateExit() override { Log("exit"); }
    void Update() override { Log("update"); }
    void FixedUpdate() override { Log("fixed"); }
};

TEST(StateMachineTest, ADelayedChangeLoadsAtOnceAndEntersLater) {
    using A = LoggingState<'a'>;
    using B = LoggingState<'b'>;
    ClassStateMachine<std::string> machine;
    const auto prototype = Make<A>();
    machine.DefineState(prototype);
    machine.DefineState<B>(Make<B>());
    // With one class the transition starts from having no state, with two it leads from the first
    // to the second. The same key "go" therefore leads to A at first and to B once A is running.
    machine.DefineTransition<A>("go");
    machine.DefineTransition<A, B>("go");
    // Writes to the same log as the states, which fixes the place of the notice: after the new
    // state has been entered and before its first update.
    machine.StateChanged.Add(&machine, [](const Type*) { calls += "changed "; });
    EXPECT_FALSE(machine.ChangeToStateWithTransition("nowhere"));

    EXPECT_TRUE(machine.ChangeToStateWithTransition("go"));
    machine.Update(0.2f);
    EXPECT_NE(machine.CurrentState(), prototype);
    // The exchange compares the log and empties it in one step, so the next check sees later calls
    // only.
    EXPECT_EQ(std::exchange(calls, ""), "a.load a.enter changed a.update ");

    // The delay of 0.3 outlasts the first update of 0.2, during which the old state is still
    // updated although it is already unloaded. The second update reaches 0.4, so the states change
    // over and B gets that update.
    machine.ChangeToStateWithTransition("go", 0.3f);
    machine.Update(0.2f);
    EXPECT_TRUE(machine.IsInTransition());
    machine.Update(0.2f);
    // Disposing unloads and exits the running state, which gives the last two entries of the log.
    machine.Dispose();
    EXPECT_EQ(calls, "a.unload b.load a.update a.exit b.enter changed b.update b.unload b.exit ");
    EXPECT_EQ(machine.LastStateType(), &TypeOf<A>());
}

TEST(StateMachineTest, KeysWithoutAStateChangeNothingAndEachChangeRunsAFreshCopy) {
    using A = LoggingState<'a'>;
    StateMachine<int, int> machine;
    machine.DefineState(1, Make<A>());
    // The test before may have left its calls in the shared log, and the check for an empty log
    // below depends on a clean start.
    calls.clear();
    EXPECT_FALSE(machine.ChangeToState(2));
    EXPECT_FALSE(machine.IsInTransition());
    EXPECT_EQ(calls, "");

    // Updates of 0.2 reach 0.2 and 0.4 within the loop, both short of 0.5, so there is no current
    // state yet. The third one reaches 0.6 and enters it.
    EXPECT_TRUE(machine.ChangeToState(1, 0.5f));
    for (int update = 1; update <= 2; ++update) {
        machine.Update(0.2f);
        EXPECT_TRUE(machine.IsInTransition()) << update;
        EXPECT_FALSE(machine.CurrentState()) << update;
    }
    machine.Update(0.2f);
    EXPECT_FALSE(machine.IsInTransition());
    EXPECT_EQ(machine.CurrentStateType(), 1);
    EXPECT_EQ(machine.LastStateType(), 0) << "the first state follows none";
    const Ref<IState> first = machine.CurrentState();
    machine.FixedUpdate();
    // The first two updates leave no trace in the log, because no state was running that could
    // receive them.
    EXPECT_EQ(std::exchange(calls, ""), "a.load a.enter a.update a.fixed ");

    // Changing to the key that is already current still counts as a change: a fresh copy runs and
    // the last key becomes 1. Without a delay, an update of zero time is enough.
    machine.ChangeToState(1);
    machine.Update(0);
    EXPECT_NE(machine.CurrentState(), first);
    EXPECT_EQ(machine.LastStateType(), 1);
}

/// A kind of object of its own, whose trees number their nodes apart from those of every other kind.
template <int Kind>
struct Tile final : Object, IQuadObject {
    explicit Tile(QuadTreeRect rect) : rect(rect) {}

    QuadTreeRect Bounds() const override { return rect; }
    Event<const Ref<IQuadObject>&>& BoundsChanged() override { return changed; }

    // Setting this alone tells a tree nothing. A test that moves a tile has to raise the event
    // afterwards.
    QuadTreeRect rect;
    // Public so that tests can raise it, and can check that a tree has let go of the tile after
    // removing it.
    Event<const Ref<IQuadObject>&> changed;
};

using Box = Tile<0>;

TEST(QuadTreeTest, GrowsSplitsAndFoldsAgain) {
    QuadTree<Box> tree({10, 10}, 2);
    const auto wide = Make<Box>(QuadTreeRect(3, 4, 25, 5));
    const auto small = Make<Box>(QuadTreeRect(4, 5, 1, 1));
    tree.Insert(wide);
    // The first object is 25 wide and ends at 28, and the root that takes it is 30 wide, a
    // multiple of the given size of 10.
    EXPECT_EQ(tree.Root()->Bounds.Width(), 30);
    tree.Insert(small);
    // The third object exceeds the limit of two and splits the root into four, making five nodes.
    // The wide object does not fit into a quarter 15 across, so it stays in the root.
    tree.Insert(Make<Box>(QuadTreeRect(20, 20, 1, 1)));
    EXPECT_EQ(tree.GetNodeCount(), 5);
    EXPECT_EQ(tree.Root()->Objects().size(), 1u);
    // The area begins at 28, exactly where the wide object ends. Touching edges do not count as an
    // overlap.
    EXPECT_TRUE(tree.Query({28, 4, 2, 2}).empty());

    DebugLines::SetEnabled(true);
    tree.Draw();
    // Four lines for each of the five nodes.
    EXPECT_EQ(DebugLines::Count(), 20);

    // Two objects remain, which is within the limit again, so the four children are folded back
    // into the root.
    tree.Remove(small);
    EXPECT_EQ(tree.GetNodeCount(), 1);
    EXPECT_FALSE(small->changed.HasListeners());
    EXPECT_THROW(tree.Remove(small), KeyNotFoundException);
    EXPECT_THROW(tree.Insert(wide), ArgumentException);
    EXPECT_THROW(tree.Insert(Make<Box>(QuadTreeRect(NAN, 0, 1, 1))), ArgumentException);
}

TEST(QuadTreeTest, AnObjectLeftOfTheRootGrowsItEastwardAndNodesAreNumberedPerKindOfObject) {
    // The numbers expected here start at 0, which holds as long as no other test builds a tree for
    // this kind of tile.
    QuadTree<Tile<1>> tree({10, 10}, 2);
    tree.Insert(Make<Tile<1>>(QuadTreeRect(0, 0, 5, 5)));
    const Ref<QuadTreeNode> first = tree.Root();
    EXPECT_EQ(first->ID, 0);
    // Two doublings: the old root lies in the north-east, then that root in the north-east again.
    tree.Insert(Make<Tile<1>>(QuadTreeRect(-25, 1, 2, 2)));
    const QuadTreeRect grown = tree.Root()->Bounds;
    EXPECT_EQ(grown.X(), -30);
    EXPECT_EQ(grown.Y(), 0);
    EXPECT_EQ(grown.Width(), 40);
    const Ref<QuadTreeNode> between = (*tree.Root())[QuadTreeNode::Direction::NE];
    // The first doubling extends the root from 0..10 to -10..10, the second to -30..10, which
    // takes in the object at -25.
    EXPECT_EQ(between->Bounds.X(), -10);
    EXPECT_EQ(between->Bounds.Width(), 20);
    EXPECT_TRUE(first->Parent() == between);
    EXPECT_EQ((*between)[QuadTreeNode::Direction::NE], first);
    // Each doubling made a root and four children: eleven nodes so far, numbered 0 to 10.
    EXPECT_EQ(tree.Root()->ID, 6);

    QuadTree<Tile<1>> sameKind({10, 10}, 2);
    sameKind.Insert(Make<Tile<1>>(QuadTreeRect(0, 0, 1, 1)));
    EXPECT_EQ(sameKind.Root()->ID, 11);
    QuadTree<Tile<2>> otherKind({10, 10}, 2);
    otherKind.Insert(Make<Tile<2>>(QuadTreeRect(0, 0, 1, 1)));
    EXPECT_EQ(otherKind.Root()->ID, 0);
}

TEST(QuadTreeTest, ARootTooSmallToHalveHoldsEveryObject) {
    // The root is as small as the smallest size allowed, so it cannot be split even though five
    // objects exceed the limit of two.
    QuadTree<Tile<3>> tree({10, 10}, 2, true);
    std::vector<Ref<Tile<3>>> tiles;
    for (int i = 0; i < 5; ++i) {
        tiles.push_back(Make<Tile<3>>(QuadTreeRect(i * 2, i * 2, 1, 1)));
        tree.Insert(tiles.back());
    }
    EXPECT_EQ(tree.GetNodeCount(), 1);
    EXPECT_EQ(tree.Root()->Objects().size(), 5u);
    // Numbers follow the order of insertion from 0, so the fifth tile has 4. An object the tree
    // does not know gives -1.
    EXPECT_EQ(tree.GetSortOrder(tiles[4]), 4);
    tree.Remove(tiles[4]);
    EXPECT_EQ(tree.GetSortOrder(tiles[4]), -1);
    EXPECT_THROW(tree.Remove(tiles[4]), KeyNotFoundException);
}

TEST(QuadTreeTest, AnObjectTooFarToFileKeepsItsNumberUntilARemovalThatFailsDropsIt) {
    QuadTree<Tile<4>> tree({10, 10}, 2, true);
    // Takes number 0, so the object that cannot be filed is expected to have 1.
    tree.Insert(Make<Tile<4>>(QuadTreeRect(0, 0, 1, 1)));
    // Doubling the root towards it runs out of numbers first.
    const auto far = Make<Tile<4>>(QuadTreeRect(-1.7e308, 0, 1, 1));
    EXPECT_THROW(tree.Insert(far), ArgumentException);
    EXPECT_EQ(tree.GetSortOrder(far), 1);
    EXPECT_THROW(tree.Insert(far), ArgumentException);
    EXPECT_EQ(tree.GetSortOrder(far), 1) << "a second try keeps the number of the first";
    EXPECT_THROW(tree.Remove(far), KeyNotFoundException);
    EXPECT_EQ(tree.GetSortOrder(far), -1);
}

TEST(QuadTreeTest, EmptyGeometryRefusesChangesAndOthersCheckTheirSizes) {
    QuadTreeRect empty = QuadTreeRect::Empty();
    QuadTreeSize emptySize = QuadTreeSize::Empty();
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(emptySize.IsEmpty());
    // Having no extent is not the same as being empty: a rectangle of size zero still has a
    // position and can be changed.
    EXPECT_FALSE(QuadTreeRect(0, 0, 0, 0).IsEmpty());
    EXPECT_FALSE(QuadTreeSize(0, 0).IsEmpty());
    for (const auto& change : std::vector<std::function<void(QuadTreeRect&)>>{
             [](QuadTreeRect& r) { r.SetX(1); }, [](QuadTreeRect& r) { r.SetY(1); },
             [](QuadTreeRect& r) { r.SetWidth(1); }, [](QuadTreeRect& r) { r.SetHeight(1); }}) {
        EXPECT_THROW(change(empty), InvalidOperationException);
    }
    // The refused setters must have left the rectangle as it was.
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_THROW(emptySize.SetWidth(1), InvalidOperationException);
    EXPECT_THROW(emptySize.SetHeight(1), InvalidOperationException);

    QuadTreeRect rect(1, 2, 3, 4);
    rect.SetX(-5);
    // Zero is an allowed height, which puts the bottom at the top edge: 2 + 0.
    rect.SetHeight(0);
    EXPECT_EQ(rect.Left(), -5);
    EXPECT_EQ(rect.Bottom(), 2);
    EXPECT_THROW(rect.SetWidth(-1), ArgumentException);
    // The refused width of -1 must not have been stored.
    EXPECT_EQ(rect.Width(), 3);
}

TEST(QuadTreeTest, AnswersLikeAFullSearchWhileObjectsMove) {
    // The fixed seed makes each run the same. Plain remainders and the braced list below, which is
    // evaluated from left to right, keep the rectangles equal across compilers too, which a
    // standard distribution would not promise.
    std::mt19937 random(7);
    const auto anyRect = [&](unsigned size) {
        const auto draw = [&](unsigned range) { return static_cast<double>(random() % range); };
        return QuadTreeRect{draw(1000) - 500, draw(1000) - 500, draw(size), draw(size)};
    };
    // Sorting is switched on because the results are compared with the list including their order,
    // and the list is kept in order of insertion.
    QuadTree<Box> tree({4, 4}, 3, true);
    std::vector<Ref<Box>> boxes;
    for (int round = 0; round < 300; ++round) {
        tree.Insert(boxes.emplace_back(Make<Box>(anyRect(30))));
        const Ref<Box> picked = boxes[random() % boxes.size()];
        // Every third round removes a box and the others move one. Of 300 inserted boxes 100 are
        // removed, so 200 remain at the end.
        if (round % 3 == 2) {
            tree.Remove(picked);
            std::erase(boxes, picked);
        } else {
            // The new bounds have to be in place before the event is raised, because the tree
            // learns of the move through that event.
            picked->rect = anyRect(30);
            picked->changed.Raise(picked);
        }
        const QuadTreeRect area = anyRect(400);
        ASSERT_TRUE(tree.Query(area) == Base::IEnumerableExtensions::Where(boxes, [&](const Ref<Box>& box) {
                        return area.IntersectsWith(box->rect);
                    }));
    }
    EXPECT_EQ(tree.GetObjectCount(), std::ssize(boxes));
}

TEST(SequenceExtensionsTest, EmptySequencesAndRepeatedElements) {
    using namespace Base::IEnumerableExtensions;
    const std::vector<int> none;
    const std::vector<int> numbers{1, 2, 2, 3};
    // An empty sequence yields the default value, whereas folding one without a start value
    // throws.
    EXPECT_EQ(First(none), 0);
    EXPECT_EQ(Aggregate(numbers, std::plus()), 8);
    EXPECT_THROW(Aggregate(none, std::plus()), Exception);
    EXPECT_EQ(ElementAt(numbers, 3), 3);
    EXPECT_THROW(ElementAt(numbers, -1), OutOfRangeException);
    EXPECT_FALSE(SequenceEqual(numbers, Select(numbers, std::negate())));

    // Starts with a leftover element to show that the helper replaces the contents of the list and
    // does not append to them.
    std::vector<int> result{9};
    // Yields what the first list has and the second lacks. The 2 appears twice in the first list
    // but once in the result.
    ListExtensions::NewElements(numbers, {3}, result);
    EXPECT_THAT(result, ElementsAre(1, 2));
    // The other direction: what the second list has and the first lacks, so 4 but not 3.
    ListExtensions::RemovedElements(numbers, {3, 4}, result);
    EXPECT_THAT(result, ElementsAre(4));
    ListExtensions::IntersectedElements(numbers, {2}, result);
    EXPECT_THAT(result, ElementsAre(2));
}

TEST(SequenceExtensionsTest, FoldsComparesSizesListsAndCountsRanges) {
    using namespace Base::IEnumerableExtensions;
    int folds = 0;
    const auto add = [&folds](int sum, int n) { return ++folds, sum + n; };
    EXPECT_EQ(Aggregate(std::vector<int>{5}, add), 5);
    EXPECT_EQ(folds, 0) << "a single element is the result without a fold";
    EXPECT_EQ(Aggregate(std::vector<int>{1, 2, 3}, add), 6);
    EXPECT_THROW(ElementAt(std::vector<int>{1, 2}, 2), OutOfRangeException);
    // Checked with the shorter list on either side, since a comparison that stops at the end of
    // one list would call such a pair equal.
    EXPECT_FALSE(SequenceEqual(std::vector<int>{1, 2}, std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(SequenceEqual(std::vector<int>{1, 2, 3}, std::vector<int>{1, 2}));
    EXPECT_TRUE(SequenceEqual(std::vector<int>{}, std::vector<int>{}));
    EXPECT_EQ(First(std::vector<Ref<Object>>{}), nullptr);

    const auto q = Make<Object>();
    std::vector<Ref<Object>> items{Make<Object>(), Make<Object>(), Make<Object>()};
    const Ref<Object> x = items.front();
    EXPECT_EQ(ListExtensions::First(std::vector<Ref<Object>>{}, q), q);
    EXPECT_EQ(ListExtensions::First(items, q), x);
    ListExtensions::Resize(items, 1);
    EXPECT_THAT(items, ElementsAre(x));
    ListExtensions::Resize(items, 3, q);
    EXPECT_THAT(items, ElementsAre(x, q, q)) << "the same object fills every new place";
    EXPECT_THROW(ListExtensions::Resize(items, -1), ArgumentException);
    EXPECT_THAT(ListExtensions::CreateListWithSize<int>(3), ElementsAre(0, 0, 0));

    using namespace Base::RangeExtensions;
    // A range is a start and a length: 5 and 3 cover 5, 6 and 7, and 8 is the first number behind
    // it.
    EXPECT_EQ(RelativeCount(5, 3), 8);
    // An empty range has no last element. The result is 0, not the 4 that start + length - 1 would
    // give.
    EXPECT_EQ(Last(5, 0), 0);
    EXPECT_EQ(Last(5, 3), 7);
    EXPECT_TRUE(Contains(5, 3, 5));
    EXPECT_FALSE(Contains(5, 3, 8));
    EXPECT_FALSE(Contains(5, 3, 4));
}

TEST(TagSetTest, MatchesComparesAndStreams) {
    TagSet tags;
    // Asking for no tags matches a set that has none. A set with tags refuses the same question,
    // as the next test shows.
    EXPECT_TRUE(tags.MatchAll({}));
    // The repeated "a" is dropped, and the tags keep the order in which they first appeared.
    tags.Set({"a", "b", "a"});
    EXPECT_EQ(tags.ToString(), "[a, b]");
    EXPECT_FALSE(tags.MatchAny(TagSet()));
    EXPECT_TRUE(tags.MatchAny({"c", "b"}));
    EXPECT_FALSE(tags.MatchAll({"a", "c"}));

    const auto stream = Make<IO::MemoryStream>();
    tags.Serialize(*Make<IO::SystemBinaryWriter>(stream));
    TagSet read;
    read.Deserialize(*Make<IO::SystemBinaryReader>(stream->ToArray()));
    // Cuts the stream short, so that the second read runs out of bytes before the set is complete.
    // The first read used an array taken before the cut.
    stream->SetLength(6);
    EXPECT_THROW(read.Deserialize(*Make<IO::SystemBinaryReader>(stream->ToArray())), EndOfStreamException);
    EXPECT_EQ(read.ToString(), "[a, b]") << "a failed read leaves the set as it was";
    // The same tags in the other order: equality and the hash code must both ignore the order, or
    // equal sets would land in different buckets.
    tags.Set({"b", "a"});
    EXPECT_TRUE(read == tags);
    EXPECT_EQ(read.GetHashCode(), tags.GetHashCode());
    // Asking for the same tag twice makes no difference, although the request is longer than the
    // set.
    EXPECT_TRUE(tags.MatchAll({"b", "a", "a"}));
    EXPECT_FALSE(tags == TagSet());
}

// Something that can be copied but is not a set of tags. Copying from it has to leave the target
// as it was.
struct NotATagSet final : IO::ICopyable {
    void Copy(const ICopyable&) override {}
};

TEST(TagSetTest, AddingRemovingAndCopiesAreEachTheirOwn) {
    TagSet tags;
    EXPECT_TRUE(tags.Add("a"));
    EXPECT_FALSE(tags.Add("a"));
    EXPECT_EQ(tags.Count(), 1);
    EXPECT_FALSE(tags.MatchAny(TagSet::Tags{}));
    EXPECT_FALSE(tags.MatchAll({}));
    // An empty string counts as a tag like any other. It shows in the text below as the gap behind
    // the last comma.
    tags.Add({"b", "c", ""});
    EXPECT_TRUE(tags.Remove("b"));
    EXPECT_FALSE(tags.Remove("b"));
    EXPECT_EQ(tags.ToArray(), (std::vector<std::string>{"a", "c", ""})) << "the others keep their order";
    EXPECT_FALSE(tags.Contains("A")) << "tags are matched exactly";

    const TagSet clone = tags.Clone();
    TagSet copy;
    copy.Copy(tags);
    copy.Copy(NotATagSet());
    // Clearing the source after both copies were made shows that neither shares its list.
    tags.Clear();
    EXPECT_EQ(clone.Count(), 3);
    EXPECT_EQ(copy.ToString(), "[a, c, ]");
    EXPECT_EQ(tags.ToString(), "[]");
}

/// A thing with tags, for the searches over lists of them.
class Tagged final : public Object, public ITagged {
public:
    explicit Tagged(TagSet::Tags tags) { _tags.Set(tags); }
    const TagSet& Tags() const override { return _tags; }

private:
    TagSet _tags;
};

TEST(TagSetTest, ListsAreSearchedInOrderAndASingleSearchWithoutAMatchFails) {
    const auto wall = Make<Tagged>(TagSet::Tags{"solid", "tall"});
    const auto fence = Make<Tagged>(TagSet::Tags{"solid"});
    const auto grass = Make<Tagged>(TagSet::Tags{"soft"});
    // The order matters: wall and fence both have "solid", and the single search has to return
    // wall because it comes first.
    const std::vector<Ref<Tagged>> all{wall, fence, grass};
    using namespace TagSetExtensions;
    EXPECT_EQ(FindObjectsWithAllTags(all, {"solid", "tall"}), (std::vector<Ref<Tagged>>{wall}));
    EXPECT_EQ(FindObjectsWithAnyTags(all, {"soft", "solid"}), all);
    EXPECT_TRUE(FindObjectsWithAnyTags(all, {"wet"}).empty());
    EXPECT_EQ(FindObjectWithAllTags(all, {"solid"}), wall);
    EXPECT_EQ(FindObjectWithAnyTags(all, {"soft"}), grass);
    // Caught by hand because the message is checked as well. The failure added behind the call
    // covers the case that nothing is thrown.
    try {
        FindObjectWithAllTags(all, {"soft", "tall"});
        ADD_FAILURE() << "no thing is both";
    } catch (const InvalidOperationException& error) {
        EXPECT_STREQ(error.what(), "Could not find object with matching tags.");
    }
    EXPECT_THROW(FindObjectWithAnyTags(all, {"wet"}), InvalidOperationException);
}

} // namespace
