// Join Lines groups and the output line separators, shared by every sink.
#include "engine/LineSink.h"

namespace quarlo {

bool LineSink::addOutputLine(std::string_view line) {
  ++keptLines_;
  const std::int64_t n = settings_.linesPerGroup;
  if (n < 2) return emit([&] { return writeText(line); });
  if (groupPending_) group_.append(settings_.groupJoiner);
  group_.append(line);
  groupPending_ = true;
  if (keptLines_ % n != 0) return true;
  groupPending_ = false;
  const bool written = emit([this] { return writeText(group_); });
  group_.clear();
  return written;
}

bool LineSink::finish() {
  if (groupPending_) {
    groupPending_ = false;
    if (!emit([this] { return writeText(group_); })) return false;
    group_.clear();
  }
  return complete();
}

bool LineSink::addEncodedLine(std::string_view bytes, std::int64_t clusters) {
  ++keptLines_;
  return emit([&] { return writeEncodedText(bytes, clusters); });
}

template <typename Write>
bool LineSink::emit(Write&& write) {
  // Output never ends with a separator: one goes before every line but the first, and before
  // the first too when the leading separator is asked for, so appended output starts on a
  // line of its own. Without line splitting the pieces follow each other directly.
  if (settings_.splitLines && (emittedLine_ || settings_.leadingSeparator)) {
    if (!writeSeparator(settings_.outputLineSeparator)) return false;
  }
  if (!write()) return false;
  emittedLine_ = true;
  lineWritten();
  return true;
}

}  // namespace quarlo
