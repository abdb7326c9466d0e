// Test helpers for the line reader: byte sources that hand the reader its input in chosen
// read sizes, and loops that read a whole source (with settings passed per call, or with a
// reader made once) and record every call's result.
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
#include "ScratchFolder.h"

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

/// The settings of one pass, as the engine passes them.
struct ReadSetting {
  std::int64_t encoding = 4;
  std::string quote;
  std::string lineSeparator = "\n";
  std::string columnSeparator;
  std::optional<CharacterReplacementRules> rules;
  std::optional<std::string> decodeErrorReplacement;
};

/// The same settings for a reader made once.
inline LineReadSettings settingsOf(const ReadSetting& setting) {
  return {setting.encoding,
          setting.quote,
          setting.lineSeparator,
          setting.columnSeparator,
          setting.rules.value_or(CharacterReplacementRules{}),
          setting.decodeErrorReplacement.value_or("?")};
}

struct ReadCall {
  std::int32_t status;
  std::string text;
  bool operator==(const ReadCall&) const = default;
};

/// Everything a pass produced: each call's status and text, the counters, the messages.
struct ReadResult {
  std::vector<ReadCall> calls;
  ReadCounters counters;
  std::string messages;
};

/// Reads `fd` to its end (status 1 or 2) as the engine does: a fresh target per call.
inline ReadResult readAll(int fd, const ReadSetting& setting, bool collectMessages = true) {
  FieldsAndLinesParser parser;
  ReadResult result;
  std::string line;
  for (std::size_t guard = 0; guard < 100000000; ++guard) {
    line.clear();
    const std::int32_t status = parser.readLineFrom(
        fd, setting.encoding, setting.quote, setting.lineSeparator, setting.columnSeparator, line,
        setting.rules ? &*setting.rules : nullptr,
        setting.decodeErrorReplacement ? std::optional<std::string_view>(*setting.decodeErrorReplacement)
                                       : std::nullopt,
        result.counters, collectMessages ? &result.messages : nullptr);
    result.calls.push_back({status, line});
    if (status != kReadLine) break;
  }
  return result;
}

/// Reads with `reader` to its end, as readAll above does.
inline ReadResult readAll(LineReader& reader) {
  ReadResult result;
  std::string line;
  for (std::size_t guard = 0; guard < 100000000; ++guard) {
    line.clear();
    const std::int32_t status = reader.read(line, result.counters, &result.messages);
    result.calls.push_back({status, line});
    if (status != kReadLine) break;
  }
  return result;
}

inline ReadResult readBytes(const std::string& bytes, const ReadSetting& setting, std::size_t chunk = 0) {
  ByteSource source(bytes, chunk);
  return readAll(source.fd(), setting);
}

}  // namespace quarlo::testing
