// The progress of a job run over its input files: bytes read so far of their total size. The
// lines add to it in file order, on whichever thread takes them; a report goes to the owner
// about every megabyte, with at most one report queued there at a time, so a fast run never
// floods the owner's queue. Adding is a sum and a comparison, cheap enough for every line.
// The report at a file's end may go another way than those made while reading (with the
// owner call that follows it, rather than a wake-up of its own).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace quarlo {

/// Whether a progress report waits for the one still queued at the owner.
enum class ProgressReport {
  WhenNoneQueued,  // dropped while an earlier report is still queued
  Always,          // sent anyway (the end of a file)
};

class RunProgress {
 public:
  /// Sends a report of `bytesRead` of `bytesTotal` to the owner, where `arrived` is called as
  /// the report is shown.
  using Post = std::function<void(std::int64_t bytesRead, std::int64_t bytesTotal, std::function<void()> arrived)>;

  /// Reports through `post`, and those sent Always through `always` when given; without
  /// `post` nothing is reported (a preview).
  explicit RunProgress(Post post = {}, Post always = {}) : post_(std::move(post)), always_(std::move(always)) {}

  void setTotal(std::int64_t bytesTotal) { bytesTotal_ = bytesTotal; }

  void add(std::int64_t bytes) {
    bytesDone_ += bytes;
    if (bytesDone_ >= nextReport_) report(ProgressReport::WhenNoneQueued);
  }

  void report(ProgressReport when) {
    if (!post_) return;
    nextReport_ = bytesDone_ + kStep;
    if (pending_->exchange(true) && when == ProgressReport::WhenNoneQueued) return;
    const Post& post = when == ProgressReport::Always && always_ ? always_ : post_;
    post(bytesDone_, bytesTotal_, [pending = pending_] { pending->store(false); });
  }

 private:
  static constexpr std::int64_t kStep = 1 << 20;  // bytes read between reports

  Post post_;
  Post always_;
  std::int64_t bytesDone_ = 0;
  std::int64_t bytesTotal_ = 0;
  std::int64_t nextReport_ = kStep;
  // Shared with the reports queued at the owner, which may outlive the run's last look at it.
  std::shared_ptr<std::atomic<bool>> pending_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace quarlo
