// The ends of a job run's files on threads of their own, in file order.
#include "engine/FileEnds.h"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>
#include <utility>

namespace quarlo {

FileEnds::FileEnds(JobLog& runLog, std::size_t inFlight) : runLog_(runLog), inFlight_(inFlight) {
  try {
    for (std::size_t i = 0; i < inFlight_; ++i) threads_.emplace_back([this] { work(); });
  } catch (const std::system_error&) {
    // Fewer threads, or none: then each file ends on the run's thread, as it is handed over.
  }
}

FileEnds::~FileEnds() {
  waitForAll();
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  toPrepare_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

std::shared_ptr<JobLog> FileEnds::logForNextFile() {
  std::lock_guard lock(mutex_);
  auto log = std::make_shared<JobLog>(runLog_, !files_.empty());
  files_.emplace_back().log = log;
  return log;
}

void FileEnds::add(End end) {
  std::vector<Identity> identities = outputIdentities(end);
  std::unique_lock lock(mutex_);
  // The file is the last one of files_; those before it are on their way.
  oneEnded_.wait(lock, [this] { return handedOver_ < inFlight_; });
  ++handedOver_;
  File& file = files_.back();
  file.outputPath = std::move(end.outputPath);
  file.outputIdentities = std::move(identities);
  file.finish = std::move(end.finish);
  const std::uint64_t ticket = endedFiles_ + files_.size() - 1;
  if (threads_.empty()) {
    lock.unlock();
    if (end.prepare) end.prepare();
    lock.lock();
    prepared(lock, ticket);
    return;
  }
  preparing_.push_back(Preparing{ticket, std::move(end.prepare)});
  lock.unlock();
  toPrepare_.notify_one();
}

void FileEnds::waitForAll() {
  std::unique_lock lock(mutex_);
  oneEnded_.wait(lock, [this] { return handedOver_ == 0; });
}

std::vector<FileEnds::Identity> FileEnds::outputIdentities(const End& end) {
  std::vector<Identity> identities;
  if (end.outputPath.empty()) return identities;
  bool earlier = false;
  {
    // Only this thread hands files over, so an earlier file of the same output found here
    // or not stays so (it may end meanwhile: what it left its name standing for is kept).
    std::lock_guard lock(mutex_);
    for (auto file = files_.rbegin(); file != files_.rend(); ++file) {
      if (file->outputPath == end.outputPath) {
        identities = file->outputIdentities;
        earlier = true;
        break;
      }
    }
  }
  struct ::stat named {};
  if (!earlier && ::stat(end.outputPath.c_str(), &named) == 0) identities.push_back({named.st_dev, named.st_ino});
  identities.push_back(end.temporary);
  return identities;
}

void FileEnds::waitForOutputs(const std::string& path) {
  std::vector<Identity> outputs;
  {
    std::lock_guard lock(mutex_);
    for (const File& file : files_) outputs.insert(outputs.end(), file.outputIdentities.begin(), file.outputIdentities.end());
  }
  if (outputs.empty()) return;
  // A missing input may be an output not yet in its place; an input that is a file an
  // output's name stands for (through that name itself, a link to it, a second name of it)
  // may be about to be replaced or appended to.
  struct ::stat input {};
  if (::stat(path.c_str(), &input) != 0 ||
      std::find(outputs.begin(), outputs.end(), Identity{input.st_dev, input.st_ino}) != outputs.end()) {
    waitForAll();
  }
}

void FileEnds::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    toPrepare_.wait(lock, [this] { return closing_ || !preparing_.empty(); });
    if (preparing_.empty()) return;
    Preparing next = std::move(preparing_.front());
    preparing_.pop_front();
    if (next.prepare) {
      lock.unlock();
      next.prepare();
      next.prepare = nullptr;
      lock.lock();
    }
    prepared(lock, next.ticket);
  }
}

void FileEnds::prepared(std::unique_lock<std::mutex>& lock, std::uint64_t ticket) {
  files_[ticket - endedFiles_].prepared = true;
  if (finishing_) return;  // the thread at it finishes this file too, in its turn
  finishing_ = true;
  while (!files_.empty() && files_.front().prepared) {
    std::function<void()> finish = std::move(files_.front().finish);
    lock.unlock();
    finish();
    finish = nullptr;  // what the file's end holds goes before the next file ends
    lock.lock();
    files_.pop_front();
    ++endedFiles_;
    --handedOver_;
    // The oldest file not ended now logs straight into the run's log.
    if (!files_.empty()) files_.front().log->release();
    oneEnded_.notify_all();
  }
  finishing_ = false;
}

}  // namespace quarlo
