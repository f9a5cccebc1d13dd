#include "forms/HelperThreads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using forms::HelperThreads;

// One batch of items, taken one at a time by whichever thread comes, as the picture loader does.
struct Batch {
    explicit Batch(int items) : runs(std::size_t(items)) {}

    std::function<void()> work()
    {
        return [this] {
            entries.fetch_add(1);
            for (std::size_t i; (i = next.fetch_add(1)) < runs.size();) {
                // Items of uneven length, so that helpers finish at different times.
                if (i % 3 == 0)
                    std::this_thread::sleep_for(std::chrono::microseconds(50));
                runs[i].fetch_add(1);
            }
        };
    }

    std::vector<std::atomic<int>> runs;
    std::atomic<std::size_t> next = 0;
    std::atomic<int> entries = 0;
};

TEST(HelperThreads, EveryItemOfEveryBatchRunsOnceAndNoThreadEntersABatchThatIsOver)
{
    HelperThreads threads;
    struct Case {
        int helpers;
        int items;
    };
    // No helper, fewer items than helpers, more items than threads, and back to fewer helpers.
    const std::vector<Case> cases {{0, 5}, {1, 2}, {3, 40}, {12, 4}, {12, 200}, {2, 9}, {7, 1}, {0, 0}, {12, 0}};
    std::vector<std::unique_ptr<Batch>> batches;
    std::vector<int> entriesAtReturn;
    for (int round = 0; round < 20; ++round) {
        for (const Case& c : cases) {
            auto& batch = batches.emplace_back(std::make_unique<Batch>(c.items));
            threads.run(c.helpers, batch->work());
            entriesAtReturn.push_back(batch->entries.load());
            for (std::size_t i = 0; i < batch->runs.size(); ++i)
                ASSERT_EQ(batch->runs[i].load(), 1) << c.helpers << " helpers, item " << i << " of " << c.items;
            ASSERT_GE(batch->entries.load(), 1) << "the calling thread takes its share";
            ASSERT_LE(batch->entries.load(), c.helpers + 1);
        }
    }
    EXPECT_EQ(threads.threads(), 12) << "threads are made as batches first need them, and kept";
    // A helper that woke late, once its batch was done, must not have run that batch's work since.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    for (std::size_t b = 0; b < batches.size(); ++b)
        EXPECT_EQ(batches[b]->entries.load(), entriesAtReturn[b]) << "batch " << b;
}

TEST(HelperThreads, HelpersWorkAtOnceWithTheCallingThreadWhichRunsMeanwhileFirst)
{
    HelperThreads threads;
    constexpr int kHelpers = 3;
    std::mutex mutex;
    std::set<std::thread::id> workers;
    std::atomic<int> inside = 0;
    std::atomic<int> mostAtOnce = 0;
    const std::function<void()> work = [&] {
        {
            const std::lock_guard lock(mutex);
            workers.insert(std::this_thread::get_id());
        }
        const int now = inside.fetch_add(1) + 1;
        int most = mostAtOnce.load();
        while (now > most && !mostAtOnce.compare_exchange_weak(most, now)) {
        }
        // Each thread stays until all four are in, or a generous while has gone.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (mostAtOnce.load() < kHelpers + 1 && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
        inside.fetch_sub(1);
    };
    std::thread::id meanwhileOn;
    int meanwhileRuns = 0;
    bool callerWorkedBeforeMeanwhile = true;
    threads.run(kHelpers, work, [&] {
        meanwhileOn = std::this_thread::get_id();
        ++meanwhileRuns;
        const std::lock_guard lock(mutex);
        callerWorkedBeforeMeanwhile = workers.count(std::this_thread::get_id()) == 1;
    });
    EXPECT_EQ(mostAtOnce.load(), kHelpers + 1) << "the helpers and the calling thread work at the same time";
    EXPECT_EQ(workers.size(), std::size_t(kHelpers + 1));
    EXPECT_EQ(meanwhileRuns, 1);
    EXPECT_EQ(meanwhileOn, std::this_thread::get_id());
    EXPECT_FALSE(callerWorkedBeforeMeanwhile) << "meanwhile comes before the calling thread's own share";
}

// What the calling thread does meanwhile may throw: the helpers still finish the batch before it is
// thrown again, on the pool and on threads of its own alike.
TEST(HelperThreads, WhatMeanwhileThrowsComesOutOnceTheBatchIsDone)
{
    HelperThreads threads;
    for (const int helpers : {0, HelperThreads::kHelpersOnQtsPool, HelperThreads::kHelpersOnQtsPool + 2}) {
        SCOPED_TRACE(helpers);
        constexpr int kItems = 64;
        std::atomic<int> next = 0;
        std::atomic<int> done = 0;
        const std::function<void()> work = [&] {
            while (next.fetch_add(1) < kItems) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                done.fetch_add(1);
            }
        };
        EXPECT_THROW(threads.run(helpers, work, [] { throw std::runtime_error("meanwhile"); }), std::runtime_error);
        EXPECT_EQ(done.load(), kItems);
    }
}

} // namespace
