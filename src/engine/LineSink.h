// Where a run's lines go: the preview in a preview run, the temporary file in a job run.
// FileOrder (LineFlow.h) hands every line of a file to one sink and asks only once per file
// whether it shows the lines, so a line costs no question about the kind of sink. The base
// class holds what both share: Join Lines groups and the output line separators (between
// lines, and once before a file's first line when the final operation asks for it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/FileSettings.h"

namespace quarlo {

class LineSink {
 public:
  explicit LineSink(const FileSettings& settings) : settings_(settings) {}
  virtual ~LineSink() = default;
  LineSink(const LineSink&) = delete;
  LineSink& operator=(const LineSink&) = delete;

  /// True for a sink that shows the lines (a preview): only such a sink is handed lineRead()
  /// and lineKept() and asked wantsMoreLines(), and the output fields are made only for it.
  /// Asked once per file, so the lines of a file that is written cost no call for it.
  virtual bool showsLines() const { return false; }
  /// A line as read, before the line operations.
  virtual void lineRead(std::string_view line) { (void)line; }
  /// The output fields of a line the line operations kept, before Join Lines.
  virtual void lineKept(const std::vector<std::string>& outputFields) { (void)outputFields; }
  /// False once the sink needs no further lines (a preview has its ten).
  virtual bool wantsMoreLines() const { return true; }

  /// Takes the output line of a kept line: emits it, or adds it to the pending Join Lines
  /// group and emits the group once it is full. False when writing failed; the caller then
  /// stops reading the file.
  bool addOutputLine(std::string_view line);
  /// addOutputLine for a line already encoded into `bytes`, `clusters` characters, by a
  /// caller that encodes as the sink would. Only for a sink that joins no lines and wants the
  /// encoded form (wantsEncodedLines()).
  bool addEncodedLine(std::string_view bytes, std::int64_t clusters);
  /// True when the sink writes encoded bytes and joins no lines, so that its lines may be
  /// encoded before they reach it.
  virtual bool wantsEncodedLines() const { return false; }
  /// Emits the pending group, if any, and completes the output. False when writing failed.
  bool finish();

 protected:
  /// Writes one piece of output; false when it failed (the sink has logged why).
  virtual bool writeText(std::string_view text) = 0;
  /// writeText for bytes already encoded, holding `clusters` characters.
  virtual bool writeEncodedText(std::string_view bytes, std::int64_t clusters) {
    (void)bytes;
    (void)clusters;
    return true;
  }
  /// Writes one output line separator; false when it failed (the sink has logged why).
  virtual bool writeSeparator(std::string_view separator) = 0;
  /// Called after each output line written whole (a group counts once).
  virtual void lineWritten() {}
  /// Called by finish() after the last line; false when the output could not be completed.
  virtual bool complete() { return true; }

  const FileSettings& settings_;

 private:
  /// Writes the separator that goes before a line, if any, then the line through `write`.
  template <typename Write>
  bool emit(Write&& write);

  bool emittedLine_ = false;     // a line is in the output already
  std::int64_t keptLines_ = 0;   // output lines taken, counted for Join Lines
  std::string group_;            // the pending group, its lines already joined
  bool groupPending_ = false;
};

}  // namespace quarlo
