// The ends of a job run's files, overlapped with the reading of the next ones. Making an
// output durable before it takes its name waits for the disk, which for a small file takes
// longer than everything else done for it; so once a file is read, its end (the output made
// durable, moved into its place, the file's counters logged) goes to a few threads of its
// own, and the run reads on. What a user can see stays in file order:
//   - each file's output is moved into its place only after the files before it were, so
//     several input files writing one output file still do so in order;
//   - each file logs through a log of its own in front of the run's log (JobLog.h), held
//     back until the files before it have ended, so the run's log reads as if the files had
//     been run one after the other;
//   - an input file that could be what an output still on its way will become is opened only
//     once every output on its way is in its place (see waitForOutputs).
// A bounded number of files is on its way at a time: the run waits for the oldest before it
// reads further.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <sys/types.h>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/JobLog.h"

namespace quarlo {

class FileEnds {
 public:
  /// The end of one file, as handed over once it was read.
  /// A file as the kernel knows it, whatever its names.
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const Identity&) const = default;
  };

  struct End {
    std::string outputPath;  // the output it will place, or empty
    Identity temporary;      // with an output: the file that takes its name
    /// May run at once and beside other files' (making the output durable); may be empty.
    std::function<void()> prepare;
    /// Runs after the previous file's finish, on one of the queue's threads.
    std::function<void()> finish;
  };

  /// Ends at most `inFlight` files at a time, logging to `runLog`.
  FileEnds(JobLog& runLog, std::size_t inFlight);
  /// Waits for every file handed over to end.
  ~FileEnds();
  FileEnds(const FileEnds&) = delete;
  FileEnds& operator=(const FileEnds&) = delete;

  /// The log for the next file's entries: they reach the run's log at once when no file is
  /// on its way, else once the files before it have ended.
  std::shared_ptr<JobLog> logForNextFile();
  /// Hands over the end of the file whose log came last from logForNextFile (every such
  /// file is handed over, in order); waits while as many files as allowed are on their way.
  void add(End end);
  /// Returns once every file handed over has ended.
  void waitForAll();
  /// Before the input file at `path` is opened: when it cannot be told apart from an output
  /// still on its way (it is missing, or is a file an output's name stands for until that
  /// output is in its place), waits until every output is in its place, so that it is read
  /// as the files before it left it.
  void waitForOutputs(const std::string& path);

 private:
  // A file not ended yet, oldest first in files_.
  struct File {
    std::shared_ptr<JobLog> log;
    std::string outputPath;       // once handed over
    // What the output's name may stand for until the file ends: the file it names when the
    // file is handed over (or what it may become through the files before it with the same
    // output), and the temporary file that takes its place.
    std::vector<Identity> outputIdentities;
    std::function<void()> finish;  // once handed over
    bool prepared = false;         // its prepare ran: it can be finished in its turn
  };
  // A handed-over file's prepare, for a thread to take.
  struct Preparing {
    std::uint64_t ticket = 0;  // the file's place in the run
    std::function<void()> prepare;
  };

  // What the output of `end`, handed over now, may stand for until it ends.
  std::vector<Identity> outputIdentities(const End& end);
  // What each of the threads does: takes the next file's prepare and runs it, then finishes
  // what has come to its turn.
  void work();
  // Notes that the file at `ticket` is prepared and, unless another thread is at it, finishes
  // the oldest files for as long as they are prepared, in order. With the lock held.
  void prepared(std::unique_lock<std::mutex>& lock, std::uint64_t ticket);

  JobLog& runLog_;
  const std::size_t inFlight_;
  std::mutex mutex_;
  std::condition_variable toPrepare_;  // a prepare was queued, or the queue closes
  std::condition_variable oneEnded_;   // a file ended
  std::deque<File> files_;             // not ended, oldest first; the last may still be read
  std::deque<Preparing> preparing_;    // handed over, not yet taken by a thread
  std::uint64_t endedFiles_ = 0;       // the files ended, which are the run's first ones
  std::size_t handedOver_ = 0;         // files handed over and not ended
  bool finishing_ = false;             // a thread is finishing files
  bool closing_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace quarlo
