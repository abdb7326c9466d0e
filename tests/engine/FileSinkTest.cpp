// The job run's buffered output when the file stops taking bytes part way, as on a full disk:
// the counters cover what reached the file and the message names what could not be written.
#include "engine/FileSink.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/JobLog.h"

namespace quarlo {
namespace {

// Files of this process cannot grow past `limit` bytes while it lives; writes beyond fail
// with EFBIG (the signal that would end the process is ignored).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = saved_;
    lowered.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &lowered);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previousHandler_);
  }

 private:
  rlimit saved_{};
  void (*previousHandler_)(int) = nullptr;
};

TEST(FileSink, AFailedWriteLeavesTheCountersAtWhatReachedTheFile) {
  struct Case {
    rlim_t limit;
    const char* message;  // the failure falls in a line's text or in the separator before it
  };
  // Lines of 99 characters with "\n" between: line k's separator is byte 100k - 1.
  const Case cases[] = {
      {150000, "Could not write to \"out.tmp\" [errno 27]"},
      {149999, "Could not write line separator to \"out.tmp\" [errno 27]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quarlo-filesink-" + std::to_string(::getpid()));
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    FileSettings settings;
    settings.splitLines = true;
    settings.outputLineSeparator = "\n";
    RunStatistics statistics;
    JobLog log([] { return std::filesystem::path(); });
    {
      FileSizeLimit limit(c.limit);
      FileSink sink(settings, fd, "out.tmp", "?", statistics, log);
      bool writing = true;
      for (int line = 0; line < 3000 && writing; ++line) writing = sink.addOutputLine(std::string(99, 'a' + line % 26));
      EXPECT_FALSE(writing);
      sink.finish();
    }
    ::close(fd);

    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    const std::string written = content.str();
    std::filesystem::remove(path);
    EXPECT_EQ(written.size(), c.limit);
    EXPECT_EQ(statistics.bytesWritten, static_cast<std::int64_t>(written.size()));
    const std::int64_t wholeLines = static_cast<std::int64_t>((written.size() + 1) / 100);
    EXPECT_EQ(statistics.linesWritten, wholeLines);
    // Every piece written whole is counted: the lines and the separators between them.
    const std::int64_t wholePieces = wholeLines * 100 - 1 + (written.size() % 100 == 0 ? 1 : 0);
    EXPECT_EQ(statistics.charactersEncoded, wholePieces);
    const std::vector<LogEntry> entries = log.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].text, c.message);
  }
}

}  // namespace
}  // namespace quarlo
