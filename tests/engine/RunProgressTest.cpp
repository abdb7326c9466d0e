// A job run's progress reports: about every megabyte read, never a second one while the owner
// has not shown the first, and the end of each file reported whatever is queued.
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/RunProgress.h"

namespace quarlo {
namespace {

TEST(RunProgress, ReportsEachMegabyteWithAtMostOneQueuedButAlwaysAtAFilesEnd) {
  constexpr std::int64_t MiB = 1 << 20;
  std::vector<std::pair<std::int64_t, std::int64_t>> reports;
  std::vector<std::function<void()>> queued;
  RunProgress progress([&](std::int64_t done, std::int64_t total, std::function<void()> arrived) {
    reports.emplace_back(done, total);
    queued.push_back(std::move(arrived));
  });
  progress.setTotal(10 * MiB);
  progress.add(MiB - 1);
  EXPECT_TRUE(reports.empty());
  progress.add(1);
  progress.add(MiB);  // the first report has not arrived yet
  ASSERT_EQ(reports.size(), 1u);
  queued.front()();
  progress.add(MiB);
  progress.report(ProgressReport::Always);  // the second is still queued
  using Reports = std::vector<std::pair<std::int64_t, std::int64_t>>;
  EXPECT_EQ(reports, (Reports{{MiB, 10 * MiB}, {3 * MiB, 10 * MiB}, {3 * MiB, 10 * MiB}}));
}

}  // namespace
}  // namespace quarlo
