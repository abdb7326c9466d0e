// Hands work from a job run's thread to the thread that owns the editor's state: the Qt event
// loop in the desktop application, a small run loop in quarlo-cli and in tests. A run posts
// log refreshes without waiting and runs its end-of-run update with postAndWait.
#pragma once

#include <functional>

namespace quarlo {

class MainThreadDispatcher {
 public:
  virtual ~MainThreadDispatcher() = default;
  /// Queues `work` to run on the owning thread; returns at once.
  virtual void post(std::function<void()> work) = 0;
  /// Runs `work` on the owning thread and returns when it has run. Called on the owning
  /// thread itself, it runs `work` directly.
  virtual void postAndWait(std::function<void()> work) = 0;
};

}  // namespace quarlo
