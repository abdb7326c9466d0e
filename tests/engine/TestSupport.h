// Helpers shared by the engine tests: a private temporary folder removed at the end of the
// test, whole-file reading and writing, and a dispatcher that queues posted work until the
// test runs it.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>

#include "model/MainThreadDispatcher.h"
#include "support/ScratchFolder.h"

namespace quarlo::test {

// The private folder and the whole-file helpers are the ones every test folder uses.
using TempFolder = testing::ScratchFolder;

inline std::string readFile(const std::filesystem::path& path) { return testing::readWholeFile(path); }
inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  testing::writeWholeFile(path, bytes);
}

/// Posted work waits in a queue until the test runs it; postAndWait runs at once. A run
/// called on the test's thread still posts from threads of its own (as a file ends), so the
/// queue is guarded.
class QueueDispatcher : public MainThreadDispatcher {
 public:
  void post(std::function<void()> work) override {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  void postAndWait(std::function<void()> work) override { work(); }
  void runAll() {
    for (;;) {
      std::function<void()> work;
      {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return;
        work = std::move(queue_.front());
        queue_.pop_front();
      }
      work();
    }
  }
  std::size_t queued() {
    std::lock_guard lock(mutex_);
    return queue_.size();
  }

 private:
  std::mutex mutex_;
  std::deque<std::function<void()>> queue_;
};

}  // namespace quarlo::test
