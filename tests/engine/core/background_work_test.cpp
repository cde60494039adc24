/*
 * Starts work through BackgroundWork and collects it with Take on the test's own thread. One test
 * checks that values arrive intact, the other that waiting work needs no free background thread.
 */
#include "engine/core/background_work.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Velder;

namespace {

TEST(BackgroundWork, EveryResultArrivesWhicheverThreadDoesTheWork) {
    std::vector<BackgroundWork::Result<std::vector<int>>> results;
    for (int index = 0; index < 64; ++index) {
        results.push_back(BackgroundWork::Start<std::vector<int>>([index] { return std::vector<int>(1000, index); }));
    }
    for (int index = 0; index < 64; ++index) {
        ASSERT_TRUE(results[index]);
        EXPECT_EQ(results[index].Take(), std::vector<int>(1000, index));
        // Take moves the result on to its end: it holds something before the call and tests false
        // after it.
        EXPECT_FALSE(results[index]);
    }
}

TEST(BackgroundWork, WorkThatNoThreadHasBegunIsDoneByWhoeverNeedsItAndItsFailureReachesThem) {
    // More blockers than there are background threads keep all of them busy.
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    std::vector<BackgroundWork::Result<int>> blockers;
    for (int index = 0; index < 8; ++index) {
        blockers.push_back(BackgroundWork::Start<int>([released] {
            released.wait();
            return 1;
        }));
    }
    BackgroundWork::Result<std::thread::id> queued =
        BackgroundWork::Start<std::thread::id>([] { return std::this_thread::get_id(); });
    BackgroundWork::Result<int> failing = BackgroundWork::Start<int>([]() -> int { throw std::runtime_error("no"); });

    // The blockers are still waiting here, so a Take that merely waited for a background thread
    // would hang; the equal id shows the caller ran the work.
    EXPECT_EQ(queued.Take(), std::this_thread::get_id());
    EXPECT_THROW(failing.Take(), std::runtime_error);
    // Has to come before the loop, since each blocker returns only after the release.
    release.set_value();
    for (BackgroundWork::Result<int>& blocker : blockers) {
        EXPECT_EQ(blocker.Take(), 1);
    }
}

} // namespace
