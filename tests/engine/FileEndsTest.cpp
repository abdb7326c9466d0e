// The ends of a run's files, driven step by step: what a file logs waits for the files before
// it, and an input that an output on its way may still change is read only once that output
// is in its place, also when an earlier file of the same output has already ended.
#include "engine/FileEnds.h"

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "TestSupport.h"

namespace quarlo {
namespace {

FileEnds::Identity identityOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return {info.st_dev, info.st_ino};
}

std::vector<std::string> textsOf(const JobLog& log) {
  std::vector<std::string> texts;
  for (const LogEntry& entry : log.entries()) texts.push_back(entry.text);
  return texts;
}

// Two files write output X in turn: the first moves its temporary file to X, the second
// appends to X. The first has ended and the second is still on its way when a third file
// asks to read X: it must wait for the second, although X did not exist when the second was
// handed over.
TEST(FileEnds, AnInputWaitsForEveryOutputItMayStillBecome) {
  test::TempFolder home;
  const std::filesystem::path x = home / "x.txt";
  const std::filesystem::path first = home / "first.tmp";
  test::writeFile(first, "first");
  JobLog runLog([&] { return home.path(); });
  FileEnds ends(runLog, 4);

  std::promise<void> firstMayEnd;
  std::promise<void> firstEnded;
  std::promise<void> secondMayEnd;
  std::atomic<bool> secondEnded{false};

  const std::shared_ptr<JobLog> firstLog = ends.logForNextFile();
  firstLog->performAddToImportLog(LogLevel::Info, "first begins");
  FileEnds::End firstEnd;
  firstEnd.outputPath = x.string();
  firstEnd.temporary = identityOf(first);
  firstEnd.prepare = [wait = firstMayEnd.get_future().share()] { wait.wait(); };
  firstEnd.finish = [&] {
    std::filesystem::rename(first, x);
    firstLog->performAddToImportLog(LogLevel::Info, "first ends");
    firstEnded.set_value();
  };
  ends.add(std::move(firstEnd));

  const std::shared_ptr<JobLog> secondLog = ends.logForNextFile();
  secondLog->performAddToImportLog(LogLevel::Info, "second begins");
  EXPECT_EQ(textsOf(runLog), (std::vector<std::string>{"first begins"})) << "held while the first is on its way";
  FileEnds::End secondEnd;
  secondEnd.outputPath = x.string();
  secondEnd.temporary = identityOf(home.path());  // any file other than X's
  secondEnd.prepare = [wait = secondMayEnd.get_future().share()] { wait.wait(); };
  secondEnd.finish = [&] {
    secondLog->performAddToImportLog(LogLevel::Info, "second ends");
    secondEnded = true;
  };
  ends.add(std::move(secondEnd));

  firstMayEnd.set_value();
  firstEnded.get_future().wait();
  const std::shared_ptr<JobLog> thirdLog = ends.logForNextFile();
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    secondMayEnd.set_value();
  });
  ends.waitForOutputs(x.string());
  EXPECT_TRUE(secondEnded) << "X was read before the second file appended to it";
  release.join();
  thirdLog->performAddToImportLog(LogLevel::Info, "third begins");
  FileEnds::End thirdEnd;
  thirdEnd.finish = [] {};
  ends.add(std::move(thirdEnd));
  ends.waitForAll();
  EXPECT_EQ(textsOf(runLog),
            (std::vector<std::string>{"first begins", "first ends", "second begins", "second ends", "third begins"}));
}

}  // namespace
}  // namespace quarlo
