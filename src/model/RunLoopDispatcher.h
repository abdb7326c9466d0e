// A main-thread dispatcher without an event loop of its own, for quarlo-cli and tests: the
// thread that created it serves posted work by calling runUntil() (typically while a job
// run's thread is alive), and other threads hand work to it through post / postAndWait.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "model/MainThreadDispatcher.h"

namespace quarlo {

class RunLoopDispatcher : public MainThreadDispatcher {
 public:
  /// The calling thread becomes the owning thread.
  RunLoopDispatcher();
  /// Runs the work still queued, so that no thread stays blocked in postAndWait. Other
  /// threads must have stopped posting (a job run's thread is joined first).
  ~RunLoopDispatcher() override;

  RunLoopDispatcher(const RunLoopDispatcher&) = delete;
  RunLoopDispatcher& operator=(const RunLoopDispatcher&) = delete;

  void post(std::function<void()> work) override;
  /// From another thread: queues `work` and blocks until the owning thread has run it; an
  /// exception thrown by `work` is rethrown here. On the owning thread: runs `work` at once.
  void postAndWait(std::function<void()> work) override;

  /// On the owning thread: runs queued work in order until `done()` is true, checking it
  /// before the first item, after every item and whenever wake() is called. `done` runs on
  /// the owning thread. Returns true when `done()` became true.
  bool runUntil(const std::function<bool()>& done);
  /// As runUntil(done), but gives up after `timeout` and returns false then.
  bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
  /// On the owning thread: runs the work queued so far without waiting; returns how many
  /// items ran.
  std::size_t runPending();
  /// Makes runUntil check its predicate again; for state changed outside posted work.
  void wake();

  /// True on the thread that created the dispatcher.
  bool isOwningThread() const { return std::this_thread::get_id() == owner_; }

 private:
  bool serve(const std::function<bool()>& done,
             const std::chrono::steady_clock::time_point* deadline);
  /// Takes the next item, or an empty function when the queue is empty. Caller holds mutex_.
  std::function<void()> takeLocked();

  const std::thread::id owner_;
  std::mutex mutex_;
  std::condition_variable changed_;  // work queued, work finished, or wake()
  std::deque<std::function<void()>> queue_;
  unsigned long wakeCount_ = 0;  // bumped by wake(), so a waiting runUntil sees it
};

}  // namespace quarlo
