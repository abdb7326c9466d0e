// Helpers shared by the engine tests: a private temporary folder removed at the end of the
// test, whole-file reading and writing, and a dispatcher that queues posted work until the
// test runs it.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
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

/// Work posted from the test's own thread waits in a queue; postAndWait runs at once.
class QueueDispatcher : public MainThreadDispatcher {
 public:
  void post(std::function<void()> work) override { queue.push_back(std::move(work)); }
  void postAndWait(std::function<void()> work) override { work(); }
  void runAll() {
    while (!queue.empty()) {
      auto work = std::move(queue.front());
      queue.pop_front();
      work();
    }
  }
  std::deque<std::function<void()>> queue;
};

}  // namespace quarlo::test
