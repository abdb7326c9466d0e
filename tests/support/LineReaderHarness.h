// Test helpers for the line reader of model/FieldsAndLinesParser.h: byte sources that hand the
// reader its input in chosen read sizes, read whole through LineReads.h.
#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "model/FieldsAndLinesParser.h"
#include "support/LineReads.h"
#include "support/ScratchFolder.h"

namespace quarlo {

inline void PrintTo(const ReadCounters& c, std::ostream* out) {
  *out << "{bytes " << c.bytesRead << ", characters " << c.charactersDecoded << ", lines " << c.linesRead
       << ", pieces " << c.maxLengthLinesRead << "}";
}

}  // namespace quarlo

namespace quarlo::testing {

/// A descriptor that yields `bytes` in reads of at most `chunk` bytes each: a record socket
/// keeps every write a separate read, so the reader's blocks end exactly where the test
/// wants. A chunk of 0 means an ordinary file, read in the reader's full blocks.
class ByteSource {
 public:
  ByteSource(const std::string& bytes, std::size_t chunk) {
    if (chunk == 0) {
      writeWholeFile(folder_ / "input", bytes);
      fd_ = ::open((folder_ / "input").c_str(), O_RDONLY);
      return;
    }
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, pair) != 0) {
      ADD_FAILURE() << "socketpair failed";
      return;
    }
    fd_ = pair[0];
    writer_ = std::thread([bytes, chunk, out = pair[1]] {
      for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        const std::size_t n = std::min(chunk, bytes.size() - at);
        if (::write(out, bytes.data() + at, n) != static_cast<ssize_t>(n)) break;
      }
      ::close(out);  // the reader sees the end of the input
    });
  }
  ~ByteSource() {
    if (fd_ >= 0) ::close(fd_);
    if (writer_.joinable()) writer_.join();
  }
  ByteSource(const ByteSource&) = delete;
  ByteSource& operator=(const ByteSource&) = delete;

  int fd() const { return fd_; }

 private:
  ScratchFolder folder_;
  int fd_ = -1;
  std::thread writer_;
};

inline ReadResult readBytes(const std::string& bytes, const ReadSetting& setting, std::size_t chunk = 0) {
  ByteSource source(bytes, chunk);
  return readAll(source.fd(), setting);
}

}  // namespace quarlo::testing
