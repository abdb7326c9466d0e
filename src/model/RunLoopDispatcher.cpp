// The run loop of quarlo-cli and tests. One mutex guards the queue; one condition variable
// announces every change (work queued, work finished, wake), which is enough because few
// threads wait and the work is coarse (log refreshes, the end-of-run update).
#include "model/RunLoopDispatcher.h"

#include <exception>
#include <utility>

namespace quarlo {

RunLoopDispatcher::RunLoopDispatcher() : owner_(std::this_thread::get_id()) {}

RunLoopDispatcher::~RunLoopDispatcher() { runPending(); }

void RunLoopDispatcher::post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  changed_.notify_all();
}

void RunLoopDispatcher::postAndWait(std::function<void()> work) {
  if (isOwningThread()) {
    work();
    return;
  }
  // The waiter's state lives on its stack: it returns only after the owner set `finished`
  // under the mutex, so the posted item never outlives it.
  bool finished = false;
  std::exception_ptr failure;
  post([&] {
    try {
      work();
    } catch (...) {
      failure = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      finished = true;
    }
    changed_.notify_all();
  });
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return finished; });
  }
  if (failure) std::rethrow_exception(failure);
}

bool RunLoopDispatcher::runUntil(const std::function<bool()>& done) {
  return serve(done, nullptr);
}

bool RunLoopDispatcher::runUntil(const std::function<bool()>& done,
                                 std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  return serve(done, &deadline);
}

std::size_t RunLoopDispatcher::runPending() {
  std::size_t count = 0;
  for (;;) {
    std::function<void()> work;
    {
      std::lock_guard lock(mutex_);
      work = takeLocked();
    }
    if (!work) return count;
    work();
    ++count;
  }
}

void RunLoopDispatcher::wake() {
  {
    std::lock_guard lock(mutex_);
    ++wakeCount_;
  }
  changed_.notify_all();
}

bool RunLoopDispatcher::serve(const std::function<bool()>& done,
                              const std::chrono::steady_clock::time_point* deadline) {
  for (;;) {
    // The wake count is read before the predicate, so a wake() that lands between the
    // check and the wait below still ends the wait.
    unsigned long seenWakes = 0;
    {
      std::lock_guard lock(mutex_);
      seenWakes = wakeCount_;
    }
    if (done()) return true;
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      const auto ready = [&] { return !queue_.empty() || wakeCount_ != seenWakes; };
      if (deadline) {
        if (!changed_.wait_until(lock, *deadline, ready)) return false;
      } else {
        changed_.wait(lock, ready);
      }
      work = takeLocked();
    }
    if (work) work();
  }
}

std::function<void()> RunLoopDispatcher::takeLocked() {
  if (queue_.empty()) return {};
  std::function<void()> work = std::move(queue_.front());
  queue_.pop_front();
  return work;
}

}  // namespace quarlo
