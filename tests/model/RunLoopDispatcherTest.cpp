/*
 * Checks a work queue that belongs to the thread creating it: other threads hand closures over
 * with post or postAndWait, and the owner runs them inside runUntil until a condition holds or
 * time runs out. State touched only by queued work stays on the owner and needs no lock. Flags
 * that a worker sets itself are atomic and followed by wake, and workers are joined before the
 * results are checked.
 */
#include "model/RunLoopDispatcher.h"

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace quarlo {
namespace {

using namespace std::chrono_literals;

TEST(RunLoopDispatcher, PostAndWaitOnTheOwningThreadRunsAtOnce) {
  RunLoopDispatcher dispatcher;
  bool ran = false;
  dispatcher.postAndWait([&] { ran = true; });
  EXPECT_TRUE(ran);
  // The closure ran inside postAndWait and was not queued as well, so no work is left.
  EXPECT_EQ(dispatcher.runPending(), 0u);
}

TEST(RunLoopDispatcher, ServesWorkFromOtherThreadsInOrderOnTheOwner) {
  RunLoopDispatcher dispatcher;
  const auto owner = std::this_thread::get_id();
  std::vector<int> seen;  // touched only on the owner, so unguarded on purpose
  bool finished = false;
  bool allOnOwner = true;

  std::thread run([&] {
    for (int i = 0; i < 100; ++i)
      dispatcher.post([&, i] {
        allOnOwner = allOnOwner && std::this_thread::get_id() == owner;
        seen.push_back(i);
      });
    // The end-of-run update waits, and sees everything posted before it already done.
    dispatcher.postAndWait([&] {
      allOnOwner = allOnOwner && std::this_thread::get_id() == owner;
      // Becomes true only if all 100 posts ran first; otherwise runUntil gives up after 10 s and
      // returns false.
      finished = seen.size() == 100;
    });
  });
  EXPECT_TRUE(dispatcher.runUntil([&] { return finished; }, 10s));
  run.join();

  EXPECT_TRUE(allOnOwner);
  ASSERT_EQ(seen.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
}

TEST(RunLoopDispatcher, ManyThreadsWaitingAtOnceAllReturn) {
  RunLoopDispatcher dispatcher;
  int count = 0;  // owner only
  std::atomic<int> returned = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 50; ++i) dispatcher.postAndWait([&] { ++count; });
      ++returned;
      // The counter changes off the owner, so the owner needs a wake to test its condition again.
      dispatcher.wake();
    });
  EXPECT_TRUE(dispatcher.runUntil([&] { return returned == 8; }, 10s));
  for (auto& thread : threads) thread.join();
  // 8 threads times 50 waits; a plain int reaches 400 reliably only because one thread does the
  // adding.
  EXPECT_EQ(count, 400);
}

TEST(RunLoopDispatcher, WakeEndsAWaitForStateChangedElsewhere) {
  RunLoopDispatcher dispatcher;
  std::atomic<bool> flag = false;
  std::thread other([&] {
    flag = true;
    dispatcher.wake();
  });
  EXPECT_TRUE(dispatcher.runUntil([&] { return flag.load(); }, 10s));
  other.join();
}

TEST(RunLoopDispatcher, TimesOutWhenNothingHappens) {
  RunLoopDispatcher dispatcher;
  EXPECT_FALSE(dispatcher.runUntil([] { return false; }, 20ms));
}

TEST(RunLoopDispatcher, RethrowsAFailureOfWaitedWorkInTheWaiter) {
  RunLoopDispatcher dispatcher;
  bool caught = false;
  std::atomic<bool> done = false;
  std::thread other([&] {
    try {
      dispatcher.postAndWait([] { throw std::runtime_error("boom"); });
    } catch (const std::runtime_error&) {
      caught = true;
    }
    done = true;
    dispatcher.wake();
  });
  EXPECT_TRUE(dispatcher.runUntil([&] { return done.load(); }, 10s));
  other.join();
  EXPECT_TRUE(caught);
}

TEST(RunLoopDispatcher, DestructionRunsWhatIsStillQueued) {
  int ran = 0;
  {
    RunLoopDispatcher dispatcher;
    // Joined at once, so the closure is queued but not yet run when the dispatcher's scope ends.
    std::thread([&] { dispatcher.post([&] { ++ran; }); }).join();
  }
  EXPECT_EQ(ran, 1);
}

}  // namespace
}  // namespace quarlo
